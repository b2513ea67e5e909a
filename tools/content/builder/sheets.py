"""Sprite sheets: frames drawn from SVG, trimmed, packed into one PNG with one property list.

    sheet original-monsters                  -> res/original-monsters.png and .plist
      include ../shared/eye.svg moth.svg     drawings whose ids frames may draw
      frame original/moth/body.png size=96,80 draw=moth-body color=#6c45c4
      series original/moth/fly-{n}.png count=8 size=150,110 draw=moth
        key 0 wing=0
        key 4 wing=-28 ease=smooth
      texture res/paper.png size=256,256 draw=paper     a repeating texture: stands alone, untrimmed
      take ../shared/dressed.frames theme=moth dress=mo     frame lines that many sheets share
        set moth/monsters/bat draw=mo-bat        this sheet's own options for the frames named so

Options of a frame that are not its own set the drawing's placeholders of that name. A taken file holds
only frame and series lines; its `{{name}}` and `{{name:default}}` are filled from the take line's options.
"""

import hashlib
import json
import os
import re
from dataclasses import dataclass

from . import art, pack, plist
from .jobs import Step, write_if_changed
from .source import SourceError, parse_text

FRAME_OPTIONS = {"size", "draw", "color", "transform", "count", "start"}
SHEET_HEADS = ("include", "frame", "series", "texture", "take")
TAKE_VALUE = re.compile(r"^[A-Za-z0-9_.-]+$")  # a taken value is a name, so it cannot add words or lines


@dataclass
class Frame:
    name: str
    size: tuple  # canvas in points (= pixels)
    draw: str
    color: str
    transform: str
    values: dict
    line: object  # the source line that made it


def _is_power_of_two(n):
    return n >= 1 and n & (n - 1) == 0


def _canvas(line):
    size = line.numbers_option("size", 2)
    if size is None:
        raise line.error(f"'{line.head}' needs size=W,H")
    w, h = size
    if w != int(w) or h != int(h) or not (1 <= w <= art.MAX_CANVAS and 1 <= h <= art.MAX_CANVAS):
        raise line.error(f"size {w:g},{h:g} must be whole points from 1 to {art.MAX_CANVAS}")
    return int(w), int(h)


def _values(line, keys):
    values = {}
    for key, value in line.options.items():
        if key in keys:
            continue
        if not art.SAFE_VALUE.match(value):
            raise line.error(f"value of '{key}' may hold only letters, digits, signs, commas and brackets")
        values[key] = value
    return values


def _ease(line, t):
    kind = line.option("ease", "linear")
    if kind == "linear":
        return t
    if kind == "smooth":
        return t * t * (3 - 2 * t)
    if kind == "step":
        return 0.0
    raise line.error(f"ease '{kind}' is not linear, smooth or step")


def _interpolate(keys, index):
    """Values at one frame of a series from its keys [(frame, line, values)], held past the ends."""
    names = sorted({n for _, _, values in keys for n in values})
    out = {}
    for name in names:
        keyed = [(f, line, values[name]) for f, line, values in keys if name in values]
        before = [k for k in keyed if k[0] <= index]
        after = [k for k in keyed if k[0] > index]
        if not before:
            out[name] = after[0][2]
            continue
        f0, _, v0 = before[-1]
        if not after:
            out[name] = v0
            continue
        f1, line1, v1 = after[0]
        t = _ease(line1, (index - f0) / (f1 - f0))
        try:
            a, b = float(v0), float(v1)
        except ValueError:
            out[name] = v0 if t < 1 else v1
            continue
        out[name] = plist.number_text(round(a + (b - a) * t, 4))
    return out


def _series(line):
    count = line.number_option("count", None, 1, 1000)
    if count is None or count != int(count):
        raise line.error("a series needs a whole count=N")
    count = int(count)
    start = int(line.number_option("start", 1, 0, 100000))
    template = line.word(0, "a frame name with {n} in it")
    if "{n" not in template:
        raise line.error("a series name needs {n} (or {n:02d}) where the frame number goes")
    line.check_heads(("key",))
    keys = []
    for key in line.children:
        at = key.to_number(key.word(0, "the frame index of the key"), "key frame", 0, count)
        key.check_options(set(key.options))
        keys.append((at, key, _values(key, {"ease"})))
    keys.sort(key=lambda k: k[0])
    base = _values(line, FRAME_OPTIONS)
    frames = []
    for index in range(count):
        try:
            name = template.format(n=start + index)
        except (ValueError, KeyError, IndexError) as error:
            raise line.error(f"bad frame name template: {error}") from None
        values = {**base, **_interpolate(keys, index)}
        frames.append(_frame(line, name, values))
    return frames


def _frame(line, name, values):
    draw = line.option("draw")
    if not draw:
        raise line.error(f"'{line.head}' needs draw=ID")
    for key in ("color", "transform"):
        value = line.option(key)
        if value and not art.SAFE_VALUE.match(value):
            raise line.error(f"value of '{key}' may hold only letters, digits, signs, commas and brackets")
    return Frame(name, _canvas(line), draw, line.option("color", ""), line.option("transform", ""), values, line)


