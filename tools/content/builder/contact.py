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
MIDDLE_MARK = 4  # pixels from a frame's middle to the ends of the cross that marks it
LABEL_GAP = 3  # pixels between a canvas and its label
LEAST_SCENE_SIDE = 60  # pixels; a scene of no size still gets a cell that shows its name
SENSOR_FILL_ALPHA = 40  # a sensor shows fainter than a solid shape
SOLID_FILL_ALPHA = 90
ORIGIN_MARK = 5  # pixels from a body's origin to the ends of its cross
SHAPE_LABEL_GAP = 6  # pixels between a body's shapes and its name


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
        pen.line([cx - MIDDLE_MARK, cy, cx + MIDDLE_MARK, cy], fill=INK)
        pen.line([cx, cy - MIDDLE_MARK, cx, cy + MIDDLE_MARK], fill=INK)
        pen.text((left, top + h + LABEL_GAP), label, fill=INK, font=font)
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


def _surface(path):
    """A cairo surface of a cached frame (the cache holds premultiplied pixels, as cairo wants)."""
    import cairo
    from PIL import Image

    image = Image.open(path).convert("RGBA")
    data = bytearray(image.tobytes("raw", "BGRA"))
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, image.size[0])
    if stride != image.size[0] * 4:
        raise ValueError("unexpected stride")
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, image.size[0], image.size[1], stride)


def draw_scene(args):
    """Step: a scene posed at a few frames of each clip, side by side."""
    import cairo
    from PIL import Image, ImageDraw

    from .posing import Painter, pose, sample_frames

    frames = {name: (_surface(info["cache"]), info["box"], info["canvas"]) for name, info in args["frames"].items()}
    scene = args["scene"]
    painter = Painter(frames, args["nested"])
    w, h = scene["root"].get("size", [0, 0])
    w, h = int(max(w, LEAST_SCENE_SIDE)), int(max(h, LEAST_SCENE_SIDE))
    samples = sample_frames(scene)
    cell_w, cell_h = w + 2 * CELL_MARGIN, h + 2 * CELL_MARGIN + LABEL_HEIGHT
    width, height, places = grid([(cell_w, cell_h)] * len(samples))
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    context = cairo.Context(surface)
    context.set_source_rgb(*(c / 255 for c in PAPER[:3]))
    context.paint()
    for (label, frame), (x, y) in zip(samples, places):
        context.save()
        context.set_source_rgb(*(c / 255 for c in CANVAS_LINE[:3]))
        context.rectangle(x + CELL_MARGIN - 0.5, y + CELL_MARGIN - 0.5, w + 1, h + 1)
        context.set_line_width(1)
        context.stroke()
        # The game's y runs up: flip the cell so that the root's lower-left corner is at its bottom.
        context.translate(x + CELL_MARGIN, y + CELL_MARGIN + h)
        context.scale(1, -1)
        root = dict(scene["root"])
        root.pop("position", None)  # the root is placed by whoever uses the scene
        root["anchor"] = [0, 0]
        painter.paint(context, root, pose(scene, frame))
        context.restore()
    surface.flush()
    page = art.straighten(Image.frombuffer("RGBA", (width, height), bytes(surface.get_data()), "raw", "BGRA",
                                           surface.get_stride(), 1))
    pen = ImageDraw.Draw(page)
    font = _font()
    for (label, _frame), (x, y) in zip(samples, places):
        pen.text((x + CELL_MARGIN, y + CELL_MARGIN + h + LABEL_GAP), label, fill=INK, font=font)
    write_if_changed(args["output"], art.png_bytes(page.convert("RGB")))
    return {}


def _scene_frames(scene, nested, names):
    """Every frame name that a scene (and the scenes it holds) shows."""
    found = set()

    def walk(node):
        if "frame" in node:
            found.add(node["frame"])
        if node.get("type") == "scene" and node.get("scene") in nested:
            walk(nested[node["scene"]]["root"])
        for child in node.get("children", []):
            walk(child)

    walk(scene["root"])
    for track in scene.get("timeline", {}).get("tracks", []):
        if track["property"] == "frame":
            found.update(key["value"] for key in track["keys"])
    return sorted(found & set(names))


def _held_scenes(scene, scenes):
    """The scenes that a scene holds, and those that they hold: all that drawing it reads."""
    held, stack = {}, [scene["root"]]
    while stack:
        node = stack.pop()
        name = node.get("scene")
        if node.get("type") == "scene" and name in scenes and name not in held:
            held[name] = scenes[name]
            stack.append(scenes[name]["root"])
        stack.extend(node.get("children", []))
    return held


def scene_steps(context, sheet_plan, scene_plan, rendered):
    if not context.contact:
        return []
    scenes = {name: scene for name, (scene, _line) in scene_plan.compiled.items()}
    steps = []
    for name, (scene, line) in sorted(scene_plan.compiled.items()):
        frames = {}
        for frame_name in _scene_frames(scene, scenes, sheet_plan.frames):
            _plist, frame, cache = sheet_plan.frames[frame_name]
            key = f"frame {frame_name}"
            if key in rendered:
                frames[frame_name] = {"cache": cache, "box": rendered[key]["box"], "canvas": list(frame.size)}
        output = os.path.join(context.contact, "scenes", f"{name}.png")
        args = {"scene": scene, "nested": _held_scenes(scene, scenes), "frames": frames, "output": output}
        steps.append(Step(f"contact scene {name}", draw_scene, args, [output], where=(line.path, line.number)))
    return steps


