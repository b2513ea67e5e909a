"""Whole-game checks of kz2-sim: short runs of each player, the JSON line, repeats by seed, and
the exit on missing content. Run by ctest with KZ2_SIM and KZ2_SIM_ASSETS set."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

from PIL import Image

SIM = os.environ.get("KZ2_SIM", "")
SANITIZED = os.environ.get("KZ2_SIM_SANITIZED", "0") == "1"
ASSETS = os.environ.get("KZ2_SIM_ASSETS", "")
CONTENT_EXIT = 3
STALL_EXIT = 4
USAGE_EXIT = 2
SOLID_OUTLINE = (0, 255, 0)
SNOW_CHANNEL = 250  # every channel of a flake is above it
FLAKE_PIXELS = 10000  # white ones more in a picture of a run under the storm than without it
FIELDS = {"frames", "runs", "bestScore", "stateHash", "contentReports", "objects", "firstSeen", "firstMet",
          "runFrames", "heroAboveViewFrames", "coins", "logicMicros", "allocations", "peakRssMiB"}


def green_pixels(shot):
    """Pixels of the solid shapes' outline colour, which no art uses."""
    return sum(count for count, colour in shot.convert("RGB").getcolors(maxcolors=1 << 20)
               if colour == SOLID_OUTLINE)


def white_pixels(path):
    """Pixels as white as snow, which the classic world's paper and art are not."""
    with Image.open(path) as shot:
        return sum(count for count, colour in shot.convert("RGB").getcolors(maxcolors=1 << 20)
                   if min(colour) > SNOW_CHANNEL)


def listed(*option):
    """The words that a listing option of the program prints."""
    done = subprocess.run([SIM, "--assets", ASSETS, *option], capture_output=True, text=True, check=True,
                          timeout=60)
    return done.stdout.split()


def play(*arguments, assets=None):
    """Runs the program; its exit code, its last line read as JSON (or None) and its errors."""
    done = subprocess.run([SIM, "--assets", assets or ASSETS, *arguments], capture_output=True,
                          text=True, timeout=600, check=False)
    lines = done.stdout.strip().splitlines()
    report = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
    return done.returncode, report, done.stderr


def play_with_hashes(*arguments):
    """The report of a run given --hash-every, and the (frames, stateHash) pairs printed before it."""
    done = subprocess.run([SIM, "--assets", ASSETS, *arguments], capture_output=True, text=True, timeout=600,
                          check=False)
    lines = [json.loads(line) for line in done.stdout.strip().splitlines() if line.startswith("{")]
    return lines[-1], [(line["frames"], line["stateHash"]) for line in lines[:-1]]


