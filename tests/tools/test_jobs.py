import os
import tempfile
import time
import unittest
from unittest import mock

from builder import jobs


def quick(args):
    return {"value": args["value"]}


def stuck(_args):
    time.sleep(60)


def broken(_args):
    raise KeyError("frames")


class RunnerTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.runner = jobs.Runner(folder.name, os.path.join(folder.name, "state.json"), jobs=2)
        self.addCleanup(self.runner.finish, [])

    def test_a_stuck_step_fails_alone_and_the_build_goes_on(self):
        steps = [jobs.Step("stuck", stuck, {}, [], where=("a.sound", 3)),
                 jobs.Step("quick", quick, {"value": 1}, [])]
        start = time.monotonic()
        with mock.patch.object(jobs, "STUCK_SECONDS", 1):
            results = self.runner.run(steps)
        self.assertLess(time.monotonic() - start, 10)
        self.assertEqual(results, {"quick": {"value": 1}})
        self.assertEqual(len(self.runner.errors), 1)
        self.assertTrue(self.runner.errors[0].startswith("a.sound:3: did not finish"), self.runner.errors)
        # The pool was stopped; the next stage gets a fresh one.
        self.assertEqual(self.runner.run([jobs.Step("again", quick, {"value": 2}, []),
                                          jobs.Step("more", quick, {"value": 3}, [])]),
                         {"again": {"value": 2}, "more": {"value": 3}})

    def test_a_step_that_crashes_is_reported_against_its_source(self):
        self.runner.run([jobs.Step("broken", broken, {}, [], where=("b.scene", 7)),
                         jobs.Step("quick", quick, {"value": 1}, [])])
        self.assertEqual(len(self.runner.errors), 1)
        self.assertTrue(self.runner.errors[0].startswith("b.scene:7: KeyError"), self.runner.errors)


if __name__ == "__main__":
    unittest.main()
