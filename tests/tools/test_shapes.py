import plistlib
import unittest

from builder.shapes import header_text, identifier, name_hash
from fixture import Fixture

CATEGORIES = "category hero 0x1\ncategory feet 0x2\ncategory platform 0x4\ncategory debris 0x200\n"


class ShapeTest(unittest.TestCase):
    def build(self, text):
        fixture = Fixture({"categories.shape": CATEGORIES, "tiles.shape": text})
        self.addCleanup(fixture.close)
        errors, _ = fixture.build()
        return fixture, errors

    def test_bodies_become_the_property_list_that_the_shape_cache_reads(self):
        fixture, errors = self.build(
            "shapes tiles ptm=32\n"
            "  body plank art=test/bar.png anchor=0.5,0 kind=static category=platform mask=feet+debris\n"
            "    box 40,10 at=0,5 friction=0.5 id=3\n"
            "    circle 32 at=32,0 sensor=1\n"
            "  body coin mask=all-platform category=debris\n"
            "    poly 0,0 0,10 10,0\n")
        self.assertEqual(errors, [])
        with open(fixture.output("res/tiles.plist"), "rb") as file:
            shapes = plistlib.load(file)
        self.assertEqual(shapes["metadata"]["ptm_ratio"], 32)
        plank = shapes["bodies"]["plank"]
        self.assertEqual(plank["anchorpoint"], "{0.5,0}")
        box, circle = plank["fixtures"]
        self.assertEqual((box["fixture_type"], box["filter_categoryBits"], box["filter_maskBits"]), ("POLYGON", 4, 0x202))
        self.assertEqual((box["id"], box["friction"], box["density"], box["isSensor"]), (3, 0.5, 1, 0))
        self.assertEqual(box["polygons"], [["{-20,0}", "{20,0}", "{20,10}", "{-20,10}"]])
        self.assertEqual(circle["circle"], {"radius": 32, "position": "{32,0}"})
        self.assertEqual(circle["isSensor"], 1)
        self.assertNotIn("id", circle)
        coin = shapes["bodies"]["coin"]["fixtures"][0]
        self.assertEqual(coin["filter_maskBits"], 0x203)
        # Clockwise points are turned counter-clockwise, as Box2D wants them.
        self.assertEqual(coin["polygons"], [["{10,0}", "{0,10}", "{0,0}"]])

    def test_shapes_that_would_abort_or_mislead_the_game_are_refused(self):
        cases = {
            "nine points": ("    poly " + " ".join(f"{int(100 * __import__('math').cos(i))},"
                                                   f"{int(100 * __import__('math').sin(i))}" for i in range(9)),
                            "at most 8 points"),
            "collinear": ("    poly 0,0 5,5 10,10", "no area"),
            "concave": ("    poly 0,0 10,0 10,10 5,2 0,10", "not convex"),
            "zero density": ("    box 4,4 density=0", "needs a density above 0"),
            "unknown category": ("    box 4,4 category=ghost", "'ghost' is not a collision category"),
        }
        for name, (fixture_line, expected) in cases.items():
            with self.subTest(name):
                _, errors = self.build(f"shapes t\n  body b category=hero mask=all\n{fixture_line}\n")
                self.assertEqual(len(errors), 1, errors)
                self.assertIn("tiles.shape:3:", errors[0])
                self.assertIn(expected, errors[0])
        _, errors = self.build("shapes t\n  body b category=hero mask=all\n")
        self.assertIn("tiles.shape:2: body 'b' has no fixture", errors[0])
        _, errors = self.build("shapes t\n  body b category=hero mask=all\n    box 4,4\n"
                               "shapes u\n  body b category=hero mask=all\n    box 4,4\n")
        self.assertIn("tiles.shape:5: body 'b' is also made at", errors[0])

    def test_categories_are_single_bits_and_never_the_fixture_flag(self):
        for bad in ("0x3", "0x1000", "0x10000", "x"):
            with self.subTest(bad):
                _, errors = self.build(f"category odd {bad}\n")
                self.assertEqual(len(errors), 1)
                self.assertIn("tiles.shape:1:", errors[0])

    def test_the_header_names_each_shape_once_by_its_hash(self):
        cases = {"platformTopShape": "platformTopShape", "bluetoothmonster-collision": "bluetoothmonsterCollision",
                 "ufo-beam.collision": "ufoBeamCollision"}
        for name, expected in cases.items():
            self.assertEqual(identifier(name), expected)
        self.assertIn('platformTopShape = 0x%08x; // "platformTopShape"' % name_hash("platformTopShape"),
                      header_text({"platformTopShape": "platformTopShape"}))
        fixture = Fixture({"categories.shape": CATEGORIES,
                           "tiles.shape": "shapes t\n  body a-b category=hero mask=all\n    box 4,4\n"
                                          "  body aB category=hero mask=all\n    box 4,4\n"})
        self.addCleanup(fixture.close)
        from builder.main import build

        errors, _ = build(fixture.content, fixture.out, fixture.cache, None, 1,
                          header=f"{fixture.root}/ShapeNames.h")
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("tiles.shape:4: body 'aB' and 'a-b' make the same C++ name", errors[0])

    def test_an_alias_names_the_same_hash_and_may_not_take_another_shapes_name(self):
        def header(tiles):
            fixture = Fixture({"categories.shape": CATEGORIES, "tiles.shape": tiles})
            self.addCleanup(fixture.close)
            from builder.main import build

            path = f"{fixture.root}/ShapeNames.h"
            errors, _ = build(fixture.content, fixture.out, fixture.cache, None, 1, header=path)
            return errors, (open(path).read() if not errors else "")

        errors, text = header("shapes t\n  body platform-collision alias=platformShape category=hero mask=all\n"
                              "    box 4,4\n")
        self.assertEqual(errors, [])
        value = name_hash("platform-collision")
        self.assertIn('platformCollision = 0x%08x; // "platform-collision"' % value, text)
        self.assertIn('platformShape = 0x%08x; // "platform-collision"' % value, text)
        errors, _ = header("shapes t\n  body a-b category=hero mask=all\n    box 4,4\n"
                           "  body c alias=aB category=hero mask=all\n    box 4,4\n")
        self.assertIn("body 'c' and 'a-b' make the same C++ name aB", errors[0])
        errors, _ = header("shapes t\n  body c alias=not-a-name category=hero mask=all\n    box 4,4\n")
        self.assertIn("alias 'not-a-name' is not a C++ name", errors[0])

    def test_the_name_hash_is_the_games(self):
        for text, value in {"": 0, "a": 0x61, "abc": 0x31221762, "type": 0x92D04206, "Component": 0xC3DA94FD}.items():
            self.assertEqual(name_hash(text), value, text)


if __name__ == "__main__":
    unittest.main()
