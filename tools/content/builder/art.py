"""SVG drawings: a library of included files, frame documents with keyframed values, and rendering.

A drawing may hold placeholders `{{name:default}}`; a frame sets the names it animates (a wing angle,
an eyelid) and every other placeholder keeps its default, so one drawing serves a whole series.
"""

import io
import re
import struct
import zlib
import xml.parsers.expat
from dataclasses import dataclass

from .source import SourceError

PREMULTIPLIED = False  # PNGs hold straight alpha; the engine premultiplies as it loads them
MAX_CANVAS = 2048  # pixels a side; a larger frame is an authoring error
PLACEHOLDER = re.compile(r"\{\{([A-Za-z_][A-Za-z0-9_]*)(?::([^{}]*))?\}\}")
SAFE_VALUE = re.compile(r"^[-+#.,%A-Za-z0-9 ()]*$")  # a value may not open markup in the drawing

_SVG_OPEN = re.compile(r"<svg\b[^>]*>", re.S)
_PROLOGUE = re.compile(r"^\s*(<\?xml[^>]*\?>)?\s*(<!--.*?-->\s*)*", re.S)


@dataclass
class Drawing:
    """One included SVG file: its inner markup and the ids that it defines."""

    path: str
    inner: str
    ids: frozenset
    placeholders: frozenset


def load_drawing(path, display):
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise SourceError(display, 0, f"cannot read: {error.strerror}") from None
    ids = set()
    parser = xml.parsers.expat.ParserCreate()

    def start(_tag, attributes):
        if "id" in attributes:
            ids.add(attributes["id"])

    parser.StartElementHandler = start
    try:
        parser.Parse(data, True)
    except xml.parsers.expat.ExpatError as error:
        raise SourceError(display, error.lineno, f"malformed SVG: {xml.parsers.expat.ErrorString(error.code)}") from None
    text = data.decode("utf-8")
    text = _PROLOGUE.sub("", text, count=1)
    opening = _SVG_OPEN.match(text)
    end = text.rfind("</svg>")
    if not opening or end < 0:
        raise SourceError(display, 1, "the root element is not <svg>")
    inner = text[opening.end() : end]
    return Drawing(display, inner, frozenset(ids), frozenset(m.group(1) for m in PLACEHOLDER.finditer(inner)))


def fill_placeholders(text, values):
    """Replaces placeholders by the frame's values or their defaults; returns (text, missing names)."""
    missing = []

    def replace(match):
        name, default = match.group(1), match.group(2)
        if name in values:
            return values[name]
        if default is None:
            missing.append(name)
            return ""
        return default

    return PLACEHOLDER.sub(replace, text), missing


def frame_document(drawings, draw_id, size, scale, color=None, transform=None):
    """The SVG text of one frame: a canvas of `size` points centred on the drawing's origin."""
    w, h = size
    attributes = f' color="{color}"' if color else ""
    if transform:
        attributes += f' transform="{transform}"'
    defs = "".join(d.inner for d in drawings)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
        f' width="{w * scale:g}" height="{h * scale:g}" viewBox="{-w / 2:g} {-h / 2:g} {w:g} {h:g}">'
        f'<defs>{defs}</defs><use xlink:href="#{draw_id}"{attributes}/></svg>'
    )


def render(document, width, height):
    """Renders SVG text into a premultiplied RGBA PIL image of width x height pixels."""
    import cairo
    import gi

    gi.require_version("Rsvg", "2.0")
    from gi.repository import GLib, Rsvg
    from PIL import Image

    try:
        handle = Rsvg.Handle.new_from_data(document.encode("utf-8"))
    except GLib.Error as error:
        raise ValueError(f"the drawing does not parse: {error.message}") from None
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    context = cairo.Context(surface)
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0, 0, width, height
    try:
        handle.render_document(context, viewport)
    except GLib.Error as error:
        raise ValueError(f"the drawing does not render: {error.message}") from None
    surface.flush()
    # Cairo keeps premultiplied native-endian ARGB words: B, G, R, A in memory on little-endian.
    return Image.frombuffer("RGBA", (width, height), bytes(surface.get_data()), "raw", "BGRA", surface.get_stride(), 1)


def straighten(image):
    """Premultiplied RGBA to straight RGBA (for contact sheets and straight-alpha output)."""
    from PIL import Image

    return Image.frombytes("RGBa", image.size, image.tobytes()).convert("RGBA")


# PNG colour types and bytes a pixel of the modes that the game's pictures come in.
_PNG_MODES = {"RGBA": (6, 4), "RGB": (2, 3), "LA": (4, 2), "L": (0, 1)}
_PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_NO_FILTER = b"\0"


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(image, level=6):
    """The image as a PNG whose rows carry no filter. A sheet's drawn art is flat colour between
    empty space, which compresses at least as well unfiltered, and the game decodes unfiltered rows
    in about half the time that the adaptive filters (mostly Paeth) take: the sheets are most of its
    start-up."""
    if image.mode not in _PNG_MODES:
        out = io.BytesIO()
        image.save(out, "PNG", compress_level=level)
        return out.getvalue()
    colour_type, pixel_bytes = _PNG_MODES[image.mode]
    width, height = image.size
    stride = width * pixel_bytes
    pixels = image.tobytes()
    rows = b"".join(_NO_FILTER + pixels[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (_PNG_SIGNATURE + _png_chunk(b"IHDR", header) + _png_chunk(b"IDAT", zlib.compress(rows, level))
            + _png_chunk(b"IEND", b""))