def _read_taken(line, root):
    """The taken file's lines with the take line's values filled in, and where it lies."""
    word = line.word(0, "a file of frame lines to take")
    display = os.path.normpath(os.path.join(os.path.dirname(line.path), word))
    try:
        with open(os.path.join(root, display), encoding="utf-8") as file:
            text = file.read()
    except (OSError, UnicodeDecodeError):
        raise line.error(f"no frame lines {word} ({display}) to take") from None
    for key, value in line.options.items():
        if not TAKE_VALUE.match(value):
            raise line.error(f"value of '{key}' may hold only letters, digits, '_', '.' and '-'")
    used = {match.group(1) for match in art.PLACEHOLDER.finditer(text)}
    unused = sorted(set(line.options) - used)
    if unused:
        raise line.error(f"{display} has no placeholder '{unused[0]}'")
    text, missing = art.fill_placeholders(text, line.options)
    if missing:
        raise line.error(f"{display} needs a value for '{missing[0]}'")
    return parse_text(display, text), display


def _names_folder_or_frame(name, prefix):
    return name.startswith(prefix) and name[len(prefix) : len(prefix) + 1] in ("/", ".")


def _taken_lines(line, root):
    """Frame and series lines of a take, each with the options that the take's `set` lines give it."""
    taken, display = _read_taken(line, root)
    line.check_heads(("set",))
    # Several sheets take one file, so its errors also say which sheet took it.
    pending = list(taken)
    while pending:
        child = pending.pop()
        child.taken_by = f"{line.path}:{line.number}"
        pending.extend(child.children)
    for child in taken:
        if child.head not in ("frame", "series"):
            raise child.error(f"a taken file holds frame and series lines, not '{child.head}'")
    for rule in line.children:
        prefix = rule.word(0, "the frame or folder name that it sets options of")
        matched = [t for t in taken if _names_folder_or_frame(t.word(0, "a frame name"), prefix)]
        if not matched:
            raise rule.error(f"no frame of {display} is named {prefix} or lies in it")
        for target in matched:
            target.options.update(rule.options)
    return taken


def _sheet_frames(child):
    if child.head == "frame":
        child.check_options(set(child.options))
        return [_frame(child, child.word(0, "a frame name"), _values(child, FRAME_OPTIONS))]
    return _series(child)


def parse_sheet(line, root):
    """A sheet's drawings, frames and textures from its source line."""
    name = line.word(0, "a sheet name")
    line.check_options(set())
    line.check_heads(SHEET_HEADS)
    drawings, frames, textures = [], [], []
    for child in line.children:
        if child.head == "include":
            for word in child.words:
                display = os.path.normpath(os.path.join(os.path.dirname(child.path), word))
                if not os.path.isfile(os.path.join(root, display)):
                    raise child.error(f"no drawing {word} ({display}) to include")
                drawings.append((os.path.join(root, display), display))
        elif child.head in ("frame", "series"):
            frames.extend(_sheet_frames(child))
        elif child.head == "take":
            for taken in _taken_lines(child, root):
                frames.extend(_sheet_frames(taken))
        else:
            texture = _frame(child, child.word(0, "a texture path"), _values(child, FRAME_OPTIONS))
            if not all(_is_power_of_two(n) for n in texture.size):
                raise child.error("a repeating texture needs power-of-two sides")
            textures.append(texture)
    seen = {}
    for frame in frames:
        if frame.name in seen:
            raise frame.line.error(f"frame '{frame.name}' is already made on line {seen[frame.name]}")
        seen[frame.name] = frame.line.number
    return name, drawings, frames, textures


def check_frame(frame, library):
    """Errors that the drawings show: an unknown id, a value that no placeholder takes."""
    if not any(frame.draw in d.ids for d in library):
        raise frame.line.error(f"no included drawing has the id '{frame.draw}'")
    known = set().union(*(d.placeholders for d in library)) if library else set()
    for key in frame.values:
        if key not in known:
            raise frame.line.error(f"'{key}' is neither an option nor a placeholder of the included drawings")


def render_frame(args):
    """Step: renders one frame into the render cache and answers its trimmed box."""
    library = [art.load_drawing(path, display) for path, display in args["drawings"]]
    w, h = args["size"]
    document = art.frame_document(library, args["draw"], (w, h), 1, args["color"], args["transform"])
    document, missing = art.fill_placeholders(document, args["values"])
    if missing:
        raise SourceError(args["file"], args["line"], f"placeholder '{missing[0]}' has no value and no default")
    try:
        image = art.render(document, w, h)
    except ValueError as error:
        raise SourceError(args["file"], args["line"], str(error)) from None
    box = image.getchannel("A").getbbox()
    if box is None:
        raise SourceError(args["file"], args["line"], f"frame '{args['name']}' draws nothing")
    write_if_changed(args["cache"], art.png_bytes(image.crop(box), 1))
    if args.get("output"):
        final = image if art.PREMULTIPLIED else art.straighten(image)
        write_if_changed(args["output"], art.png_bytes(final))
    return {"box": list(box)}


