"""Draws a compiled scene at one frame of its timeline, as the game would pose it (for contact sheets).

Coordinates are the game's: y up, rotation in degrees clockwise, children placed from their parent's
lower-left content corner, a node's anchor a fraction of its content size.
"""

import math

SAMPLES_A_CLIP = 6
MAX_NESTING = 16  # scenes within scenes deeper than this are a loop, not a picture


def _ease_value(a, b, t):
    if isinstance(a, bool) or isinstance(a, str) or isinstance(b, str):
        return a
    if isinstance(a, list):
        return [x + (y - x) * t for x, y in zip(a, b)]
    return a + (b - a) * t


def track_value(keys, frame):
    """A track's value at a frame: eased straight between keys (the contact sheet shows no curves), held
    past the ends, and held through a "hold" key."""
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if a.get("ease") == "hold" or isinstance(a["value"], (str, bool)):
                return a["value"]
            return _ease_value(a["value"], b["value"], (frame - a["frame"]) / (b["frame"] - a["frame"]))
    return keys[-1]["value"]


def pose(scene, frame):
    """{(node id, property): value} of every track at a frame."""
    out = {}
    for track in scene.get("timeline", {}).get("tracks", []):
        out[(track["node"], track["property"])] = track_value(track["keys"], frame)
    return out


def sample_frames(scene):
    """[(label, frame)] to draw: a few frames spread over each clip, or over the whole timeline."""
    timeline = scene.get("timeline")
    if not timeline:
        return [("still", 0)]
    clips = timeline.get("clips") or [{"name": "all", "start": 0, "end": timeline["duration"]}]
    out = []
    for clip in clips:
        length = clip["end"] - clip["start"]
        count = min(SAMPLES_A_CLIP, length + 1)
        for i in range(count):
            frame = clip["start"] + (round(i * length / (count - 1)) if count > 1 else 0)
            out.append((f"{clip['name']} {frame}", frame))
    return out


class Painter:
    """Paints nodes with cairo; `frames` maps a frame name to (cairo surface, trimmed box, canvas size)."""

    def __init__(self, frames, scenes):
        self.frames = frames
        self.scenes = scenes

    def value(self, node, values, prop, default):
        if node.get("id") and (node["id"], prop) in values:
            return values[(node["id"], prop)]
        return node.get(prop, default)

    def content_size(self, node, values):
        if node["type"] in ("sprite", "nineSlice"):
            frame = self.frames.get(self.value(node, values, "frame", node.get("frame")))
            if frame and node["type"] == "sprite":
                return frame[2]
        return node.get("size", [0, 0])

    def paint(self, context, node, values, opacity=1.0, depth=0):
        if depth > MAX_NESTING or not self.value(node, values, "visible", True):
            return
        w, h = self.content_size(node, values)
        default_anchor = [0.5, 0.5] if node["type"] in ("sprite", "nineSlice", "text") else [0, 0]
        x, y = self.value(node, values, "position", [0, 0])
        ax, ay = self.value(node, values, "anchor", default_anchor)
        sx, sy = self.value(node, values, "scale", [1, 1])
        rotation = self.value(node, values, "rotation", 0)
        opacity *= self.value(node, values, "opacity", 255) / 255
        context.save()
        context.translate(x, y)
        context.rotate(-math.radians(rotation))
        context.scale(sx or 1e-6, sy or 1e-6)
        context.translate(-ax * w, -ay * h)
        children = sorted(node.get("children", []), key=lambda c: self.value(c, values, "z", 0))
        for child in children:
            if self.value(child, values, "z", 0) < 0:
                self.paint(context, child, values, opacity, depth + 1)
        self.paint_own(context, node, values, opacity, (w, h), depth)
        for child in children:
            if self.value(child, values, "z", 0) >= 0:
                self.paint(context, child, values, opacity, depth + 1)
        context.restore()

    def paint_own(self, context, node, values, opacity, size, depth):
        if node["type"] == "scene" and node.get("scene") in self.scenes:
            self.paint(context, self.scenes[node["scene"]]["root"], pose(self.scenes[node["scene"]], 0),
                       opacity, depth + 1)
            return
        if node["type"] not in ("sprite", "nineSlice"):
            return
        frame = self.frames.get(self.value(node, values, "frame", node.get("frame")))
        if not frame:
            return
        surface, (left, top, _right, _bottom), (_cw, ch) = frame
        flip_x, flip_y = node.get("flip", [False, False])
        context.save()
        if flip_x or flip_y:
            context.translate(size[0] / 2, size[1] / 2)
            context.scale(-1 if flip_x else 1, -1 if flip_y else 1)
            context.translate(-size[0] / 2, -size[1] / 2)
        # Images are y down: stand the trimmed image at its place on the canvas, upside up.
        context.translate(left, ch - top)
        context.scale(1, -1)
        context.set_source_surface(surface, 0, 0)
        context.paint_with_alpha(opacity)
        context.restore()
