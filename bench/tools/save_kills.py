#!/usr/bin/env python3
"""The kill test of the saves, run by hand (it takes many minutes): the real game starts again and
again on one save folder that a climb has filled, and each start is stopped with SIGTERM, which saves
and exits, and then SIGKILL a random 0 to 30 ms later, so that many kills land in the middle of the
save. After each start the folder is read from the outside as the next start would read it: it must
hold the old or the new state, never a lost or a mixed one. Needs an X display (Xvfb) to play on.

    bench/tools/save_kills.py --build build/release --display :51 --starts 300
"""

import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "tools"))
from profile_files import DEFAULTS, INVENTORY, PENDING, SETTINGS, name_hash, read_profile  # noqa: E402

APP_RUNS = "KZ10-stats-appruns"  # the user defaults' count of starts
BEST_LISTS = "PogolarkLocalHS"
LEVEL_COINS = "levelsScores"  # the coins that fill each level's bar; "coins" holds a run's until then
KILL_AFTER_MS = (0.0, 30.0)  # from SIGTERM to SIGKILL
RUN_SECONDS = (1.5, 4.0)  # from the start to SIGTERM: mostly in the menu, some still loading
SETTLE_SECONDS = 10.0  # for the killed process to be gone


def progress(settings, inventory):
    return {"coins": (settings.get("coins"), settings.get(LEVEL_COINS)), "best": settings.get(BEST_LISTS),
            "owned": sorted(sku for sku, quantity in inventory.items() if quantity >= 1)}


def state_of(folder):
    """The progress and the count of starts that the folder holds, or the reason it holds none."""
    defaults, settings, inventory = read_profile(folder, fallbacks=True)
    if settings is None or inventory is None:
        return None, f"{SETTINGS if settings is None else INVENTORY} opens with no token"
    runs = (defaults or {}).get(APP_RUNS)
    return (progress(settings, inventory), runs), None


def half_done(folder):
    """The marks of a save that was stopped: its temporary files, and the keys that wait for a file."""
    names = os.listdir(folder)
    marks = {name for name in names if name.startswith("." + DEFAULTS + ".") or name.endswith(".evm.new")}
    defaults, _, _ = read_profile(folder)
    return marks | {(name, (defaults or {}).get(str(name_hash(name + PENDING)))) for name in (SETTINGS, INVENTORY)
                    if str(name_hash(name + PENDING)) in (defaults or {})}


def fill(build, folder):
    subprocess.run([os.path.join(build, "bin", "kz2-sim"), "--assets", os.path.join(build, "assets"),
                    "--data-dir", folder, "--player", "climb", "--character", "original", "--frames", "6000",
                    "--seed", "5"], check=True, capture_output=True, env={**os.environ,
                                                                           "SDL_VIDEODRIVER": "offscreen",
                                                                           "SDL_AUDIODRIVER": "dummy"})


def one_start(build, folder, settings_file, display, log):
    """Starts the game, stops it as the test stops it; whether SIGKILL found it still running."""
    environment = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "dummy", "SDL_VIDEO_X11_FORCE_EGL": "1"}
    game = subprocess.Popen([os.path.join(build, "bin", "kz2"), "--data-dir", folder, "--assets",
                             os.path.join(build, "assets"), "--settings", settings_file],
                            stdout=log, stderr=log, env=environment)
    time.sleep(random.uniform(*RUN_SECONDS))
    game.send_signal(signal.SIGTERM)
    time.sleep(random.uniform(*KILL_AFTER_MS) / 1000.0)
    killed = game.poll() is None
    if killed:
        game.send_signal(signal.SIGKILL)
    game.wait(timeout=SETTLE_SECONDS)
    return killed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--display", default=os.environ.get("DISPLAY", ""))
    parser.add_argument("--starts", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()
    random.seed(arguments.seed)
    if not arguments.display:
        sys.exit("no display: give --display, e.g. of an Xvfb")
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "data")
        settings_file = os.path.join(scratch, "settings")
        with open(settings_file, "w", encoding="utf-8") as file:
            file.write("window = 450x800\n")
        fill(arguments.build, folder)
        state, why = state_of(folder)
        if state is None:
            sys.exit(f"the climb left no profile: {why}")
        kept, runs = state
        killed = lost = mixed = mid_save = 0
        with open(os.path.join(scratch, "game.log"), "w", encoding="utf-8") as log:
            for start in range(arguments.starts):
                before = half_done(folder)
                killed += one_start(arguments.build, folder, settings_file, arguments.display, log)
                # Marks that this start made, not those that an earlier one left and this one never reached.
                mid_save += bool(half_done(folder) - before)
                state, why = state_of(folder)
                if state is None:
                    lost += 1
                    print(f"start {start}: lost: {why}", flush=True)
                    continue
                found, found_runs = state
                # A start adds one to the count of starts and plays no run: old or new, and nothing else.
                if found != kept or found_runs not in (runs, (runs or 0) + 1):
                    mixed += 1
                    print(f"start {start}: mixed: runs {runs} -> {found_runs}, {found != kept and found}",
                          flush=True)
                runs = found_runs
        names = os.listdir(folder)
        aside = [name for name in names if "unreadable" in name]
        temporaries = [name for name in names if name.startswith("." + DEFAULTS + ".")]
        print(f"{arguments.starts} starts, {killed} killed before they had exited, {mid_save} of them in the middle "
              f"of a save that they had begun, {lost} lost, {mixed} mixed; "
              f"{runs} starts counted; set aside {aside}; temporaries left {len(temporaries)}")
        return 0 if lost == 0 and mixed == 0 and not aside else 1


if __name__ == "__main__":
    sys.exit(main())
