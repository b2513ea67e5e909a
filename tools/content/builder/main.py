"""The builder's command line: plans every step from the sources, runs them in stages, reports."""

import argparse
import os
import sys
import time

from . import contact as contact_sheets
from . import data, files, levels, scenes, shapes, sheets, sounds
from .jobs import Runner
from .source import SourceError, parse_file

KINDS = {".sheet": "sheets", ".sound": "sounds", ".scene": "scenes", ".shape": "shapes", ".files": "files",
         ".data": "data", ".levels": "levels"}


class Context:
    """What every stage shares: the folders, the runner and the parsed sources."""

    def __init__(self, content, out, cache, contact, jobs, header=None):
        self.content = os.path.abspath(content)
        self.root = os.path.dirname(self.content)
        self.out = os.path.abspath(out)
        self.cache = os.path.abspath(cache)
        self.contact = os.path.abspath(contact) if contact else None
        self.header = os.path.abspath(header) if header else None
        self.runner = Runner(self.out, os.path.join(self.cache, "state.json"), jobs)
        self._parsed = {}

    def display(self, path):
        return os.path.relpath(path, self.root)

    def parse(self, display):
        if display not in self._parsed:
            try:
                self._parsed[display] = parse_file(os.path.join(self.root, display), display)
            except SourceError as error:
                self.fail(error)
                self._parsed[display] = []
        return self._parsed[display]

    def fail(self, error):
        self.runner.fail(str(error))

    def sources(self):
        found = {kind: [] for kind in KINDS.values()}
        for folder, dirs, names in os.walk(self.content):
            dirs.sort()
            for name in sorted(names):
                kind = KINDS.get(os.path.splitext(name)[1])
                if kind:
                    found[kind].append(self.display(os.path.join(folder, name)))
        return found


def build(content, out, cache, contact=None, jobs=None, header=None):
    """Builds every asset; returns (errors, runner) so that callers and tests can look."""
    context = Context(content, out, cache, contact, jobs, header)
    found = context.sources()
    runner = context.runner
    sheet_plan, sound_plan, file_plan = sheets.Sheets(context), sounds.Sounds(context), files.Files(context)
    scene_plan, shape_plan = scenes.Scenes(context), shapes.Shapes(context)

    first = sheet_plan.plan(found["sheets"]) + sound_plan.plan(found["sounds"]) + file_plan.plan(found["files"])
    frames = {name: entry[0] for name, entry in sheet_plan.frames.items()}
    first += scene_plan.plan(found["scenes"], frames) + shape_plan.plan(found["shapes"], frames)
    if context.header:
        first += shape_plan.header_step(context.header)
    first += data.Data(context).plan(found["data"], file_plan.outputs)
    first += levels.Levels(context).plan(found["levels"])
    done = runner.run(first)
    sound_plan.check_unique(done)

    # Packing and contact sheets read the rendered frames, so they wait for the first stage.
    second = sheet_plan.pack_steps(done) + contact_sheets.sheet_steps(context, sheet_plan, done)
    second += contact_sheets.scene_steps(context, sheet_plan, scene_plan, done)
    second += contact_sheets.shape_steps(context, sheet_plan, shape_plan, done)
    runner.run(second)

    keys = [s.key for s in first + second]
    runner.finish(keys)
    return runner.errors, runner


def write_shape_header(content, out, cache, header):
    """Writes the shape-name header alone, from the planned shapes, and returns the errors: the code
    that includes it need not wait for the art to be drawn. An unchanged header keeps its time."""
    context = Context(content, out, cache, None, 1, header)
    found = context.sources()
    sheet_plan, shape_plan = sheets.Sheets(context), shapes.Shapes(context)
    sheet_plan.plan(found["sheets"])
    frames = {name: entry[0] for name, entry in sheet_plan.frames.items()}
    shape_plan.plan(found["shapes"], frames)
    for step in shape_plan.header_step(header) if not context.runner.errors else []:
        step.run(step.args)
    return context.runner.errors


def main(argv=None):
    parser = argparse.ArgumentParser(prog="kz2-content", description="Builds the game's assets from content/.")
    parser.add_argument("--content", required=True, help="the folder of text sources")
    parser.add_argument("--out", required=True, help="the assets folder to write")
    parser.add_argument("--cache", help="where to keep the build state (default: OUT/../content-cache)")
    parser.add_argument("--contact", help="where to draw contact sheets (default: none)")
    parser.add_argument("--jobs", type=int, help="parallel steps (default: one a core)")
    parser.add_argument("--shape-header", help="where to write the header that names every physics shape")
    parser.add_argument("--only-shape-header", action="store_true", help="write the header alone, no assets")
    options = parser.parse_args(argv)
    cache = options.cache or os.path.join(os.path.dirname(os.path.abspath(options.out)), "content-cache")
    if options.only_shape_header:
        errors = write_shape_header(options.content, options.out, cache, options.shape_header)
        for error in errors:
            print(f"error: {error}", file=sys.stderr)
        return 1 if errors else 0
    start = time.monotonic()
    errors, runner = build(options.content, options.out, cache, options.contact, options.jobs,
                           options.shape_header)
    for error in errors:
        print(f"error: {error}", file=sys.stderr)
    seconds = time.monotonic() - start
    print(f"content: {runner.ran} built, {runner.skipped} up to date, {len(errors)} errors, {seconds:.2f} s")
    return 1 if errors else 0
