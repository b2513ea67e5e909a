#!/usr/bin/env python3
"""The whole game's figures: kz2-sim plays each offered world, and each registered theme that no offered
world wears (brought into every run by a suit change), with the climbing player on a fresh profile,
first for a long run without drawing, then briefly while drawing offscreen, and the figures are
checked against the limits below. Prints one table with a column a world, and a second with the same
rows and a column a theme, each missed limit marked, and exits 1 if any limit is missed."""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

FRAMES_PER_MINUTE = 3600
SEED = 1
DRAWN_FRAMES = 2400  # the boot, the menu and a run or two, drawn
NEVER = 10 ** 9  # frames between two pictures: none is written

LOGIC_P50_MICROS = 100
LOGIC_P99_MICROS = 600
LATE_MINUTE_RATIO = 1.15
LATE_MINUTE_GROWTH_MIB = 5.0
MEDIAN_ALLOCATIONS = 0
RUN_DRAW_CALLS = 20
PEAK_MIB = 100.0
STARTUP_MICROS = 500_000
PLAY_AGAIN_MICROS = 50_000


def sim(program, assets, where, frames, *extra):
    """The last JSON line of a run, and the reason it failed (None when it did not). `where` is the
    options that choose the world: a category, or a theme brought into each run."""
    done = subprocess.run([program, "--assets", assets, *where, "--player", "climb", "--seed",
                           str(SEED), "--frames", str(frames), *extra],
                          capture_output=True, text=True, check=False)
    lines = done.stdout.strip().splitlines()
    report = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else {}
    failure = None if done.returncode == 0 else (done.stderr.strip().splitlines() or ["no output"])[-1]
    return report, failure


