"""Every registered object through the real game: kz2-sim keeps placing it in the climber's way and
on the hero while the climber shoots at it, and the run must end whole: no content report, no stall,
no sanitizer finding. The names come from the program itself, so each new object is checked as soon
as it is registered. Run by ctest with KZ2_SIM and KZ2_SIM_ASSETS set."""

import concurrent.futures
import json
import os
import subprocess
import unittest

SIM = os.environ.get("KZ2_SIM", "")
ASSETS = os.environ.get("KZ2_SIM_ASSETS", "")
# 35 s of game time: the run starts after about 7 s and the object is placed every 4 s, so that a
# capture or a fall that begins at the first meeting has outlasted the sim's stall limits by the end.
FRAMES = 2100
SEED = 1
RUN_TIMEOUT = 300  # seconds of wall time for one object's run, sanitized, on a busy machine
STDERR_LINES = 12  # of a failed run's errors, shown with its failure


def jobs():
    """Side by side, but leave the machine to the other tests as well."""
    return max(1, min(8, (os.cpu_count() or 2) // 2))


def registered():
    listed = subprocess.run([SIM, "--list-objects"], capture_output=True, text=True, check=True, timeout=60)
    return listed.stdout.split()


def whole_run(arguments, frames, timeout=RUN_TIMEOUT):
    """Plays kz2-sim with `arguments` for `frames`: what went wrong, or None, and the JSON line read."""
    command = [SIM, "--assets", ASSETS, *arguments, "--frames", str(frames)]
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        return f"the game did not end within {timeout} s", None
    errors = "\n".join(line for line in done.stderr.splitlines() if not line.startswith("D/"))
    errors = "\n".join(errors.splitlines()[-STDERR_LINES:])
    lines = done.stdout.strip().splitlines()
    report = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
    if done.returncode != 0 or report is None:
        return f"exit {done.returncode}:\n{errors}", report
    if report.get("stall") or report["contentReports"] != 0 or report["frames"] != frames:
        return f"a run that did not end whole: {lines[-1]}\n{errors}", report
    return None, report


def play(name):
    """What went wrong when the climber met `name`, or None."""
    failure, report = whole_run(["--player", "climb", "--object", name, "--seed", str(SEED)], FRAMES)
    if failure is None and name not in report["objects"]:
        return f"never placed in a run: {json.dumps(report)}"
    return failure


@unittest.skipUnless(SIM and ASSETS, "needs KZ2_SIM and KZ2_SIM_ASSETS")
class EveryObject(unittest.TestCase):
    def test_each_registered_object_meets_the_hero_and_a_shot_and_leaves_the_game_whole(self):
        names = registered()
        self.assertIn("static", names)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs()) as pool:
            outcomes = dict(zip(names, pool.map(play, names)))
        for name, failure in outcomes.items():
            with self.subTest(object=name):
                self.assertIsNone(failure, failure)


if __name__ == "__main__":
    unittest.main()
