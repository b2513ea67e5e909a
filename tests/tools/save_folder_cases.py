"""Whole-game checks of the save folder: one that takes no saves is told of once while the game
plays on, and a second copy of the game on one folder is refused so that the save stays whole. Run
by ctest with KZ2_SIM and KZ2_SIM_ASSETS set."""

import json
import os
import resource
import signal
import subprocess
import tempfile
import unittest

from sim_cases import ASSETS, SIM, play

SETUP_EXIT = 1
FRAMES = "1500"
TOLD = "cannot save"
REFUSED = "another copy of the game"


def full_disk():
    """In the child: every file that it writes can hold nothing, as on a full disk."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))


def start(data):
    return subprocess.Popen([SIM, "--assets", ASSETS, "--data-dir", data, "--player", "climb", "--frames",
                             FRAMES, "--seed", "3"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)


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


if __name__ == "__main__":
    unittest.main()
