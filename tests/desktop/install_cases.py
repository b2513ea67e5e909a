"""The installed game: `cmake --install` into a player's ~/.local, as the readme has it, lays out the
program, its content, the menu entry, the icon, the software centres' listing and the manual page,
and the installed program starts from another folder, keeps its saves apart from its content and
ends cleanly. Run by ctest with KZ2_BUILD naming
the build folder."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path
from xml.etree import ElementTree

from PIL import Image

BUILD = os.environ.get("KZ2_BUILD", "")
ICON_SIZES = (32, 48, 64, 128, 256)
START_SECONDS = 60  # for the first frames under the sanitizers on a loaded machine
RUN_SECONDS = 8  # of play after the first save folder appears
EXIT_SECONDS = 30
LISTING = "example.kz2.kz2.metainfo.xml"
OPTION = re.compile(r"(?<![\w-])--?[a-z][a-z-]*")
SAVE_FILES = {"UserDefaults.plist", "UserDefaults.plist.previous", "kzchar-user.evm", "kzchar-inv.evm",
              "running.lock"}


@unittest.skipUnless(BUILD, "needs KZ2_BUILD")
class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="kz2-install-")
        cls.root = Path(cls.scratch.name)
        cls.home = cls.root / "home"
        cls.prefix = cls.home / ".local"
        done = subprocess.run(["cmake", "--install", BUILD, "--prefix", str(cls.prefix)], capture_output=True,
                              text=True, timeout=300, check=False)
        cls.installed = done.returncode == 0
        cls.install_log = done.stdout + done.stderr

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def setUp(self):
        self.assertTrue(self.installed, self.install_log)

    def test_the_tree_holds_the_program_its_content_the_menu_entry_and_the_icon(self):
        share = self.prefix / "share"
        self.assertTrue(os.access(self.prefix / "bin" / "kz2", os.X_OK))
        self.assertTrue((share / "games" / "kz2" / "res").is_dir(), "the content")
        self.assertTrue((share / "games" / "kz2" / "pages" / "your-data.html").is_file(), "the local data page")
        self.assertFalse((self.prefix / "assets").exists(), "nothing lands beside bin")
        icons = share / "icons" / "hicolor"
        self.assertTrue((icons / "scalable" / "apps" / "kz2.svg").is_file())
        for size in ICON_SIZES:
            with self.subTest(size=size), Image.open(icons / f"{size}x{size}" / "apps" / "kz2.png") as picture:
                self.assertEqual(picture.size, (size, size))
                self.assertEqual(picture.mode, "RGBA")
        for name in ("README.md", "fonts-comfortaa.copyright", "fonts-dejavu-core.copyright"):
            self.assertTrue((share / "doc" / "kz2" / name).is_file(), name)

    def test_the_menu_entry_is_valid_and_names_the_program_and_its_icon(self):
        entry = self.prefix / "share" / "applications" / "kz2.desktop"
        lines = entry.read_text(encoding="utf-8").splitlines()
        self.assertIn("Exec=kz2", lines)
        self.assertIn("Icon=kz2", lines)
        validator = shutil.which("desktop-file-validate")
        if validator:
            done = subprocess.run([validator, str(entry)], capture_output=True, text=True, check=False)
            self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))

    def test_the_listing_validates_and_names_the_menu_entry_and_the_program(self):
        share = self.prefix / "share"
        listing = share / "metainfo" / LISTING
        component = ElementTree.parse(listing).getroot()
        self.assertEqual(component.findtext("id") + ".metainfo.xml", LISTING)
        launchable = component.findtext("launchable")
        self.assertTrue((share / "applications" / launchable).is_file(), launchable)
        self.assertEqual(component.findtext("provides/binary"), "kz2")
        validator = shutil.which("appstreamcli")
        if not validator:
            self.skipTest("appstreamcli is not installed")
        done = subprocess.run([validator, "validate", "--no-net", str(listing)], capture_output=True, text=True,
                              check=False)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_the_manual_page_renders_with_the_options_and_the_version_of_the_program(self):
        page = self.prefix / "share" / "man" / "man6" / "kz2.6"
        self.assertTrue(page.is_file())
        if not shutil.which("man"):
            self.skipTest("man is not installed")
        environment = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0", LC_ALL="C.UTF-8")
        shown = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, text=True,
                               env=environment, check=False)
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        text = re.sub(r".\x08", "", shown.stdout)
        self.assertIn("EXIT STATUS", text)
        program = str(self.prefix / "bin" / "kz2")
        helped = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=EXIT_SECONDS,
                                check=True)
        options = set(OPTION.findall(helped.stdout))
        self.assertIn("--data-dir", options)
        self.assertEqual(set(OPTION.findall(text.split("OPTIONS", 1)[1].split("FILES", 1)[0])), options)
        version = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=EXIT_SECONDS,
                                 check=True).stdout.split()[-1]
        self.assertIn(f"KZ2 {version}", text)

    def test_the_installed_program_plays_from_another_folder_and_saves_on_sigterm(self):
        elsewhere = self.root / "elsewhere"
        data = self.home / ".local" / "share" / "kz2"
        self.assertFalse(data.exists(), "the install leaves the save folder to the game")
        elsewhere.mkdir()
        environment = {key: value for key, value in os.environ.items() if not key.startswith("KZ2_")}
        environment.update({"HOME": str(self.home), "XDG_DATA_HOME": str(data.parent),
                            "XDG_CONFIG_HOME": str(self.root / "config"), "SDL_VIDEODRIVER": "offscreen",
                            "SDL_AUDIODRIVER": "dummy",
                            # The GL driver keeps allocations to the end that the leak checker cannot read.
                            "ASAN_OPTIONS": "detect_leaks=0"})
        environment.pop("DISPLAY", None)
        environment.pop("WAYLAND_DISPLAY", None)
        with subprocess.Popen([str(self.prefix / "bin" / "kz2")], cwd=elsewhere, env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) as game:
            deadline = time.monotonic() + START_SECONDS
            while not data.is_dir() and game.poll() is None and time.monotonic() < deadline:
                time.sleep(0.2)
            time.sleep(RUN_SECONDS)
            self.assertIsNone(game.poll(), "the game is still playing")
            game.send_signal(signal.SIGTERM)
            _, errors = game.communicate(timeout=EXIT_SECONDS)
        reports = [line for line in errors.splitlines() if line.startswith("kz2:")]
        self.assertEqual(reports, [], "no content is missing")
        self.assertEqual(game.returncode, 0, errors)
        self.assertTrue((data / "UserDefaults.plist").is_file(), "the saves went to the data folder")
        # Deleting the save folder starts a new player, so it must hold nothing of the game itself.
        self.assertLessEqual({entry.name for entry in data.iterdir()}, SAVE_FILES)
        self.assertEqual(list(elsewhere.iterdir()), [], "nothing is written where it was started")


if __name__ == "__main__":
    unittest.main()
