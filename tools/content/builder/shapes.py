"""Physics shapes: terse bodies compiled into the shape property lists that the game loads at start.

    category hero 0x1                                the one table of collision categories
    shapes duzud-tiles-physics ptm=32                -> res/duzud-tiles-physics.plist
      body static-platform art=original/platforms/static-platform.png category=platform mask=hero
        box 120,8 at=0,14 category=platformTop mask=heroFeet
        poly -58,-16 58,-16 58,10 -58,10
        circle 10 at=0,30 sensor=1 id=2

Points are in points, y up, from the body's origin, which sits at the anchor (a fraction of the art).
`alias=NAME` gives the shape a second C++ name, for code that knows it by a name of its own.
Options on a body are the defaults of its fixtures. A mask is category names joined by '+', `all`,
`all-NAME-NAME` or `none`.
"""

import math
import re

from . import plist
from .jobs import Step, write_text
from .source import SourceError

MAX_POLYGON_POINTS = 8  # Box2D's limit; more aborts the game
MIN_POLYGON_AREA = 0.5  # square points; thinner polygons are degenerate to Box2D at 32 points a metre
DEFAULT_PTM = 32.0  # points a metre
FIXTURE_OPTIONS = {"category", "mask", "group", "friction", "restitution", "density", "sensor", "id"}
BODY_OPTIONS = FIXTURE_OPTIONS - {"id"} | {"alias", "anchor", "art", "kind"}
FLAG_BIT = 0x1000  # a fixture flag of the game, never a category
_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
_IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def name_hash(text):
    """The game's name hash of a shape name: h = c + 65599 h over the bytes from last to first."""
    value = 0
    for byte in reversed(text.encode("utf-8")):
        signed = byte - 256 if byte >= 128 else byte
        value = (signed + 65599 * value) % 2**32
    return value


def polygon_area(points):
    """Signed area (counter-clockwise positive, y up)."""
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1])) / 2


def is_convex(points):
    sign = 0
    count = len(points)
    for i in range(count):
        a, b, c = points[i], points[(i + 1) % count], points[(i + 2) % count]
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if abs(cross) < 1e-9:
            continue
        if sign and (cross > 0) != (sign > 0):
            return False
        sign = cross
    return True


def box_points(w, h, at=(0, 0), angle=0):
    cos, sin = math.cos(math.radians(-angle)), math.sin(math.radians(-angle))
    corners = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    return [(at[0] + x * cos - y * sin, at[1] + x * sin + y * cos) for x, y in corners]


class Categories:
    def __init__(self):
        self.bits = {}
        self.where = {}

    def add(self, line):
        line.check_options(set())
        name = line.word(0, "a category name")
        text = line.word(1, "its bit, such as 0x4")
        try:
            bit = int(text, 0)
        except ValueError:
            raise line.error(f"'{text}' is not a bit such as 0x4") from None
        if bit <= 0 or bit > 0x8000 or bit & (bit - 1):
            raise line.error(f"category {name}: {text} is not one bit of 16")
        if bit == FLAG_BIT:
            raise line.error("0x1000 is the pass-through fixture flag, not a category")
        if name in self.bits:
            raise line.error(f"category '{name}' is already defined at {self.where[name]}")
        other = next((n for n, b in self.bits.items() if b == bit), None)
        if other:
            raise line.error(f"bit {text} already belongs to '{other}'")
        self.bits[name] = bit
        self.where[name] = f"{line.path}:{line.number}"

    def mask(self, line, text):
        if text == "none":
            return 0
        if text == "all" or text.startswith("all-"):
            value = 0
            for bit in self.bits.values():
                value |= bit
            for name in text.split("-")[1:]:
                value &= ~self.bit(line, name)
            return value
        value = 0
        for name in text.split("+"):
            value |= self.bit(line, name)
        return value

    def bit(self, line, name):
        if name not in self.bits:
            raise line.error(f"'{name}' is not a collision category ({', '.join(sorted(self.bits))})")
        return self.bits[name]