def frame_record(box, size):
    """A packed frame's trimmed size and its offset from the canvas centre (y up), in pixels."""
    left, top, right, bottom = box
    w, h = size
    return {
        "size": (right - left, bottom - top),
        "offset": ((left + right) / 2 - w / 2, h / 2 - (top + bottom) / 2),
    }


def pack_sheet(args):
    """Step: packs a sheet's rendered frames into its PNG and property list."""
    from PIL import Image

    # Frames that draw the same pixels share one place in the sheet.
    unique = sorted({frame["cache"] for frame in args["frames"]})
    images = {}
    for path in unique:
        images[path] = Image.open(path)
        images[path].load()
    try:
        width, height, positions = pack.pack([images[path].size for path in unique])
    except pack.PackError as error:
        raise SourceError(args["file"], args["line"], str(error)) from None
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    places = dict(zip(unique, positions))
    for path in unique:
        sheet.paste(images[path], places[path])
    frames = {}
    for frame in args["frames"]:
        x, y = places[frame["cache"]]
        record = frame_record(frame["box"], frame["canvas"])
        frames[frame["name"]] = {
            "x": x,
            "y": y,
            "width": record["size"][0],
            "height": record["size"][1],
            "rotated": False,
            "offsetX": float(record["offset"][0]),
            "offsetY": float(record["offset"][1]),
            "sourceWidth": frame["canvas"][0],
            "sourceHeight": frame["canvas"][1],
        }
    if not art.PREMULTIPLIED:
        sheet = art.straighten(sheet)
    listing = {"texture": os.path.basename(args["png"]), "textureWidth": width, "textureHeight": height,
               "frames": frames}
    write_if_changed(args["png"], art.png_bytes(sheet))
    write_if_changed(args["plist"], plist.dumps(listing).encode())
    return {"size": [width, height], "frames": len(frames)}


class Sheets:
    """Plans the steps of every sheet source."""

    def __init__(self, context):
        self.c = context
        self.frames = {}  # frame name -> (sheet plist path in assets, Frame, render cache path, size)
        self.sheets = []  # (name, line, frames)

    def plan(self, files):
        libraries = {}
        renders, textures = [], []
        for path in files:
            for line in self.c.parse(path):
                if line.head != "sheet":
                    self.c.fail(line.error(f"a sheet file holds 'sheet' lines, not '{line.head}'"))
                    continue
                try:
                    name, drawings, frames, sheet_textures = parse_sheet(line, self.c.root)
                    library = []
                    for drawing_path, display in drawings:
                        if drawing_path not in libraries:
                            libraries[drawing_path] = art.load_drawing(drawing_path, display)
                        library.append(libraries[drawing_path])
                    for frame in frames + sheet_textures:
                        check_frame(frame, library)
                except SourceError as error:
                    self.c.fail(error)
                    continue
                entries = []
                for frame in frames:
                    step = self._render_step(frame, drawings, None)
                    renders.append(step)
                    entries.append((frame, step))
                    if frame.name in self.frames:
                        self.c.fail(frame.line.error(f"frame '{frame.name}' is already made by another sheet"))
                    self.frames[frame.name] = (f"res/{name}.plist", frame, step.args["cache"])
                for texture in sheet_textures:
                    textures.append(self._render_step(texture, drawings, texture.name))
                self.sheets.append((name, line, entries))
        return renders + textures

    def _render_step(self, frame, drawings, output):
        args = {
            "drawings": drawings,
            "draw": frame.draw,
            "size": frame.size,
            "color": frame.color,
            "transform": frame.transform,
            "values": frame.values,
            "name": frame.name,
            "file": frame.line.path,
            "line": frame.line.number,
        }
        sha = hashlib.sha256(json.dumps([self.c.runner.builder, args], sort_keys=True).encode())
        for path, _ in drawings:
            sha.update(self.c.runner.hashes.digest(path).encode())
        digest = sha.hexdigest()[:32]
        args["cache"] = os.path.join(self.c.cache, "frames", digest + ".png")
        outputs = [args["cache"]]
        if output:
            args["output"] = os.path.join(self.c.out, output)
            outputs.append(output)
        key = f"texture {output}" if output else f"frame {frame.name}"
        return Step(key, render_frame, args, outputs, [p for p, _ in drawings], "", (frame.line.path, frame.line.number))

    def pack_steps(self, rendered):
        steps = []
        for name, line, entries in self.sheets:
            if not entries or any(step.key not in rendered for _, step in entries):
                continue
            frames = [
                {"name": f.name, "cache": s.args["cache"], "box": rendered[s.key]["box"], "canvas": f.size}
                for f, s in entries
            ]
            args = {
                "frames": frames,
                "png": os.path.join(self.c.out, f"res/{name}.png"),
                "plist": os.path.join(self.c.out, f"res/{name}.plist"),
                "file": line.path,
                "line": line.number,
            }
            steps.append(Step(f"sheet {name}", pack_sheet, args, [f"res/{name}.png", f"res/{name}.plist"],
                              where=(line.path, line.number)))
        return steps
