import os
import plistlib
import unittest
from unittest import mock

from builder import levels
from fixture import Fixture

EASY = """\
scene hop class=easy monsters=1 copies=2
  static 320,120
  moving 200,400 movePlatformSpeed=2.5
  blue 420,520
  static 320,700 customSprite=bonus
"""
MENU = """\
scene gameoverclassic8 class=gameover theme=space exclusive=original,desert
  static 160,60
  scoremark 320,600
  static 320,1170
  static 320,1420
scene tall class=hard|big
  static 320,200
  static 300,500
"""


class LevelsTest(unittest.TestCase):
    def build(self, files):
        fixture = Fixture(files)
        self.addCleanup(fixture.close)
        errors, _ = fixture.build()
        return fixture, errors

    def test_every_levels_file_fills_one_scenes_file_with_indexed_categories(self):
        fixture, errors = self.build({"a.levels": EASY, "b/menu.levels": MENU})
        self.assertEqual(errors, [])
        with open(fixture.output("res/scenes.plist"), "rb") as file:
            root = plistlib.load(file)
        self.assertEqual(root["easy"], [0])
        self.assertEqual(root["gameover"], [1])
        self.assertEqual(root["hard|big"], [2])
        hop, over, tall = root["scenes"]
        self.assertEqual(hop["theme"], "original")
        self.assertEqual((hop["classification"], hop["monsters"], hop["probabilityCopies"]), ("easy", 1, 2))
        self.assertEqual(hop["objects"][1], {"factoryKey": "moving", "posX": 200, "posY": 400,
                                             "extraValues": {"movePlatformSpeed": 2.5}})
        self.assertEqual(hop["objects"][3]["extraValues"], {"customSprite": "bonus"})
        self.assertEqual((over["theme"], over["exclusive"]), ("space", ["original", "desert"]))
        self.assertNotIn("classification", over)
        self.assertEqual(tall["classification"], "hard|big")

    def test_scenes_that_break_the_rules_of_a_playable_climb_are_refused_at_their_line(self):
        cases = [
            ("no class", "scene a\n  static 320,100\n", 1, "class="),
            ("unknown class", "scene a class=medium\n  static 320,100\n", 1, "medium"),
            ("starts too high", "scene a class=easy\n  static 320,300\n  static 320,500\n", 2, "scene 'a': .*begins"),
            ("starts on a spring", "scene a class=easy\n  spring 320,100\n  static 320,300\n", 2, "scene 'a': .*begins"),
            ("ends on a monster", "scene a class=easy\n  static 320,100\n  blue 320,200\n", 3, "scene 'a': .*ends"),
            ("falling order", "scene a class=easy\n  static 320,100\n  static 320,90\n", 3, "scene 'a': .*rising"),
            ("off the side", "scene a class=hard\n  static 320,100\n  static 600,300\n", 3, "scene 'a': .*outside"),
            ("a step too far", "scene a class=easy\n  static 320,100\n  broken 320,300\n  static 320,430\n", 4,
             "scene 'a': .*330"),
            ("a step with no body", "scene a class=easy\n  static 320,100\n  animstatic 320,300\n"
                                    "  static 320,450\n", 4, "scene 'a': .*330"),
            ("a step that vanishes", "scene a class=easy\n  static 320,100\n  revealed 320,300\n"
                                     "  static 320,450\n", 4, "scene 'a': .*330"),
            ("a step that lets the hero through once used", "scene a class=easy\n  static 320,100\n"
                                                            "  boostup 320,300\n  static 320,450\n", 4,
             "scene 'a': .*330"),
            ("hidden first", "scene a class=easy\n  static 320,100\n  invisible 320,300\n  revealed 320,350\n"
                             "  static 320,400\n", 3, "scene 'a': .*revealed"),
            ("menu ends", "scene a class=scores\n  static 320,100\n  leaderb 320,300\n  static 320,1170\n",
             1, "scene 'a': .*1170"),
            ("no marker", "scene a class=gameover\n  static 320,100\n  static 320,1170\n  static 320,1420\n",
             1, "scene 'a': .*scoremark"),
            ("tutorial out of reach", "scene a class=tutorial\n  static 500,500\n", 1, "scene 'a': .*first jump"),
            ("tutorial way", "scene a class=tutorial\n  static 160,200\n  coin 320,500\n  static 320,600\n", 3,
             "scene 'a': .*platform"),
            ("a word too many", "scene a class=easy\n  static 320,100 200\n  static 320,200\n", 2, "extra"),
            ("twice", "scene a class=easy\n  static 320,100\nscene a class=hard\n  static 320,100\n", 3, "already"),
        ]
        for name, text, line, words in cases:
            with self.subTest(name):
                fixture, errors = self.build({"bad.levels": text})
                self.assertEqual(len(errors), 1, errors)
                self.assertRegex(errors[0], rf"^content/bad\.levels:{line}: .*{words}")
                self.assertFalse(os.path.exists(fixture.output("res/scenes.plist")))

    def test_the_game_over_scene_of_the_first_menu_must_be_made(self):
        fixture, errors = self.build({"a.levels": EASY, "b/menu.levels": MENU.replace("gameoverclassic8", "over")})
        self.assertEqual(len(errors), 1, errors)
        self.assertRegex(errors[0], r"^content/a\.levels: .*gameover.*'gameoverclassic8'")
        self.assertFalse(os.path.exists(fixture.output("res/scenes.plist")))

    def test_a_registered_object_in_no_scene_is_named_unless_the_rules_excuse_it_or_it_waits(self):
        root = {"scenes": [{"objects": [{"factoryKey": "static"}, {"factoryKey": "blue"}]},
                           {"objects": [{"factoryKey": "ufo"}]}]}
        cases = [
            (["static", "blue", "ufo"], []),
            (["static", "blue", "ufo", "angry", "boom"], ["angry", "boom"]),
            (["static", "ed_above"], []),  # excused for good
            (["static", "kite"], []),  # waits for its scene
        ]
        with mock.patch.object(levels, "NOT_FOR_SCENES", {"ed_above"}):
            with mock.patch.object(levels, "WAITING_FOR_A_SCENE", {"kite"}):
                for registered, missing in cases:
                    with self.subTest(registered=registered):
                        self.assertEqual(levels.unplaced(registered, root), (missing, []))
            with mock.patch.object(levels, "WAITING_FOR_A_SCENE", {"kite", "ufo"}):
                self.assertEqual(levels.unplaced(["ufo"], root), ([], ["ufo"]), "placed, yet listed as waiting")


if __name__ == "__main__":
    unittest.main()