def _fixture(line, defaults, categories):
    line.check_options(FIXTURE_OPTIONS | {"at", "angle"})
    o = {**defaults, **line.options}
    if "category" not in o or "mask" not in o:
        raise line.error("a fixture needs a category and a mask (on itself or on its body)")
    density = line.to_number(o.get("density", "1"), "density", 0)
    out = {
        "filter_categoryBits": categories.bit(line, o["category"]),
        "filter_maskBits": categories.mask(line, o["mask"]),
        "filter_groupIndex": int(line.to_number(o.get("group", "0"), "group", -32768, 32767)),
        "friction": line.to_number(o.get("friction", "0"), "friction", 0),
        "restitution": line.to_number(o.get("restitution", "0"), "restitution", 0),
        "density": density,
        "isSensor": 1 if o.get("sensor", "0") == "1" else 0,
    }
    if "id" in o:
        out["id"] = int(line.to_number(o["id"], "id", -2**31, 2**31 - 1))
    if line.head == "circle":
        radius = line.to_number(line.word(0, "a radius"), "radius", 0.01)
        at = line.numbers_option("at", 2, (0, 0))
        out["fixture_type"] = "CIRCLE"
        out["circle"] = {"radius": radius, "position": plist.point(*at)}
        return out, ("circle", radius, at)
    if line.head == "box":
        w, h = line.to_numbers(line.word(0, "a size W,H"), "size", 2)
        points = box_points(w, h, line.numbers_option("at", 2, (0, 0)), line.number_option("angle", 0))
    elif line.head == "poly":
        points = [line.to_numbers(word, "point", 2) for word in line.words]
    else:
        raise line.error(f"a body holds 'box', 'poly' and 'circle' lines, not '{line.head}'")
    _check_polygon(line, points)
    if polygon_area(points) < 0:
        points = points[::-1]
    out["fixture_type"] = "POLYGON"
    out["polygons"] = [[plist.point(round(x, 3), round(y, 3)) for x, y in points]]
    return out, ("polygon", points)


def _check_polygon(line, points):
    if len(points) < 3:
        raise line.error("a polygon needs at least 3 points")
    if len(points) > MAX_POLYGON_POINTS:
        raise line.error(f"a polygon has at most {MAX_POLYGON_POINTS} points; split this one")
    if abs(polygon_area(points)) < MIN_POLYGON_AREA:
        raise line.error("the polygon has no area (its points are in a line)")
    if not is_convex(points):
        raise line.error("the polygon is not convex; split it into convex pieces")


def compile_shapes(line, categories):
    """(file name, property list value, [(body name, art, anchor, drawn fixtures, line)])."""
    line.check_options({"ptm"})
    name = line.word(0, "a shape file name")
    ptm = line.number_option("ptm", DEFAULT_PTM, 1, 1000)
    bodies, drawn = {}, []
    line.check_heads(("body",))
    for body in line.children:
        body.check_options(BODY_OPTIONS)
        body_name = body.word(0, "a body name")
        if not _NAME.match(body_name):
            raise body.error(f"body name '{body_name}' may hold only letters, digits, '_', '-' and '.'")
        if body_name in bodies:
            raise body.error(f"body '{body_name}' is made twice in this file")
        if not body.children:
            raise body.error(f"body '{body_name}' has no fixture: the game would not know it")
        kind = body.option("kind", "dynamic")
        if kind not in ("dynamic", "kinematic", "static"):
            raise body.error("kind is dynamic, kinematic or static")
        defaults = {k: v for k, v in body.options.items() if k in FIXTURE_OPTIONS}
        fixtures, shapes = [], []
        for child in body.children:
            fixture, shape = _fixture(child, defaults, categories)
            if kind == "dynamic" and fixture["density"] <= 0 and not fixture["isSensor"]:
                raise child.error("a dynamic body's solid fixture needs a density above 0")
            fixtures.append(fixture)
            shapes.append((shape, fixture))
        anchor = body.numbers_option("anchor", 2, (0.5, 0.5))
        bodies[body_name] = {"anchorpoint": plist.point(*anchor), "fixtures": fixtures}
        drawn.append((body_name, body.option("art"), anchor, shapes, body))
    value = {"metadata": {"format": 1, "ptm_ratio": ptm}, "bodies": bodies}
    return name, value, drawn