def median(values):
    ordered = sorted(values)
    return ordered[(len(ordered) - 1) // 2] if ordered else None


def figures(long_run, drawn, minutes):
    """Rows of (what, measured, limit, met) for one world; the same rows in the same order for every
    world, so that the worlds share one table."""
    rows = []

    def row(what, measured, limit, met):
        rows.append((what, measured, limit, met))

    # The main thread's processor time: a busy machine stretches the wall time of a frame, not its work.
    logic = long_run.get("logicCpuMicros", {})
    wall = long_run.get("logicMicros", {})
    for name, key, limit in (("median", "p50", LOGIC_P50_MICROS), ("99th percentile", "p99", LOGIC_P99_MICROS)):
        row(f"logic a frame, {name} (us cpu / wall)", f"{logic.get(key)} / {wall.get(key)}", f"< {limit}",
            logic.get(key) is not None and logic[key] < limit)
    played = long_run.get("minutes", [])
    if len(played) >= minutes:
        first, late = played[0], played[minutes - 1]
        # Each world costs its own: two minutes of different worlds say nothing of drift.
        same_world = first.get("world") == late.get("world")
        row(f"world of minute 1 / minute {minutes}", f"{first.get('world')} / {late.get('world')}", "the same",
            same_world)
        ratio = late["logicMicros"] / first["logicMicros"] if first["logicMicros"] > 0 else None
        growth = late["residentMiB"] - first["residentMiB"]
        row(f"median logic, minute {minutes} / minute 1",
            f"{late['logicMicros']:.1f} / {first['logicMicros']:.1f} us = {ratio:.2f}" if ratio else None,
            f"<= {LATE_MINUTE_RATIO}", ratio is not None and ratio <= LATE_MINUTE_RATIO)
        row(f"memory grown, minute 1 to {minutes} (MiB)", f"{growth:.1f}", f"< {LATE_MINUTE_GROWTH_MIB}",
            growth < LATE_MINUTE_GROWTH_MIB)
    else:
        for what, limit in ((f"world of minute 1 / minute {minutes}", "the same"),
                            (f"median logic, minute {minutes} / minute 1", f"<= {LATE_MINUTE_RATIO}"),
                            (f"memory grown, minute 1 to {minutes} (MiB)", f"< {LATE_MINUTE_GROWTH_MIB}")):
            row(what, f"only {len(played)} minutes played", limit, False)
    allocations = long_run.get("allocations", {}).get("p50")
    row("heap allocations, median frame", allocations, f"= {MEDIAN_ALLOCATIONS}",
        allocations == MEDIAN_ALLOCATIONS)
    # Reported only: in a drawn frame the GL driver makes blocks of its own, which the game cannot avoid.
    drawn_allocations = drawn.get("allocations", {}).get("p50")
    row("heap allocations, median drawn frame", drawn_allocations, "", True)
    draw_calls = drawn.get("drawCalls", {})
    row("draw calls, most in a frame of a run", draw_calls.get("runMax"), f"<= {RUN_DRAW_CALLS}",
        draw_calls.get("runMax") is not None and draw_calls["runMax"] <= RUN_DRAW_CALLS)
    row("draw calls, most in any frame (menus too)", draw_calls.get("max"), "", True)
    peak = long_run.get("peakRssMiB")
    row("peak memory without drawing (MiB)", peak, f"< {PEAK_MIB:.0f}", peak is not None and peak < PEAK_MIB)
    # Work is the processor time that the player waits for; the clock is stepped, so no scripted
    # animation counts. The wall time shows what a busy machine made of it.
    startup = long_run.get("startupMicros")
    row("start-up work, launch to menu (ms cpu / wall)",
        f"{startup['cpu'] / 1000:.0f} / {startup['wall'] / 1000:.0f}" if startup else None,
        f"< {STARTUP_MICROS // 1000}", startup is not None and startup["cpu"] < STARTUP_MICROS)
    again = long_run.get("playAgainMicros", [])
    again_cpu = median([work["cpu"] for work in again])
    again_wall = median([work["wall"] for work in again])
    row("play again, median (ms cpu / wall)",
        f"{again_cpu / 1000:.1f} / {again_wall / 1000:.1f}" if again else None, f"< {PLAY_AGAIN_MICROS // 1000}",
        again_cpu is not None and again_cpu < PLAY_AGAIN_MICROS)
    return rows


def measure(program, assets, where, minutes):
    """One world or theme: the long run, then the drawn run, and the reasons either failed."""
    long_run, failure = sim(program, assets, where, minutes * FRAMES_PER_MINUTE)
    with tempfile.TemporaryDirectory() as pictures:
        drawn, drawn_failure = sim(program, assets, where, DRAWN_FRAMES, "--shots", pictures, "--every", str(NEVER))
    rows = figures(long_run, drawn, minutes)
    rows.append(("both runs ended well", "; ".join(
        f"the {run} failed: {reason}" for run, reason in (("long run", failure), ("drawn run", drawn_failure))
        if reason) or "yes", "", not failure and not drawn_failure))
    return rows


def cell(measured, met):
    return str(measured) if met else f"**{measured} MISSED**"


def table(title, columns):
    """A Markdown table: a row a figure, a column a world (name, rows)."""
    if not columns:
        return []
    lines = [f"\n{title}\n", "| Figure | Limit | " + " | ".join(name for name, _ in columns) + " |",
             "|---|---|" + "---|" * len(columns)]
    for index, (what, _, limit, _) in enumerate(columns[0][1]):
        cells = [cell(rows[index][1], rows[index][3]) for _, rows in columns]
        lines.append(f"| {what} | {limit} | " + " | ".join(cells) + " |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build/release", help="build folder holding bin/ and assets/")
    parser.add_argument("--minutes", type=int, default=30, help="simulated minutes of the long run")
    # With neither option, every offered world and every theme that no offered world wears; with
    # either, only what is named.
    parser.add_argument("--world", action="append", help="a world to measure (default: every offered one)")
    parser.add_argument("--theme", action="append",
                        help="a registered theme to bring into every run and measure (default: every one "
                             "that no offered world wears)")
    # The processor times of a frame, of the start-up and of play again stretch on a busy machine:
    # take those at a lower count when the other figures were taken side by side.
    parser.add_argument("--jobs", type=int, default=1, help="worlds and themes measured at once")
    arguments = parser.parse_args()
    program = os.path.join(arguments.build, "bin", "kz2-sim")
    assets = os.path.join(arguments.build, "assets")

    def listed(*option):
        return subprocess.run([program, "--assets", assets, *option], capture_output=True, text=True,
                              check=True).stdout.split()

    chosen = arguments.world or arguments.theme
    worlds = arguments.world or ([] if chosen else listed("--list-worlds"))
    themes = arguments.theme or ([] if chosen else listed("--list-themes", "--unoffered"))
    places = [(world, ("--character", world)) for world in worlds]
    places += [(theme, ("--theme", theme)) for theme in themes]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
        measured = list(pool.map(lambda place: measure(program, assets, place[1], arguments.minutes), places))
    columns = list(zip((name for name, _ in places), measured))
    print(f"game bench: {arguments.minutes} simulated minutes a world, seed {SEED}, {arguments.jobs} at once, "
          f"load average {os.getloadavg()[0]:.0f} at the end")
    print("\n".join(table("The offered worlds (--character)", columns[:len(worlds)])))
    print("\n".join(table("The themes that no offered world wears (--theme)", columns[len(worlds):])))
    missed = [f"{name}: {what}: {measured}" for name, rows in columns for what, measured, _, met in rows if not met]
    if missed:
        print(f"\ngame bench: {len(missed)} limits missed:\n  " + "\n  ".join(missed), file=sys.stderr)
        return 1
    print("\ngame bench: every limit met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