@unittest.skipUnless(SIM and ASSETS, "needs KZ2_SIM and KZ2_SIM_ASSETS")
class SimPlayers(unittest.TestCase):
    def assertPlayed(self, code, report, errors, frames):
        self.assertIsNotNone(report, errors)
        self.assertNotIn("stall", report, errors)
        self.assertNotEqual(code, STALL_EXIT, errors)
        self.assertLessEqual(FIELDS, set(report))
        self.assertEqual(report["frames"], frames)
        # The exit says whether the content was whole, and the count agrees with it.
        self.assertEqual(code, 0 if report["contentReports"] == 0 else CONTENT_EXIT, errors)
        self.assertEqual(len(report["stateHash"]), 16)
        self.assertLessEqual(report["logicMicros"]["p50"], report["logicMicros"]["p99"])
        self.assertGreater(report["peakRssMiB"], 0)
        self.assertEqual(set(report["firstSeen"]), set(report["objects"]))
        self.assertTrue(all(0 <= frame <= frames for frame in report["firstSeen"].values()))
        self.assertLessEqual(len(report["coins"]), report["runs"], "coins of finished runs only")
        # Only what was made can be met, and only in the frames of a run.
        self.assertLessEqual(report["runFrames"], frames)
        self.assertLessEqual(set(report["firstMet"]["objects"]), set(report["objects"]))
        met = [*report["firstMet"]["objects"].values(), *report["firstMet"]["scenes"].values()]
        self.assertTrue(all(0 <= frame < report["runFrames"] for frame in met), report["firstMet"])

    def test_each_player_plays_runs_without_stalling(self):
        for player, frames, wearing in (("idle", 900, ["--character", "original"]), ("climb", 1500, []),
                                        ("monkey", 1500, [])):
            with self.subTest(player=player):
                code, report, errors = play("--player", player, "--frames", str(frames), "--seed", "3",
                                            *wearing)
                self.assertPlayed(code, report, errors, frames)
                self.assertGreaterEqual(report["runs"], 1, "every player starts a run from the menu")
                self.assertIn("static", report["objects"])
                self.assertIn("static", report["firstMet"]["objects"], "a run shows its platforms")
        _, climbed, _ = play("--player", "climb", "--frames", "1500", "--seed", "3")
        self.assertGreater(climbed["bestScore"], 100, "the climber climbs")

    def test_the_hero_stays_in_view_on_every_helicopter_ride(self):
        # The helicopter is placed on the hero every eight seconds, so the idle hero rides it again
        # and again; the camera must keep up with the ride's 60 points a frame.
        code, report, errors = play("--object", "helicop", "--frames", "1800", "--seed", "1")
        self.assertPlayed(code, report, errors, 1800)
        self.assertGreater(report["bestScore"], 500, "the hero rode the helicopter")
        self.assertEqual(report["heroAboveViewFrames"], 0)

    def test_a_new_player_answers_the_first_start_cards_and_plays(self):
        for player in ("climb", "idle"):
            with self.subTest(player=player), tempfile.TemporaryDirectory() as data:
                code, report, errors = play("--data-dir", data, "--player", player, "--frames", "1500",
                                            "--seed", "3")
                self.assertPlayed(code, report, errors, 1500)
                self.assertGreaterEqual(report["runs"], 1, "the consent and age cards were answered")

    def test_a_seed_repeats_its_run_and_another_seed_does_not(self):
        arguments = ("--player", "climb", "--frames", "900", "--hash-every", "300")
        first, first_hashes = play_with_hashes(*arguments, "--seed", "5")
        again, again_hashes = play_with_hashes(*arguments, "--seed", "5")
        other, _ = play_with_hashes(*arguments, "--seed", "6")
        self.assertEqual(first["stateHash"], again["stateHash"])
        self.assertEqual(first["bestScore"], again["bestScore"])
        self.assertNotEqual(first["stateHash"], other["stateHash"])
        # The hashes along the way fold as the report's does, so two runs can be compared frame by frame.
        self.assertEqual([frames for frames, _ in first_hashes], [300, 600, 900])
        self.assertEqual(first_hashes[-1][1], first["stateHash"])
        self.assertEqual(first_hashes, again_hashes)
        self.assertEqual(len({state for _, state in first_hashes}), 3)

    def test_missing_content_fails_the_run(self):
        _, whole, _ = play("--frames", "300")
        with tempfile.TemporaryDirectory() as scratch:
            broken = os.path.join(scratch, "assets")
            shutil.copytree(ASSETS, broken)
            # The sprite sheets and shape files: the boot loads the default world's and its objects', and
            # a world's own sheet comes with its suit.
            sheets = [name for name in os.listdir(os.path.join(broken, "res")) if name.endswith(".plist")]
            self.assertTrue(sheets)
            for name in sheets:
                os.remove(os.path.join(broken, "res", name))
            code, report, errors = play("--frames", "300", assets=broken)
        self.assertEqual(code, CONTENT_EXIT, errors)
        self.assertGreater(report["contentReports"], whole["contentReports"])
        self.assertIn("original.plist", errors)

    def test_a_missing_sheet_is_told_once_for_each_thing_that_it_lacks(self):
        with tempfile.TemporaryDirectory() as scratch:
            broken = os.path.join(scratch, "assets")
            shutil.copytree(ASSETS, broken)
            # The main world's sheet: the menu, each run and each game over ask for its frames again.
            os.remove(os.path.join(broken, "res", "original.plist"))
            code, report, errors = play("--player", "climb", "--frames", "3000", "--seed", "5", assets=broken)
        self.assertEqual(code, CONTENT_EXIT, errors)
        told = [line for line in errors.splitlines() if line.startswith("kz2-sim: report: ")]
        self.assertIn("kz2-sim: report: res/original.plist: no such sprite sheet", told)
        self.assertEqual(sorted({line for line in told if told.count(line) > 1}), [])
        self.assertEqual(report["contentReports"], len(told))

    def test_lists_the_registered_objects_and_refuses_bad_options(self):
        listed = subprocess.run([SIM, "--list-objects"], capture_output=True, text=True, check=True)
        names = listed.stdout.split()
        self.assertIn("static", names)
        self.assertEqual(len(names), len(set(names)))
        for arguments in (("--player", "dance"), ("--character", "nowhere"), ("--every", "5")):
            with self.subTest(arguments=arguments):
                code, report, errors = play(*arguments)
                self.assertEqual(code, USAGE_EXIT, errors)
                self.assertIsNone(report)
                self.assertIn("kz2-sim:", errors)
        # An unknown world is answered with the worlds of the characters data.
        _, _, errors = play("--character", "nowhere")
        self.assertIn("original", errors)

    def test_shots_draw_the_game_and_count_its_draw_calls(self):
        arguments = ("--player", "climb", "--frames", "420")
        with tempfile.TemporaryDirectory() as scratch:
            plain, outlined = os.path.join(scratch, "plain"), os.path.join(scratch, "outlined")
            code, report, errors = play(*arguments, "--shots", plain, "--every", "140")
            self.assertPlayed(code, report, errors, 420)
            self.assertGreater(report["drawCalls"]["max"], 0)
            names = sorted(os.listdir(plain))
            self.assertEqual(names, ["frame-000140.png", "frame-000280.png", "frame-000420.png"])
            code, drawn, errors = play(*arguments, "--shots", outlined, "--every", "140", "--draw-shapes")
            self.assertPlayed(code, drawn, errors, 420)
            self.assertEqual(sorted(os.listdir(outlined)), names)
            self.assertEqual(drawn["drawCalls"], report["drawCalls"], "the outlines are not counted as the game's")
            for name in names:
                with Image.open(os.path.join(plain, name)) as shot, \
                        Image.open(os.path.join(outlined, name)) as over:
                    self.assertEqual(shot.size, (720, 1280))
                    colours = shot.convert("RGB").getcolors(maxcolors=1 << 16)
                    self.assertTrue(colours is None or len(colours) > 16, f"{name} is blank")
                    self.assertEqual(green_pixels(shot), 0, name)
                    # The loading screen has no world; from the menu on, platforms stand in every
                    # picture, and so do their outlines.
                    if name != names[0]:
                        self.assertGreater(green_pixels(over), 500, f"{name} has no solid outlines")
        _, headless, _ = play(*arguments)
        self.assertNotIn("drawCalls", headless, "nothing is drawn without --shots")
        self.assertEqual(report["stateHash"], headless["stateHash"], "drawing changed the game")
        self.assertEqual(drawn["stateHash"], headless["stateHash"], "the outlines changed the game")

    def test_lists_the_themes_and_plays_one_that_no_world_wears(self):
        themes = listed("--list-themes")
        unoffered = listed("--list-themes", "--unoffered")
        self.assertLessEqual({"original", "blizzard", "aviator"}, set(themes))
        self.assertEqual(themes, sorted(set(themes)))
        # The offered worlds' themes are left out, also the flying world's, whose theme has another name.
        self.assertIn("blizzard", unoffered)
        self.assertNotIn("original", unoffered)
        self.assertNotIn("aviator", unoffered)
        self.assertLessEqual(set(unoffered), set(themes))
        code, report, errors = play("--theme", "nowhere")
        self.assertEqual(code, USAGE_EXIT, errors)
        self.assertIsNone(report)
        self.assertIn("blizzard", errors, "an unknown theme is answered with the registered ones")

        # Each run is played under the storm: its flakes fill the pictures of the runs.
        arguments = ("--player", "climb", "--frames", "1200", "--seed", "3")
        with tempfile.TemporaryDirectory() as scratch:
            counts = {}
            for name, extra in (("plain", ()), ("stormy", ("--theme", "blizzard"))):
                folder = os.path.join(scratch, name)
                code, report, errors = play(*arguments, *extra, "--shots", folder, "--every", "300")
                self.assertPlayed(code, report, errors, 1200)
                self.assertGreaterEqual(report["runs"], 1)
                counts[name] = [white_pixels(os.path.join(folder, picture))
                                for picture in sorted(os.listdir(folder))]
        more = [stormy - plain for plain, stormy in zip(counts["plain"], counts["stormy"])]
        self.assertGreater(max(more), FLAKE_PIXELS, f"white pixels a picture: {counts}")

    @unittest.skipIf(SANITIZED, "the sanitizer holds freed blocks back for its checks, so peaks tell nothing")
    def test_drawn_frames_that_are_not_pictured_leave_no_memory_behind(self):
        # The hidden window shows no frame; unfinished frames once kept the driver's buffers, some
        # 0.45 MiB a frame, 81 MiB over these 180 frames. Both counts lie past the start-up's own loads
        # (about 225 frames to the menu), which grow with every world that the game offers.
        peaks = []
        with tempfile.TemporaryDirectory() as scratch:
            for frames in (300, 480):
                code, report, errors = play("--player", "climb", "--frames", str(frames),
                                            "--shots", os.path.join(scratch, str(frames)), "--every", "100000")
                self.assertPlayed(code, report, errors, frames)
                peaks.append(report["peakRssMiB"])
        self.assertLess(peaks[1] - peaks[0], 20, f"peak memory {peaks[0]} MiB after 300 frames, {peaks[1]} after 480")

if __name__ == "__main__":
    unittest.main()
