"""Whole-game checks of the save folder: one that takes no saves is told of once while the game
plays on, a second copy of the game on one folder is refused so that the save stays whole, and a
damaged or foreign file in the folder costs no other file its progress. Run by ctest with KZ2_SIM
and KZ2_SIM_ASSETS set."""

import json
import os
import resource
import signal
import subprocess
import tempfile
import unittest

from profile_files import DEFAULTS, INVENTORY, SETTINGS, read_profile
from sim_cases import ASSETS, SIM, play

SETUP_EXIT = 1
FRAMES = "1500"
TOLD = "cannot save"
REFUSED = "another copy of the game"
BEST_LISTS = "PogolarkLocalHS"
LEVEL_COINS = "levelsScores"  # the coins that fill each level's bar; "coins" holds a run's until then
START_LIMIT = 300  # seconds for a start that reaches the menu, also under the sanitizers


def full_disk():
    """In the child: every file that it writes can hold nothing, as on a full disk."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))


def start(data):
    return subprocess.Popen([SIM, "--assets", ASSETS, "--data-dir", data, "--player", "climb", "--frames",
                             FRAMES, "--seed", "3"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)


def progress(folder):
    """What a player must never lose: the coins, the best scores and the characters owned."""
    _, settings, inventory = read_profile(folder)
    return {"coins": (settings.get("coins"), settings.get(LEVEL_COINS)), "best": settings.get(BEST_LISTS),
            "owned": sorted(sku for sku, quantity in inventory.items() if quantity >= 1)}


def climbed_profile(data):
    """A save folder that a climb has filled, and its progress."""
    code, report, errors = play("--data-dir", data, "--player", "climb", "--character", "original",
                                "--frames", "6000", "--seed", "5")
    assert code == 0 and report["runs"] >= 1, errors
    return progress(data)


def start_again(data):
    """A start that reaches the menu and leaves it, writing the saves as every exit does; it plays no
    run, so it adds no progress. Its errors."""
    done = subprocess.run([SIM, "--assets", ASSETS, "--data-dir", data, "--player", "idle", "--frames", "300"],
                          capture_output=True, text=True, timeout=START_LIMIT, check=False)
    assert done.returncode in (0, 3), done.stderr
    return done.stderr


@unittest.skipUnless(SIM and ASSETS, "needs KZ2_SIM and KZ2_SIM_ASSETS")
class SaveFolder(unittest.TestCase):
    def test_a_folder_that_takes_no_saves_is_told_once_and_the_game_plays_on(self):
        with tempfile.TemporaryDirectory() as scratch:
            # A folder under a file cannot be made, even by the root user whom no read-only folder
            # stops; a full disk is a limit on the size of the files that the game writes.
            blocker = os.path.join(scratch, "file")
            with open(blocker, "w", encoding="utf-8"):
                pass
            os.makedirs(os.path.join(scratch, "full"))
            for name, data, limit in (("cannot be made", os.path.join(blocker, "kz2"), None),
                                      ("full", os.path.join(scratch, "full"), full_disk)):
                with self.subTest(folder=name):
                    done = subprocess.run([SIM, "--assets", ASSETS, "--data-dir", data, "--player", "climb",
                                           "--frames", FRAMES, "--seed", "3"], capture_output=True, text=True,
                                          timeout=600, check=False, preexec_fn=limit)
                    self.assertEqual(done.stderr.count(TOLD), 1, done.stderr)
                    self.assertIn(data, done.stderr)
                    report = json.loads(done.stdout.strip().splitlines()[-1])
                    self.assertNotIn("stall", report, done.stderr)
                    self.assertGreaterEqual(report["runs"], 1, "the game played on")

    def test_a_second_copy_on_one_folder_is_refused_and_the_save_stays_whole(self):
        with tempfile.TemporaryDirectory() as data:
            copies = [start(data), start(data)]
            outputs = [copy.communicate(timeout=600) for copy in copies]
            outcomes = [(copy.returncode, out, errors) for copy, (out, errors) in zip(copies, outputs)]
            refused = [errors for code, _, errors in outcomes if code == SETUP_EXIT and REFUSED in errors]
            played = [out for code, out, _ in outcomes if code == 0]
            self.assertEqual((len(refused), len(played)), (1, 1), outcomes)
            self.assertIn(data, refused[0])
            # The next start opens what the copy that played saved.
            code, report, errors = play("--data-dir", data, "--player", "climb", "--frames", "600", "--seed", "3")
            self.assertEqual(code, 0, errors)
            self.assertEqual(report["contentReports"], 0, errors)
            self.assertEqual([name for name in os.listdir(data) if "unreadable" in name], [])

    def test_a_damaged_user_defaults_file_costs_the_saves_nothing(self):
        with tempfile.TemporaryDirectory() as data:
            before = climbed_profile(data)
            self.assertGreater(before["coins"][0] + sum(before["coins"][1]), 0)
            self.assertTrue(before["best"] and before["owned"], before)
            path = os.path.join(data, DEFAULTS)
            with open(path, "r+b") as defaults:
                for offset in (2, 3, 40, 41):
                    defaults.seek(offset)
                    byte = defaults.read(1)
                    defaults.seek(offset)
                    defaults.write(bytes([byte[0] ^ 0x5A]))
            errors = start_again(data)
            self.assertEqual(errors.count("report:"), 1, errors)
            self.assertIn(DEFAULTS, errors)
            self.assertEqual(progress(data), before)
            self.assertEqual(sorted(name for name in os.listdir(data) if "unreadable" in name),
                             [DEFAULTS + ".unreadable"])

    def test_a_save_that_is_no_regular_file_is_told_once_and_costs_the_others_nothing(self):
        def endless(path):
            os.symlink("/dev/zero", path)

        for name, make, kept in ((INVENTORY, endless, ("coins", "best")), (INVENTORY, os.mkfifo, ("coins", "best")),
                                 (SETTINGS, os.mkfifo, ("owned",))):
            with self.subTest(file=name, kind=make.__name__), tempfile.TemporaryDirectory() as data:
                before = climbed_profile(data)
                path = os.path.join(data, name)
                os.remove(path)
                make(path)
                errors = start_again(data)
                self.assertEqual(errors.count("report:"), 1, errors)
                self.assertIn(path, errors)
                after = progress(data)
                self.assertEqual({key: after[key] for key in kept}, {key: before[key] for key in kept})
                # The next save took the place of the foreign file, which stays aside as it was.
                self.assertTrue(os.path.isfile(path) and not os.path.islink(path))
                self.assertTrue(os.path.lexists(path + ".unreadable"))


if __name__ == "__main__":
    unittest.main()
