#!/usr/bin/env python3
"""Plays kz2-sim once for each of a row of seeds and prints a table of the runs: how many runs each
seed played, its best score, its content reports and any stall, then how many seeds scored over the
mark. A measurement to run by hand on an optimised build, for example

    tools/sim/seed_table.py build/release/bin/kz2-sim --player climb --frames 36000
"""

import argparse
import concurrent.futures
import json
import subprocess
import sys


def play(sim, player, frames, seed):
    done = subprocess.run([sim, "--player", player, "--frames", str(frames), "--seed", str(seed)],
                          capture_output=True, text=True, check=False)
    lines = done.stdout.strip().splitlines()
    report = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else {}
    return seed, done.returncode, report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sim", help="the kz2-sim program")
    parser.add_argument("--player", default="climb", choices=("climb", "idle", "monkey"))
    parser.add_argument("--frames", type=int, default=36000)
    parser.add_argument("--first", type=int, default=1, help="first seed")
    parser.add_argument("--last", type=int, default=10, help="last seed")
    parser.add_argument("--mark", type=int, default=1500, help="the score to beat")
    parser.add_argument("--jobs", type=int, default=3, help="games played at once")
    options = parser.parse_args()

    seeds = range(options.first, options.last + 1)
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        rows = sorted(pool.map(lambda seed: play(options.sim, options.player, options.frames, seed), seeds))
    print(f"{'seed':>4} {'exit':>4} {'runs':>4} {'best':>6} {'reports':>7}  stall")
    over = 0
    for seed, code, report in rows:
        best = report.get("bestScore", 0)
        over += best > options.mark
        print(f"{seed:>4} {code:>4} {report.get('runs', 0):>4} {best:>6} {report.get('contentReports', 0):>7}  "
              f"{report.get('stall', '')}")
    print(f"{over} of {len(rows)} seeds scored over {options.mark} with {options.player} "
          f"in {options.frames} frames")
    return 0 if all(code == 0 for _, code, _ in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
