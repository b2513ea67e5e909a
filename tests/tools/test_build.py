import filecmp
import os
import plistlib
import struct
import unittest
import zlib

from PIL import Image

from fixture import Fixture


def read_plist(path):
    with open(path, "rb") as file:
        return plistlib.load(file)


class BuildTest(unittest.TestCase):
    def setUp(self):
        self.fixture = Fixture()

    def tearDown(self):
        self.fixture.close()

    def test_a_sheet_holds_trimmed_frames_whose_pixels_are_in_place(self):
        errors, _ = self.fixture.build()
        self.assertEqual(errors, [])
        sheet = read_plist(self.fixture.output("res/test-sheet.plist"))
        frames = sheet["frames"]
        self.assertEqual(sorted(frames), ["test/bar.png", "test/dot.png", "test/grow-1.png", "test/grow-2.png",
                                          "test/grow-3.png"])
        image = Image.open(self.fixture.output("res/test-sheet.png"))
        self.assertEqual(sheet["texture"], "test-sheet.png")
        self.assertEqual((sheet["textureWidth"], sheet["textureHeight"]), image.size)
        dot = frames["test/dot.png"]
        self.assertEqual((dot["width"], dot["height"]), (20, 20))  # a radius-10 dot trimmed out of 40 x 40
        self.assertEqual((dot["sourceWidth"], dot["sourceHeight"]), (40, 40))
        self.assertFalse(dot["rotated"])
        self.assertEqual(image.getpixel((dot["x"] + 10, dot["y"] + 10)), (0xFF, 0x82, 0x38, 255))
        # The bar is drawn 10 points right of the centre: its offset says so.
        bar = frames["test/bar.png"]
        self.assertEqual((bar["offsetX"], bar["offsetY"]), (10.0, 0.0))
        # The series grows from radius 4 to 16 over its keys.
        self.assertEqual([frames[f"test/grow-{n}.png"]["width"] for n in (1, 2, 3)], [8, 20, 32])

    def test_soft_edges_keep_their_colour_in_straight_alpha(self):
        self.fixture.build()
        frames = read_plist(self.fixture.output("res/test-sheet.plist"))["frames"]
        dot = frames["test/dot.png"]
        image = Image.open(self.fixture.output("res/test-sheet.png")).convert("RGBA")
        edge = [image.getpixel((dot["x"] + i, dot["y"] + j)) for i in range(20) for j in range(20)]
        soft = [pixel for pixel in edge if 40 < pixel[3] < 215]
        self.assertTrue(soft)
        for pixel in soft:
            self.assertLessEqual(abs(pixel[0] - 0xFF) + abs(pixel[1] - 0x82) + abs(pixel[2] - 0x38), 12, pixel)

    def test_sheets_and_textures_carry_no_row_filters(self):
        # The game decodes unfiltered rows in about half the time: its sheets are most of the launch.
        self.fixture.build()
        for name in ("res/test-sheet.png", "res/tile.png"):
            with open(self.fixture.output(name), "rb") as file:
                data = file.read()
            width, height = struct.unpack(">II", data[16:24])
            rows, at = b"", 8
            while at < len(data):
                (length,), kind = struct.unpack(">I", data[at:at + 4]), data[at + 4:at + 8]
                rows += data[at + 8:at + 8 + length] if kind == b"IDAT" else b""
                at += 12 + length
            rows = zlib.decompress(rows)
            stride = len(rows) // height
            self.assertEqual(stride, width * 4 + 1, name)
            self.assertEqual({rows[y * stride] for y in range(height)}, {0}, name)

    def test_textures_stand_alone_untrimmed(self):
        self.fixture.build()
        self.assertEqual(Image.open(self.fixture.output("res/tile.png")).size, (64, 64))
        self.fixture.write("art/test.sheet", "sheet s\n  include dots.svg\n  texture res/t.png size=60,64 draw=tile\n")
        errors, _ = self.fixture.build()
        self.assertEqual(len(errors), 1)
        self.assertIn("test.sheet:3: a repeating texture needs power-of-two sides", errors[0])

    def test_an_unchanged_build_does_nothing_and_a_change_rebuilds_only_its_item(self):
        _, first = self.fixture.build()
        self.assertGreater(first.ran, 0)
        _, again = self.fixture.build()
        self.assertEqual(again.ran, 0)
        self.fixture.write("test.sound", "sound blip\n  tone sine A5 0.05 release=0.02\nsound hum loop=1\n"
                                         "  tone sine B3 0.5\n")
        _, changed = self.fixture.build()
        self.assertEqual(changed.ran, 1)

    def test_two_builds_write_the_same_bytes(self):
        self.fixture.build()
        other = os.path.join(self.fixture.root, "other")
        self.fixture.build(os.path.join(other, "assets"), os.path.join(other, "cache"))
        compare = filecmp.dircmp(self.fixture.out, os.path.join(other, "assets"))
        self.assertEqual(compare.diff_files, [])
        names = []
        for folder, _dirs, files in os.walk(self.fixture.out):
            for name in files:
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, self.fixture.out)
                names.append(relative)
                self.assertTrue(filecmp.cmp(path, os.path.join(other, "assets", relative), shallow=False), relative)
        self.assertIn("audio-ogg/hum.ogg", names)

    def test_removed_sources_take_their_outputs_with_them(self):
        self.fixture.build()
        self.assertTrue(os.path.exists(self.fixture.output("audio-ogg/hum.ogg")))
        self.fixture.write("test.sound", "sound blip\n  tone sine A5 0.05\n")
        self.fixture.build()
        self.assertFalse(os.path.exists(self.fixture.output("audio-ogg/hum.ogg")))
        self.assertTrue(os.path.exists(self.fixture.output("audio-ogg/blip.ogg")))

    def test_contact_sheet_shows_every_frame(self):
        self.fixture.build()
        page = Image.open(os.path.join(self.fixture.contact, "sheets", "test-sheet.png"))
        self.assertGreater(page.size[0], 5 * 40)


