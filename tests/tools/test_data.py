import plistlib
import unittest

from fixture import Fixture

DATA = """\
data res/configs/test.plist
  generic
    coeff 0.48
    count 17
    big 9000000000
    on true
    label "17"
    words "two words"
  names []
    - original
    - 3
    -
      sku basic
  tuning each=default
    gap 0.5
  empty {}
"""


class DataTest(unittest.TestCase):
    def build(self, files):
        fixture = Fixture(files)
        self.addCleanup(fixture.close)
        errors, _ = fixture.build()
        return fixture, errors

    def test_a_terse_tree_becomes_a_typed_property_list(self):
        fixture, errors = self.build({"test.data": DATA})
        self.assertEqual(errors, [])
        with open(fixture.output("res/configs/test.plist"), "rb") as file:
            value = plistlib.load(file)
        self.assertEqual(value, {
            "generic": {"coeff": 0.48, "count": 17, "big": 9000000000, "on": True, "label": "17",
                        "words": "two words"},
            "names": ["original", 3, {"sku": "basic"}],
            "tuning": {"gap": {"default": 0.5}},
            "empty": {},
        })
        self.assertIsInstance(value["generic"]["count"], int)

    def test_faults_name_their_line_and_bad_copies_are_caught(self):
        cases = {
            "twice": ({"test.data": "data a.plist\n  k 1\n  k 2\n"}, "test.data:3: key 'k' is given twice"),
            "no value": ({"test.data": "data a.plist\n  k\n"}, "test.data:2: 'k' has no value"),
            "outside": ({"test.data": "data ../a.plist\n  k 1\n"}, "test.data:1:"),
            "clash with a copy": ({"test.data": "data fonts/x.plist\n  k 1\n",
                                   "more.files": "copy fonts/x.plist x.plist\n", "x.plist": "<plist/>"},
                                  "is already made"),
            "truncated list": ({"more.files": "copy res/x.plist x.plist\n", "x.plist": "<plist><dict><key>a"},
                               "more.files:1: x.plist is not a well-formed property list"),
            "truncated image": ({"more.files": "copy res/x.png x.png\n", "x.png": "\x89PNG\r\n\x1a\n\0\0"},
                                "more.files:1: x.png is not a whole PNG image"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                _, errors = self.build(files)
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(expected, errors[0])


if __name__ == "__main__":
    unittest.main()
