"""Contact sheets: every frame of a sheet on paper, labelled, to look at (never shipped)."""

import os

from . import art
from .files import _find_font
from .jobs import Step, write_if_changed

PAPER = (251, 241, 221, 255)
INK = (51, 32, 63, 255)
CANVAS_LINE = (214, 196, 160, 255)
LABEL_POINTS = 11
CELL_MARGIN = 10  # pixels around each frame's canvas
LABEL_HEIGHT = 16
MAX_ROW_PIXELS = 1400


def _font():
    from PIL import ImageFont

    path = _find_font("DejaVuSans-Bold.ttf")
    return ImageFont.truetype(path, LABEL_POINTS) if path else ImageFont.load_default()


def grid(cells):
    """Places (w, h) cells in rows no wider than MAX_ROW_PIXELS; returns (width, height, [(x, y)])."""
    x = y = row_height = width = 0
    places = []
    for w, h in cells:
        if x and x + w > MAX_ROW_PIXELS:
            x, y, row_height = 0, y + row_height, 0
        places.append((x, y))
        x += w
        row_height = max(row_height, h)
        width = max(width, x)
    return max(width, 1), max(y + row_height, 1), places


def draw_sheet(args):
    """Step: one contact sheet of a sheet's frames, each on its untrimmed canvas."""
    from PIL import Image, ImageDraw

    font = _font()
    frames = args["frames"]
    labels = ["/".join(f["name"].rsplit("/", 2)[-2:]) for f in frames]
    cells = [(int(max(f["canvas"][0], font.getlength(label))) + 2 * CELL_MARGIN,
              f["canvas"][1] + 2 * CELL_MARGIN + LABEL_HEIGHT) for f, label in zip(frames, labels)]
    width, height, places = grid(cells)
    page = Image.new("RGBA", (width, height), PAPER)
    pen = ImageDraw.Draw(page)
    for frame, label, (x, y) in zip(frames, labels, places):
        w, h = frame["canvas"]
        left, top = x + CELL_MARGIN, y + CELL_MARGIN
        pen.rectangle([left - 1, top - 1, left + w, top + h], outline=CANVAS_LINE)
        image = art.straighten(Image.open(frame["cache"]).convert("RGBA"))
        page.alpha_composite(image, (left + frame["box"][0], top + frame["box"][1]))
        cx, cy = left + w // 2, top + h // 2
        pen.line([cx - 4, cy, cx + 4, cy], fill=INK)
        pen.line([cx, cy - 4, cx, cy + 4], fill=INK)
        pen.text((left, top + h + 3), label, fill=INK, font=font)
    write_if_changed(args["output"], art.png_bytes(page.convert("RGB")))
    return {}


def sheet_steps(context, sheet_plan, rendered):
    if not context.contact:
        return []
    steps = []
    for name, line, entries in sheet_plan.sheets:
        if not entries or any(step.key not in rendered for _, step in entries):
            continue
        frames = [{"name": f.name, "cache": s.args["cache"], "box": rendered[s.key]["box"], "canvas": f.size}
                  for f, s in entries]
        output = os.path.join(context.contact, "sheets", f"{name}.png")
        steps.append(Step(f"contact sheet {name}", draw_sheet, {"frames": frames, "output": output}, [output],
                          where=(line.path, line.number)))
    return steps