def identifier(name):
    """The C++ name of a shape: `bluetoothmonster-collision` is `bluetoothmonsterCollision`."""
    parts = [p for p in re.split(r"[-_.]", name) if p]
    return parts[0] + "".join(p[:1].upper() + p[1:] for p in parts[1:])


def header_text(names):
    """The header that names every shape by the hash that the game keys it by; `names` maps each
    C++ name, aliases included, to its body's name."""
    lines = ["#pragma once", "", "// Made by the content builder from the shape files; do not edit.", "",
             "#include <cstdint>", "", "namespace kz2::shapes {", ""]
    for cpp in sorted(names):
        name = names[cpp]
        lines.append(f"inline constexpr std::uint32_t {cpp} = 0x{name_hash(name):08x}; // \"{name}\"")
    lines += ["", "} // namespace kz2::shapes", ""]
    return "\n".join(lines)


class Shapes:
    def __init__(self, context):
        self.c = context
        self.categories = Categories()
        self.files = []  # (name, line, drawn bodies)
        self.hashes = {}

    def plan(self, files, frames):
        lines = [line for path in files for line in self.c.parse(path)]
        for line in lines:
            if line.head == "category":
                try:
                    self.categories.add(line)
                except SourceError as error:
                    self.c.fail(error)
        steps = []
        made = {}
        for line in lines:
            if line.head == "category":
                continue
            if line.head != "shapes":
                self.c.fail(line.error(f"a shape file holds 'category' and 'shapes' lines, not '{line.head}'"))
                continue
            try:
                name, value, drawn = compile_shapes(line, self.categories)
                for body_name, art_frame, _anchor, _shapes, body in drawn:
                    if art_frame and art_frame not in frames:
                        raise body.error(f"no sheet makes the frame '{art_frame}'")
                    self._check_hash(body_name, body)
            except SourceError as error:
                self.c.fail(error)
                continue
            if name in made:
                self.c.fail(line.error(f"shape file '{name}' is already made at {made[name]}"))
                continue
            made[name] = f"{line.path}:{line.number}"
            self.files.append((name, line, drawn))
            output = f"res/{name}.plist"
            args = {"text": plist.dumps(value), "output": f"{self.c.out}/{output}"}
            steps.append(Step(f"shapes {name}", write_text, args, [output], where=(line.path, line.number)))
        return steps

    def header_step(self, path):
        """The shape-name header at `path` (outside the assets), once every shape file compiled."""
        names = {}
        for _name, _line, drawn in self.files:
            for body_name, _art, _anchor, _shapes, body in drawn:
                alias = body.option("alias")
                if alias is not None and not _IDENTIFIER.match(alias):
                    self.c.fail(body.error(f"alias '{alias}' is not a C++ name"))
                    return []
                for cpp in [identifier(body_name)] + ([alias] if alias else []):
                    other = names.get(cpp)
                    if other and other != body_name:
                        self.c.fail(body.error(f"body '{body_name}' and '{other}' make the same C++ name {cpp}"))
                        return []
                    names[cpp] = body_name
        if not names:
            return []
        return [Step("shape names", write_text, {"text": header_text(names), "output": path}, [path])]

    def _check_hash(self, body_name, line):
        value = name_hash(body_name)
        other = self.hashes.setdefault(value, (body_name, line))
        if other[1] is not line:
            # The game keys shapes by this hash: a second body would silently replace the first.
            same = "is also made" if other[0] == body_name else f"hashes like '{other[0]}'"
            raise line.error(f"body '{body_name}' {same} at {other[1].path}:{other[1].number}")
