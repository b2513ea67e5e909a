import math
import unittest

from builder import sounds


class SoundMathTest(unittest.TestCase):
    def test_note_names_are_equal_tempered_from_a4(self):
        cases = {"A4": 440.0, "A5": 880.0, "C5": 523.2511, "Bb3": 233.0819, "C#5": 554.3653, "Db5": 554.3653}
        for name, hz in cases.items():
            with self.subTest(name):
                self.assertAlmostEqual(sounds.note_hz(name), hz, places=3)
        for name in ("H4", "A", "C##4", "440"):
            with self.subTest(name):
                self.assertIsNone(sounds.note_hz(name))

    def test_a_loop_has_no_step_at_its_seam(self):
        hz = 443.3  # not a whole number of periods in the length, so a plain cut would click
        raw = [0.5 * math.sin(2 * math.pi * hz * i / sounds.RATE) for i in range(sounds.RATE // 2)]
        self.assertGreater(abs(raw[-1] - raw[0]), 0.1)
        loop = sounds.make_loop(raw, int(sounds.LOOP_CROSSFADE_SECONDS * sounds.RATE))
        largest_step = max(abs(b - a) for a, b in zip(loop, loop[1:]))
        self.assertLessEqual(abs(loop[0] - loop[-1]), largest_step * 1.05)

    def test_sounds_of_any_level_come_out_at_one_level_under_the_peak_ceiling(self):
        quiet = [0.01 * math.sin(i / 9) for i in range(sounds.RATE // 4)]
        loud = [0.9 * math.sin(i / 7) for i in range(sounds.RATE // 4)]
        levels = [sounds.loudest_window(sounds.level_match(s, 0)) for s in (quiet, loud)]
        target = 10 ** (sounds.TARGET_DB / 20)
        for level in levels:
            self.assertAlmostEqual(level, target, places=4)
        click = [0.0] * 4000
        click[2000] = 1.0
        peak = max(abs(s) for s in sounds.level_match(click, 0))
        self.assertAlmostEqual(peak, 10 ** (sounds.PEAK_DB / 20), places=6)
        self.assertIsNone(sounds.level_match([0.0] * 100, 0))


if __name__ == "__main__":
    unittest.main()