CATEGORY_COLOURS = [(18, 165, 148), (229, 72, 127), (108, 69, 196), (255, 176, 32), (255, 130, 56),
                    (75, 56, 98), (46, 127, 216), (160, 110, 40)]
SHAPE_MARGIN = 24  # pixels around a body's art and fixtures


def _body_bounds(canvas, anchor, shapes):
    """Pixel box (y down, origin at the anchor) that holds the art's canvas and every fixture."""
    w, h = canvas
    xs = [-anchor[0] * w, (1 - anchor[0]) * w]
    ys = [-(1 - anchor[1]) * h, anchor[1] * h]
    for shape in shapes:
        if shape["kind"] == "circle":
            (cx, cy), r = shape["at"], shape["radius"]
            xs += [cx - r, cx + r]
            ys += [-cy - r, -cy + r]
        else:
            xs += [x for x, _ in shape["points"]]
            ys += [-y for _, y in shape["points"]]
    return min(xs), min(ys), max(xs), max(ys)


def draw_shapes(args):
    """Step: every body of a shape file, its fixtures drawn over its art (sensors dashed, lighter)."""
    from PIL import Image, ImageDraw

    font = _font()
    bodies = args["bodies"]
    boxes = [_body_bounds(b["canvas"], b["anchor"], b["shapes"]) for b in bodies]
    cells = [(int(max(r - l, font.getlength(b["name"]))) + 2 * SHAPE_MARGIN,
              int(bot - top) + 2 * SHAPE_MARGIN + LABEL_HEIGHT) for b, (l, top, r, bot) in zip(bodies, boxes)]
    width, height, places = grid(cells)
    page = Image.new("RGBA", (width, height), PAPER)
    for body, (l, top, _r, bot), (x, y) in zip(bodies, boxes, places):
        ox, oy = x + SHAPE_MARGIN - l, y + SHAPE_MARGIN - top  # the anchor's pixel on the page
        if body["cache"]:
            image = art.straighten(Image.open(body["cache"]).convert("RGBA"))
            w, h = body["canvas"]
            left = ox - body["anchor"][0] * w + body["box"][0]
            top_px = oy - (1 - body["anchor"][1]) * h + body["box"][1]
            page.alpha_composite(image, (int(round(left)), int(round(top_px))))
        overlay = Image.new("RGBA", page.size, (0, 0, 0, 0))
        pen = ImageDraw.Draw(overlay)
        for shape in body["shapes"]:
            colour = CATEGORY_COLOURS[shape["category"].bit_length() % len(CATEGORY_COLOURS)]
            fill = (*colour, SENSOR_FILL_ALPHA if shape["sensor"] else SOLID_FILL_ALPHA)
            line = (*colour, 255)
            if shape["kind"] == "circle":
                (cx, cy), r = shape["at"], shape["radius"]
                pen.ellipse([ox + cx - r, oy - cy - r, ox + cx + r, oy - cy + r], fill=fill, outline=line, width=2)
            else:
                points = [(ox + px, oy - py) for px, py in shape["points"]]
                pen.polygon(points, fill=fill, outline=line, width=2)
        pen.line([ox - ORIGIN_MARK, oy, ox + ORIGIN_MARK, oy], fill=INK, width=1)
        pen.line([ox, oy - ORIGIN_MARK, ox, oy + ORIGIN_MARK], fill=INK, width=1)
        page.alpha_composite(overlay)
        ImageDraw.Draw(page).text((x + SHAPE_MARGIN, y + SHAPE_MARGIN + int(bot - top) + SHAPE_LABEL_GAP), body["name"],
                                  fill=INK, font=font)
    write_if_changed(args["output"], art.png_bytes(page.convert("RGB")))
    return {}


def shape_steps(context, sheet_plan, shape_plan, rendered):
    if not context.contact:
        return []
    steps = []
    for name, line, drawn in shape_plan.files:
        bodies = []
        for body_name, art_frame, anchor, shapes, _body_line in drawn:
            entry = {"name": body_name, "anchor": list(anchor), "cache": None, "box": None, "canvas": [0, 0],
                     "shapes": []}
            if art_frame and f"frame {art_frame}" in rendered:
                _plist, frame, cache = sheet_plan.frames[art_frame]
                entry.update(cache=cache, box=rendered[f"frame {art_frame}"]["box"], canvas=list(frame.size))
            for shape, fixture in shapes:
                drawn_shape = {"category": fixture["filter_categoryBits"], "sensor": fixture["isSensor"]}
                if shape[0] == "circle":
                    drawn_shape.update(kind="circle", radius=shape[1], at=list(shape[2]))
                else:
                    drawn_shape.update(kind="polygon", points=[list(p) for p in shape[1]])
                entry["shapes"].append(drawn_shape)
            bodies.append(entry)
        output = os.path.join(context.contact, "shapes", f"{name}.png")
        steps.append(Step(f"contact shapes {name}", draw_shapes, {"bodies": bodies, "output": output}, [output],
                          where=(line.path, line.number)))
    return steps
