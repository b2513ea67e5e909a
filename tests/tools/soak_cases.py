"""A short soak of the sanitized game: the climber and the monkey play every world that the character
screen offers, and every registered theme that no offered world wears (brought into each run by a
suit change), from a cold start, on seeds of their own. Each run must end whole: no crash, no
sanitizer finding and no leak (the program exits with an error on either), no stall and no content
report. The worlds and themes come from the program itself, so each new one is soaked as soon as it
is registered. Run by ctest in the sanitized build with KZ2_SIM and KZ2_SIM_ASSETS set."""

import concurrent.futures
import os
import unittest

from object_cases import whole_run
from world_cases import offered, unoffered_themes

SIM = os.environ.get("KZ2_SIM", "")
ASSETS = os.environ.get("KZ2_SIM_ASSETS", "")
PLAYERS = ("climb", "monkey")
# 50 s of game time: the boot and the menu take about 7 s, then a run or two, a fall into the menu
# and, for the monkey, pauses and trips to the background.
FRAMES = 3000
SEED = 11  # apart from the seeds that the other whole-game checks play
RUN_TIMEOUT = 400  # seconds of wall time for one run, sanitized, on a busy machine


def jobs():
    """Most of the machine: the soak is one of the longest tests, and the others end meanwhile."""
    return max(1, (os.cpu_count() or 2) // 2)


def soak(where_and_player):
    """`where` is the options that choose the world: a category, or a theme brought into each run."""
    where, player = where_and_player
    failure, _ = whole_run([*where, "--player", player, "--seed", str(SEED)], FRAMES, RUN_TIMEOUT)
    return failure


@unittest.skipUnless(SIM and ASSETS, "needs KZ2_SIM and KZ2_SIM_ASSETS")
class Soak(unittest.TestCase):
    def test_the_climber_and_the_monkey_play_every_world_and_theme_whole(self):
        themes = unoffered_themes()
        self.assertIn("blizzard", themes, "the storm is soaked though no world wears it yet")
        places = [("--character", world) for world in offered()] + [("--theme", theme) for theme in themes]
        runs = [(where, player) for where in places for player in PLAYERS]
        self.assertGreater(len(runs), len(PLAYERS))
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs()) as pool:
            outcomes = dict(zip(runs, pool.map(soak, runs)))
        for (where, player), failure in outcomes.items():
            with self.subTest(where=" ".join(where), player=player):
                self.assertIsNone(failure, failure)


if __name__ == "__main__":
    unittest.main()
