import random
import unittest

from builder import pack
from builder.sheets import frame_record


class PackTest(unittest.TestCase):
    def test_frames_never_overlap_and_stay_inside(self):
        generator = random.Random(7)
        for count in (1, 2, 17, 300):
            sizes = [(generator.randint(1, 130), generator.randint(1, 130)) for _ in range(count)]
            width, height, places = pack.pack(sizes)
            boxes = [(x, y, x + w + pack.PADDING, y + h + pack.PADDING) for (x, y), (w, h) in zip(places, sizes)]
            for i, a in enumerate(boxes):
                self.assertLessEqual(a[2], width)
                self.assertLessEqual(a[3], height)
                for b in boxes[i + 1 :]:
                    self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3], (count, a, b))
            self.assertEqual(width & (width - 1), 0)
            self.assertEqual(pack.pack(sizes), (width, height, places))

    def test_too_much_for_the_largest_texture_fails(self):
        with self.assertRaises(pack.PackError):
            pack.pack([(100, 100)] * 10, max_side=128)

    def test_offset_is_the_trimmed_centre_from_the_canvas_centre_with_y_up(self):
        cases = [
            ((0, 0, 40, 40), (40, 40), (40, 40), (0, 0)),
            ((10, 0, 40, 20), (40, 40), (30, 20), (5, 10)),
            ((0, 30, 10, 40), (40, 40), (10, 10), (-15, -15)),
        ]
        for box, canvas, size, offset in cases:
            with self.subTest(box=box):
                record = frame_record(box, canvas)
                self.assertEqual(record["size"], size)
                self.assertEqual(record["offset"], offset)


if __name__ == "__main__":
    unittest.main()
