"""Every object that the program registers appears in a prebuilt scene, unless the level rules excuse
it: the scenes are the only way most objects reach a player. The names come from the program itself,
the scenes from the built content. Run by ctest with KZ2_SIM and KZ2_SIM_ASSETS set."""

import os
import plistlib
import subprocess
import unittest

from builder import levels

SIM = os.environ.get("KZ2_SIM", "")
ASSETS = os.environ.get("KZ2_SIM_ASSETS", "")


@unittest.skipUnless(SIM and ASSETS, "needs KZ2_SIM and KZ2_SIM_ASSETS")
class EveryObjectInAScene(unittest.TestCase):
    def test_each_registered_object_that_a_player_can_meet_stands_in_a_scene(self):
        listed = subprocess.run([SIM, "--list-objects"], capture_output=True, text=True, check=True, timeout=60)
        registered = listed.stdout.split()
        self.assertIn("static", registered)
        with open(os.path.join(ASSETS, levels.OUTPUT), "rb") as file:
            root = plistlib.load(file)
        missing, stale = levels.unplaced(registered, root)
        self.assertEqual(missing, [], "registered but in no scene: place each in a scene of content/*/levels, "
                                      "or list it in tools/content/builder/levels.py with the reason")
        self.assertEqual(stale, [], "placed in a scene while still listed as waiting for one")


if __name__ == "__main__":
    unittest.main()
