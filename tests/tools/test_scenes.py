import json
import os
import unittest

from fixture import Fixture

SCENE = """\
scene spring
  node spring size=120,36
    sprite coil frame=test/dot.png at=60,18 z=1
    node holder at=10,10
      sprite coil2 frame=test/bar.png
  timeline duration=30
    clip play 0 30
    event 6 boing node=coil
    track coil scale 4:1,1.4:backOut 12:1
    flipbook coil test/grow-{n}.png count=3 every=4
"""


class SceneTest(unittest.TestCase):
    def build(self, scene):
        fixture = Fixture({"test.scene": scene})
        self.addCleanup(fixture.close)
        errors, _ = fixture.build()
        return fixture, errors

    def test_a_scene_compiles_to_the_runtime_form_with_frame_zero_keyed(self):
        fixture, errors = self.build(SCENE)
        self.assertEqual(errors, [])
        with open(fixture.output("skeno/spring.scene"), encoding="utf-8") as file:
            scene = json.load(file)
        self.assertEqual((scene["format"], scene["version"]), ("kz2-scene", 1))
        self.assertEqual(scene["sheets"], ["res/test-sheet.plist"])
        coil = scene["root"]["children"][0]
        self.assertEqual(coil, {"type": "sprite", "id": "spring.coil", "name": "coil", "frame": "test/dot.png",
                                "position": [60, 18], "z": 1})
        timeline = scene["timeline"]
        self.assertEqual(timeline["clips"], [{"name": "play", "start": 0, "end": 30}])
        self.assertEqual(timeline["events"], [{"frame": 6, "name": "boing", "node": "spring.coil"}])
        scale, frames = timeline["tracks"]
        # The track began at frame 4: the builder keys frame 0 with the node's resting scale.
        self.assertEqual(scale["keys"][0], {"frame": 0, "value": [1, 1]})
        self.assertEqual(scale["keys"][1], {"frame": 4, "value": [1, 1.4], "ease": "backOut"})
        self.assertEqual([(k["frame"], k["value"], k["ease"]) for k in frames["keys"]],
                         [(0, "test/grow-1.png", "hold"), (4, "test/grow-2.png", "hold"),
                          (8, "test/grow-3.png", "hold")])
        self.assertTrue(os.path.exists(os.path.join(fixture.contact, "scenes", "spring.png")))

    def test_menu_widgets_compile_with_their_frames_checked(self):
        menu = ("scene menu\n  layout menu size=200,100 clip=1 background=#102030\n"
                "    button play normal=test/dot.png pressed=test/bar.png title=Play insets=2,2,2,2 size=60,20\n"
                "    loadingBar progress frame=test/bar.png percent=40 direction=right\n"
                "    listView levels direction=horizontal margin=4\n      imageView frame=test/dot.png\n"
                "  timeline duration=9\n    track play opacity 4:0\n")
        fixture, errors = self.build(menu)
        self.assertEqual(errors, [])
        with open(fixture.output("skeno/menu.scene"), encoding="utf-8") as file:
            scene = json.load(file)
        root = scene["root"]
        self.assertEqual((root["type"], root["clip"], root["background"]), ("layout", True, [16, 32, 48]))
        play, progress, levels = root["children"]
        self.assertEqual((play["normal"], play["pressed"], play["title"], play["insets"]),
                         ("test/dot.png", "test/bar.png", "Play", [2, 2, 2, 2]))
        self.assertEqual((progress["percent"], progress["direction"]), (40, "right"))
        self.assertEqual(levels["children"][0], {"type": "imageView", "frame": "test/dot.png"})
        self.assertEqual(scene["sheets"], ["res/test-sheet.plist"])
        cases = {
            "no normal image": ("scene s\n  button b title=x\n", "test.scene:2: a button needs normal=NAME"),
            "unknown image": ("scene s\n  button b normal=nope.png\n", "test.scene:2: no sheet makes the frame"),
            "bad direction": ("scene s\n  listView l direction=both\n", "test.scene:2: direction is vertical"),
            "percent past 100": ("scene s\n  loadingBar l frame=test/dot.png percent=120\n", "outside 0 .. 100"),
        }
        for name, (text, expected) in cases.items():
            with self.subTest(name):
                _, errors = self.build(text)
                self.assertTrue(errors, name)
                self.assertIn(expected, errors[0])

    def test_a_node_carries_its_custom_property_and_an_oversized_one_is_refused(self):
        fixture, errors = self.build("scene wall\n  node wall\n    sprite tag frame=test/dot.png custom=medium_group\n"
                                     "    sprite plain frame=test/dot.png\n")
        self.assertEqual(errors, [])
        with open(fixture.output("skeno/wall.scene"), encoding="utf-8") as file:
            tag, plain = json.load(file)["root"]["children"]
        self.assertEqual(tag["customProperty"], "medium_group")
        self.assertNotIn("customProperty", plain)
        for name, value in (("oversized", "g" * 65), ("empty", "")):
            with self.subTest(name):
                _, errors = self.build(f"scene s\n  sprite r frame=test/dot.png custom={value}\n")
                self.assertTrue(errors, name)
                self.assertIn("test.scene:2: custom= takes a text of 1 to 64 bytes", errors[0])

    def test_a_quoted_node_name_may_hold_single_spaces(self):
        fixture, errors = self.build('scene s\n  node root size=10,10\n    node "acorn 1" at=2,3\n')
        self.assertEqual(errors, [])
        with open(fixture.output("skeno/s.scene"), encoding="utf-8") as file:
            placeholder = json.load(file)["root"]["children"][0]
        self.assertEqual((placeholder["name"], placeholder["position"]), ("acorn 1", [2, 3]))

    def test_faults_are_reported_on_their_line(self):
        base = "scene s\n  node root size=10,10\n    sprite a frame=test/dot.png\n    sprite a frame=test/dot.png\n"
        cases = {
            "root position": ("scene s\n  node r\n  timeline duration=9\n    track r position 0:1,1\n",
                              "test.scene:4: the root's position"),
            "unknown frame": ("scene s\n  sprite r frame=nope.png\n", "test.scene:2: no sheet makes the frame"),
            "two roots": ("scene s\n  node a\n  node b\n", "test.scene:1: scene 's' needs exactly one root"),
            "key after the end": ("scene s\n  node r\n    node c\n  timeline duration=9\n    track c rotation 12:5\n",
                                  "test.scene:5: key frame: 12 is outside 0 .. 9"),
            "ambiguous name": (base + "  timeline duration=5\n    track a opacity 0:9\n",
                               "test.scene:6: two nodes are named 'a'"),
            "bad ease": ("scene s\n  node r\n    node c\n  timeline duration=9\n    track c rotation 0:1:wobble\n",
                         "test.scene:5: ease 'wobble'"),
            "nested loop": ("scene s\n  scene r scene=t\nscene t\n  scene r scene=s\n", "scenes hold each other"),
            "missing nested": ("scene s\n  scene r scene=nope\n", "test.scene:2: no scene source makes"),
            "two spaces in a name": ('scene s\n  node r\n    node "acorn  1"\n', "test.scene:3: node name"),
        }
        for name, (text, expected) in cases.items():
            with self.subTest(name):
                _, errors = self.build(text)
                self.assertTrue(errors, name)
                self.assertIn(expected, errors[0])


if __name__ == "__main__":
    unittest.main()
