"""Every world that the character screen offers, through the real game from a cold start: kz2-sim
wears the world's first character on a fresh profile, boots, climbs a run and falls back into the
menu, and the run must end whole: no content report, no stall, no sanitizer finding, and a climb
whose median frame allocates nothing.
The worlds come from the program itself, so each new world is played as soon as it is registered.
Run by ctest with KZ2_SIM and KZ2_SIM_ASSETS set."""

import concurrent.futures
import json
import os
import subprocess
import unittest

from object_cases import whole_run

SIM = os.environ.get("KZ2_SIM", "")
ASSETS = os.environ.get("KZ2_SIM_ASSETS", "")
# 40 s of game time: the boot and the menu take about 7 s, then the climber plays a run or two.
FRAMES = 2400
SEED = 1
LEAST_SCORE = 100  # a climber that met the world's platforms at all
RUN_TIMEOUT = 400  # seconds of wall time for one world's run, sanitized, on a busy machine


def jobs():
    """Side by side, but leave the machine to the other tests as well."""
    return max(1, min(4, (os.cpu_count() or 2) // 4))


def offered():
    listed = subprocess.run([SIM, "--assets", ASSETS, "--list-worlds"], capture_output=True, text=True,
                            check=True, timeout=60)
    return listed.stdout.split()


def unoffered_themes():
    """The registered themes that no offered world wears, which `--theme` brings into a run."""
    listed = subprocess.run([SIM, "--assets", ASSETS, "--list-themes", "--unoffered"], capture_output=True,
                            text=True, check=True, timeout=60)
    return listed.stdout.split()


def play(world):
    """What went wrong in the world's cold start, or None."""
    failure, report = whole_run(["--character", world, "--player", "climb", "--seed", str(SEED)], FRAMES,
                                RUN_TIMEOUT)
    if failure is None and (report["runs"] < 1 or report["bestScore"] <= LEAST_SCORE):
        return f"no climb: {json.dumps(report)}"
    if failure is None and report["allocations"]["p50"] != 0:
        return f"the median frame allocated: {json.dumps(report['allocations'])}"
    return failure


@unittest.skipUnless(SIM and ASSETS, "needs KZ2_SIM and KZ2_SIM_ASSETS")
class EveryWorld(unittest.TestCase):
    def test_the_worlds_are_offered_in_level_order_from_the_first(self):
        worlds = offered()
        self.assertEqual(worlds[0], "original", "a new player's world comes first")
        # The flying world's suits are named apart from its theme: it is known by its package.
        self.assertIn("pilot", worlds)
        self.assertEqual(len(worlds), len(set(worlds)))

    def test_each_offered_world_plays_from_a_cold_start_and_leaves_the_game_whole(self):
        worlds = offered()
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs()) as pool:
            outcomes = dict(zip(worlds, pool.map(play, worlds)))
        for world, failure in outcomes.items():
            with self.subTest(world=world):
                self.assertIsNone(failure, failure)


if __name__ == "__main__":
    unittest.main()
