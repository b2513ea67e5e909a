#!/usr/bin/env python3
"""Plays kz2-sim with the climber in each world for each of a row of seeds and prints, per seed, the
longest stretch of play with nothing new on the screen (no object kind and no prebuilt scene met
before), read from the report's `firstMet` over the first five minutes of frames in runs, and the
second of play at which that stretch began. A measurement to run by hand on an optimised build:

    tools/sim/novelty_table.py build/release/bin/kz2-sim --assets build/release/assets
"""

import argparse
import concurrent.futures
import json
import subprocess
import sys

FRAMES_PER_SECOND = 60
HORIZON = 5 * 60 * FRAMES_PER_SECOND  # run frames
# Enough frames for the horizon with the boot, the falls into the menu and the menus between runs.
FRAMES = HORIZON + 6000


def longest_stretch(report, horizon=HORIZON):
    """The most run frames in a row, up to the horizon, in which nothing new came on the screen, and
    the run frame at which they began."""
    met = report["firstMet"]
    firsts = sorted(frame for kind in ("objects", "scenes") for frame in met[kind].values() if frame < horizon)
    marks = [0, *firsts, min(horizon, report["runFrames"])]
    return max((later - earlier, earlier) for earlier, later in zip(marks, marks[1:]))


def play(sim, assets, world, seed):
    command = [sim, "--character", world, "--player", "climb", "--seed", str(seed), "--frames", str(FRAMES)]
    done = subprocess.run(command + (["--assets", assets] if assets else []), capture_output=True, text=True,
                          check=False)
    lines = done.stdout.strip().splitlines()
    return json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None


def offered(sim, assets):
    listed = subprocess.run([sim, "--list-worlds"] + (["--assets", assets] if assets else []),
                            capture_output=True, text=True, check=True)
    return listed.stdout.split()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sim", help="the kz2-sim program")
    parser.add_argument("--assets", default="", help="the built content, if not beside the program")
    parser.add_argument("--first", type=int, default=1, help="first seed")
    parser.add_argument("--last", type=int, default=10, help="last seed")
    parser.add_argument("--jobs", type=int, default=4, help="games played at once")
    options = parser.parse_args()

    worlds = offered(options.sim, options.assets)
    games = [(world, seed) for world in worlds for seed in range(options.first, options.last + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        reports = dict(zip(games, pool.map(lambda game: play(options.sim, options.assets, *game), games)))
    print("longest stretch with nothing new, s (from the second of play)")
    print(f"{'world':<12}" + "".join(f"{seed:>12}" for seed in range(options.first, options.last + 1)))
    whole = True
    for world in worlds:
        row = f"{world:<12}"
        for seed in range(options.first, options.last + 1):
            report = reports[(world, seed)]
            if report is None or report["runFrames"] < HORIZON:
                row += f"{'-':>12}"
                whole = False
                continue
            frames, start = longest_stretch(report)
            row += f"{frames / FRAMES_PER_SECOND:>6.1f} ({start // FRAMES_PER_SECOND:>3})"
        print(row)
    return 0 if whole else 1


if __name__ == "__main__":
    sys.exit(main())