class BadInputTest(unittest.TestCase):
    """Bad input fails its own item with a report naming file and line; the rest still builds."""

    def build_with(self, files):
        fixture = Fixture({**TAKE_FILES, **files})
        self.addCleanup(fixture.close)
        errors, _ = fixture.build()
        return fixture, errors

    def test_each_fault_is_reported_against_its_source(self):
        cases = {
            "malformed svg": ({"art/dots.svg": "<svg><g id='dot'>\n<circle r='3'\n</svg>"}, "art/dots.svg:3:"),
            "truncated svg": ({"art/dots.svg": DRAWING_HEAD}, "art/dots.svg:2:"),
            "missing include": ({"art/test.sheet": "sheet s\n  include nope.svg\n  frame a.png size=9,9 draw=dot\n"},
                                "art/test.sheet:2: no drawing nope.svg"),
            "unknown id": ({"art/test.sheet": "sheet s\n  include dots.svg\n  frame a.png size=9,9 draw=nope\n"},
                           "art/test.sheet:3: no included drawing has the id 'nope'"),
            "typo in a value name": ({"art/test.sheet": "sheet s\n  include dots.svg\n"
                                                        "  frame a.png size=9,9 draw=dot rr=3\n"},
                                     "art/test.sheet:3: 'rr' is neither"),
            "markup in a value": ({"art/test.sheet": "sheet s\n  include dots.svg\n"
                                                     "  frame a.png size=9,9 draw=dot r=3\"/><x\n"},
                                  "art/test.sheet:3:"),
            "empty frame": ({"art/test.sheet": "sheet s\n  include dots.svg\n  frame a.png size=9,9 draw=dot r=0\n"},
                            "art/test.sheet:3: frame 'a.png' draws nothing"),
            "take of a missing file": ({"art/test.sheet": "sheet s\n  take nope.frames\n"},
                                       "art/test.sheet:2: no frame lines nope.frames"),
            "take value that no placeholder reads": ({"art/test.sheet": TAKER.replace("dress=a", "dress=a hue=3")},
                                                     "art/test.sheet:3: content/art/dressed.frames has no placeholder 'hue'"),
            "take without a value it needs": ({"art/test.sheet": TAKER.replace(" dress=a", "")},
                                              "art/test.sheet:3: content/art/dressed.frames needs a value for 'dress'"),
            "take value that adds words": ({"art/test.sheet": TAKER.replace("theme=a", 'theme="a draw=dot"')},
                                           "art/test.sheet:3: value of 'theme' may hold only"),
            "set that names no taken frame": ({"art/test.sheet": TAKER + "    set a/dots r=3\n"},
                                              "art/test.sheet:4: no frame of content/art/dressed.frames is named a/dots"),
            "taken frame whose drawing the sheet lacks": ({"art/test.sheet": TAKER.replace("dress=a", "dress=c")},
                                                          "art/dressed.frames:1: no included drawing has the id 'c-dot' "
                                                          "(taken by content/art/test.sheet:3)"),
            "taken file with other lines": ({"art/test.sheet": TAKER,
                                             "art/dressed.frames": TAKEN + "texture t.png size=8,8 draw=tile\n"},
                                            "art/dressed.frames:5: a taken file holds frame and series lines"),
            "not a note": ({"test.sound": "sound a\n  tone sine H9 0.1\n"}, "test.sound:2: 'H9' is not a note"),
            "unknown layer": ({"test.sound": "sound a\n  tone sine A4 0.1\n  drum 3\n"}, "test.sound:3:"),
            "silent sound": ({"test.sound": "sound a\n  tone sine A4 0.1 gain=-60 sustain=0 attack=0\n"},
                             None),
            "not utf-8": ({"test.sound": b"sound a\n  tone sine A4 0.1\n\xff\xfe\n"}, "test.sound:3: not UTF-8"),
            "missing font": ({"fonts.files": "font fonts/x.ttf NoSuchFont.ttf package=fonts-nothing\n"},
                             "fonts.files:1: font file NoSuchFont.ttf is not installed (install fonts-nothing)"),
            "not a font": ({"fonts.files": "copy fonts/x.ttf fake.ttf\n", "fake.ttf": "hello"}, None),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                fixture, errors = self.build_with(files)
                self.assertEqual(len(errors), 1, errors)
                if expected:
                    self.assertIn(expected, errors[0])
                else:
                    self.assertRegex(errors[0], r"^content/\S+:\d+: ")

    def test_a_failed_item_leaves_no_output_and_others_build(self):
        fixture = Fixture()
        self.addCleanup(fixture.close)
        fixture.build()
        fixture.write("test.sound", "sound blip\n  tone sine A5 0.05\nsound hum\n  tone sine A3 nope\n")
        errors, _ = fixture.build()
        self.assertEqual(len(errors), 1)
        self.assertIn("test.sound:4:", errors[0])
        self.assertFalse(os.path.exists(fixture.output("audio-ogg/hum.ogg")))
        self.assertTrue(os.path.exists(fixture.output("audio-ogg/blip.ogg")))
        self.assertTrue(os.path.exists(fixture.output("res/test-sheet.png")))

    def test_two_sounds_that_come_out_the_same_are_an_error(self):
        _, errors = self.build_with({"test.sound": "sound a\n  tone sine A4 0.1\nsound b\n  tone sine A4 0.1\n"})
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("comes out the same as", errors[0])


TAKEN = """\
frame {{theme}}/dot.png size=40,40 draw={{dress}}-dot r={{r:6}}
series {{theme}}/grow/{n}.png count=2 size=40,40 draw={{dress}}-dot
  key 0 r=4
  key 1 r=8
"""
DRESSES = """\
<svg xmlns="http://www.w3.org/2000/svg">
  <defs>
    <circle id="a-dot" r="{{r:10}}" fill="#ff8238"/>
    <circle id="b-dot" r="{{r:10}}" fill="#12a594"/>
  </defs>
</svg>
"""
TAKER = "sheet s\n  include dots.svg dresses.svg\n  take dressed.frames theme=a dress=a\n"
TAKE_FILES = {"art/dressed.frames": TAKEN, "art/dresses.svg": DRESSES}


class TakeTest(unittest.TestCase):
    """Frame lines written once are taken by several sheets, each with its own names, drawings and options."""

    def setUp(self):
        sheets = TAKER + "sheet t\n  include dresses.svg\n  take dressed.frames theme=b dress=b r=7\n" \
                         "    set b/grow draw=a-dot\n"
        self.fixture = Fixture({**TAKE_FILES, "art/worlds.sheet": sheets})
        self.addCleanup(self.fixture.close)

    def frames(self, sheet):
        return read_plist(self.fixture.output(f"res/{sheet}.plist"))["frames"]

    def test_each_sheet_takes_the_lines_with_its_own_values(self):
        errors, _ = self.fixture.build()
        self.assertEqual(errors, [])
        a, b = self.frames("s"), self.frames("t")
        self.assertEqual(sorted(a), ["a/dot.png", "a/grow/1.png", "a/grow/2.png"])
        self.assertEqual(sorted(b), ["b/dot.png", "b/grow/1.png", "b/grow/2.png"])
        # The placeholder's default, then the take line's value; the series keys hold in both.
        widths = [[frames[n]["width"] for n in sorted(frames)] for frames in (a, b)]
        self.assertEqual(widths, [[12, 8, 16], [14, 8, 16]])
        # The set line draws the second sheet's series with another drawing.
        image = Image.open(self.fixture.output("res/t.png")).convert("RGBA")
        centre = {name: (f["x"] + f["width"] // 2, f["y"] + f["height"] // 2) for name, f in b.items()}
        self.assertEqual(image.getpixel(centre["b/dot.png"]), (0x12, 0xA5, 0x94, 255))
        self.assertEqual(image.getpixel(centre["b/grow/2.png"]), (0xFF, 0x82, 0x38, 255))

    def test_a_changed_taken_file_rebuilds_every_sheet_that_takes_it(self):
        self.fixture.build()
        self.fixture.write("art/dressed.frames", TAKEN.replace("r={{r:6}}", "r={{r:5}}"))
        errors, _ = self.fixture.build()
        self.assertEqual(errors, [])
        self.assertEqual(self.frames("s")["a/dot.png"]["width"], 10)
        self.assertEqual(self.frames("t")["b/dot.png"]["width"], 14)


DRAWING_HEAD = '<svg xmlns="http://www.w3.org/2000/svg">\n  <defs><g id="dot"><circle r="4"/>'

if __name__ == "__main__":
    unittest.main()
