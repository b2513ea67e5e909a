"""Scene files: a terse tree of nodes and a timeline, compiled into the JSON scene that the game loads.

    scene spring                                       -> skeno/spring.scene
      node spring size=120,36                          the one root
        sprite coil frame=original/bonus/spring-0.png at=60,18 z=1
      timeline duration=30
        clip play 0 30
        event 6 boing node=coil
        track coil scale 0:1,1:backOut 12:1,1.4
        track coil frame 0:original/bonus/spring-0.png 6:original/bonus/spring-1.png

A node line is `TYPE [NAME] options`; a named node gets the id `SCENE.NAME`, which tracks and events
use. A track's keys are `FRAME:VALUE[:EASE]`, on its line or on lines below it. Every animated value
gets a key at frame 0 (the node's own value when the track has none), so a reused instance always
starts from the same pose.
"""

import json
import re

from .jobs import Step, write_text
from .source import SourceError

FORMAT = "kz2-scene"
VERSION = 1
CONTAINERS = {"layout", "scrollView", "listView"}
WIDGETS = {"button", "textWidget", "editBox", "imageView", "loadingBar"} | CONTAINERS
NODE_TYPES = {"node", "sprite", "nineSlice", "text", "particle", "scene"} | WIDGETS
CENTRED = {"sprite", "nineSlice", "text"} | (WIDGETS - CONTAINERS)
CHOICES = {  # option -> the values it may take, by node type
    ("loadingBar", "direction"): ("left", "right"),
    ("layout", "layout"): ("absolute", "vertical", "horizontal"),
    ("scrollView", "direction"): ("vertical", "horizontal", "both"),
    ("listView", "direction"): ("vertical", "horizontal"),
}
COMMON = {"at", "anchor", "size", "scale", "rot", "skew", "opacity", "color", "visible", "z", "tag", "custom"}
MAX_CUSTOM = 64  # bytes, as the game's scene loader takes them
EXTRA = {
    "node": set(),
    "sprite": {"frame", "flip", "blend"},
    "nineSlice": {"frame", "insets"},
    "text": {"text", "font", "fontSize", "align"},
    "particle": {"file"},
    "scene": {"scene"},
    "button": {"normal", "pressed", "disabled", "insets", "title", "font", "fontSize"},
    "textWidget": {"text", "font", "fontSize", "align"},
    "editBox": {"frame", "text", "placeholder", "font", "fontSize", "maxLength"},
    "imageView": {"frame", "insets"},
    "loadingBar": {"frame", "percent", "direction", "insets"},
    "layout": {"layout", "clip", "background", "backgroundOpacity"},
    "scrollView": {"direction", "innerSize", "bounce", "clip", "background", "backgroundOpacity"},
    "listView": {"direction", "margin", "bounce", "clip", "background", "backgroundOpacity"},
}
EASES = {"linear", "hold"} | {
    f"{kind}{way}" for kind in ("sine", "quad", "cubic", "quart", "expo", "circle", "back", "bounce", "elastic")
    for way in ("In", "Out", "InOut")
}
PROPERTY_OPTION = {"position": "at", "scale": "scale", "anchor": "anchor", "skew": "skew", "rotation": "rot",
                   "opacity": "opacity", "color": "color", "visible": "visible", "z": "z", "frame": "frame"}
_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_-]*$")
# A node name in quotes may also hold single spaces between its words: numbered placeholders that the
# code looks up by such names ("acorn 1").
_SPACED_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_-]*( [A-Za-z0-9_-]+)*$")
_COLOR = re.compile(r"^#([0-9a-fA-F]{6})$")


def _pair(line, text, what):
    parts = text.split(",")
    if len(parts) == 1:
        value = line.to_number(parts[0], what)
        return [value, value]
    return list(line.to_numbers(text, what, 2))


def _color(line, text):
    match = _COLOR.match(text)
    if not match:
        raise line.error(f"colour '{text}' is not #rrggbb")
    value = int(match.group(1), 16)
    return [value >> 16, (value >> 8) & 255, value & 255]


def _custom(line, text):
    if not text or len(text.encode("utf-8")) > MAX_CUSTOM:
        raise line.error(f"custom= takes a text of 1 to {MAX_CUSTOM} bytes")
    return text


def _flag(line, text, what):
    if text not in ("0", "1"):
        raise line.error(f"{what} is 0 or 1, not '{text}'")
    return text == "1"


def _integer(line, text, what, low=None, high=None):
    value = line.to_number(text, what, low, high)
    if value != int(value):
        raise line.error(f"{what} must be a whole number")
    return int(value)


def property_value(line, prop, text, frames):
    """A track's or node's value of one property, from its text."""
    if prop in ("position", "scale", "anchor", "skew"):
        return _pair(line, text, prop)
    if prop == "rotation":
        return line.to_number(text, prop)
    if prop == "opacity":
        return _integer(line, text, prop, 0, 255)
    if prop == "color":
        return _color(line, text)
    if prop == "visible":
        return _flag(line, text, prop)
    if prop == "z":
        return _integer(line, text, prop)
    if prop == "frame":
        if text not in frames:
            raise line.error(f"no sheet makes the frame '{text}'")
        return text
    raise line.error(f"'{prop}' is not an animated property ({', '.join(sorted(PROPERTY_OPTION))})")


DEFAULTS = {"position": [0, 0], "scale": [1, 1], "skew": [0, 0], "rotation": 0, "opacity": 255,
            "color": [255, 255, 255], "visible": True, "z": 0}


class SceneCompiler:
    def __init__(self, frames, scene_names):
        self.frames = frames  # frame name -> sheet property list path
        self.scene_names = scene_names
        self.sheets = set()
        self.nodes = {}  # name -> (json node, line, is root)
        self.duplicates = set()
        self.nested = []

    def compile(self, line):
        name = line.word(0, "a scene name")
        if not _NAME.match(name):
            raise line.error(f"scene name '{name}' may hold only letters, digits, '_' and '-'")
        self.scene = name
        line.check_options(set())
        line.check_heads(sorted(NODE_TYPES | {"timeline"}))
        roots = [c for c in line.children if c.head in NODE_TYPES]
        if len(roots) != 1:
            raise line.error(f"scene '{name}' needs exactly one root node, not {len(roots)}")
        timelines = [c for c in line.children if c.head == "timeline"]
        if len(timelines) > 1:
            raise timelines[1].error("a scene has one timeline")
        root = self.node(roots[0], True)
        out = {"format": FORMAT, "version": VERSION, "root": root}
        if timelines:
            out["timeline"] = self.timeline(timelines[0])
        if self.sheets:
            out["sheets"] = sorted(self.sheets)
        return name, out

    def node(self, line, is_root):
        kind = line.head
        line.check_options(COMMON | EXTRA[kind])
        out = {"type": kind}
        if line.words:
            name = line.words[0]
            spaced = 0 in line.quoted and _SPACED_NAME.match(name)
            if not (_NAME.match(name) or spaced):
                raise line.error(f"node name '{name}' may hold only letters, digits, '_' and '-' "
                                 "(and single spaces, in quotes)")
            out["name"] = name
            if name in self.nodes:
                self.duplicates.add(name)
            else:
                out["id"] = f"{self.scene}.{name}"
            self.nodes.setdefault(name, (out, line, is_root))
        if len(line.words) > 1:
            raise line.error(f"a node line has one name; '{line.words[1]}' is extra (options are key=value)")
        self.options(line, kind, out)
        children = [self.node(child, False) for child in line.children if self._is_node(child)]
        if children:
            out["children"] = children
        return out

    def _is_node(self, line):
        if line.head not in NODE_TYPES:
            raise line.error(f"'{line.head}' is not a node type ({', '.join(sorted(NODE_TYPES))})")
        return True

    def options(self, line, kind, out):
        o = line.options
        for option, key in (("at", "position"), ("anchor", "anchor"), ("scale", "scale"), ("skew", "skew")):
            if option in o:
                out[key] = _pair(line, o[option], option)
        if "size" in o:
            out["size"] = list(line.to_numbers(o["size"], "size", 2))
        if "rot" in o:
            out["rotation"] = line.to_number(o["rot"], "rot")
        if "opacity" in o:
            out["opacity"] = _integer(line, o["opacity"], "opacity", 0, 255)
        if "color" in o:
            out["color"] = _color(line, o["color"])
        if "visible" in o:
            out["visible"] = _flag(line, o["visible"], "visible")
        for option in ("z", "tag"):
            if option in o:
                out[option] = _integer(line, o[option], option)
        if "custom" in o:
            out["customProperty"] = _custom(line, o["custom"])
        if kind in WIDGETS:
            self.widget_options(line, kind, out)
        self.kind_options(line, kind, out)

    def kind_options(self, line, kind, out):
        o = line.options
        if kind in ("sprite", "nineSlice", "imageView", "loadingBar", "editBox"):
            if "frame" not in o:
                raise line.error(f"a {kind} needs frame=NAME")
            out["frame"] = property_value(line, "frame", o["frame"], self.frames)
            self.sheets.add(self.frames[o["frame"]])
        if "flip" in o:
            if o["flip"] not in ("x", "y", "xy"):
                raise line.error("flip is x, y or xy")
            out["flip"] = ["x" in o["flip"], "y" in o["flip"]]
        if "blend" in o:
            if o["blend"] not in ("normal", "additive"):
                raise line.error("blend is normal or additive")
            out["blend"] = o["blend"]
        if "insets" in o:
            out["insets"] = list(line.to_numbers(o["insets"], "insets", 4))
        if kind == "editBox":
            for option in ("text", "placeholder", "font"):
                if option in o:
                    out[option] = o[option]
            if "fontSize" in o:
                out["fontSize"] = line.to_number(o["fontSize"], "fontSize", 0)
            if "maxLength" in o:
                out["maxLength"] = _integer(line, o["maxLength"], "maxLength", 0)
        if kind in ("text", "textWidget"):
            out["text"] = o.get("text", "")
            if "font" in o:
                out["font"] = o["font"]
            if "fontSize" in o:
                out["fontSize"] = line.to_number(o["fontSize"], "fontSize", 0)
            if "align" in o:
                if o["align"] not in ("left", "center", "right"):
                    raise line.error("align is left, center or right")
                out["align"] = o["align"]
        if kind == "particle":
            out["file"] = o.get("file") or _missing(line, "file=NAME")
        if kind == "scene":
            nested = o.get("scene") or _missing(line, "scene=NAME")
            if nested not in self.scene_names:
                raise line.error(f"no scene source makes the scene '{nested}'")
            out["scene"] = nested
            self.nested.append((nested, line))

    def widget_options(self, line, kind, out):
        o = line.options
        for option in ("normal", "pressed", "disabled"):
            if option in o:
                out[option] = property_value(line, "frame", o[option], self.frames)
                self.sheets.add(self.frames[o[option]])
        if kind == "button":
            if "normal" not in o:
                raise line.error("a button needs normal=NAME")
            if "title" in o:
                out["title"] = o["title"]
            if "font" in o:
                out["font"] = o["font"]
            if "fontSize" in o:
                out["fontSize"] = line.to_number(o["fontSize"], "fontSize", 0)
        for option in ("direction", "layout"):
            if option in o:
                allowed = CHOICES[(kind, option)]
                if o[option] not in allowed:
                    raise line.error(f"{option} is {', '.join(allowed)}")
                out[option] = o[option]
        for option in ("clip", "bounce"):
            if option in o:
                out[option] = _flag(line, o[option], option)
        if "background" in o:
            out["background"] = _color(line, o["background"])
        if "backgroundOpacity" in o:
            out["backgroundOpacity"] = _integer(line, o["backgroundOpacity"], "backgroundOpacity", 0, 255)
        if "percent" in o:
            out["percent"] = line.to_number(o["percent"], "percent", 0, 100)
        if "margin" in o:
            out["margin"] = line.to_number(o["margin"], "margin", 0)
        if "innerSize" in o:
            out["innerSize"] = list(line.to_numbers(o["innerSize"], "innerSize", 2))

    def timeline(self, line):
        line.check_options({"duration", "speed"})
        duration = _integer(line, line.option("duration") or _missing(line, "duration=FRAMES"), "duration", 0)
        out = {"duration": duration}
        if "speed" in line.options:
            out["speed"] = line.to_number(line.options["speed"], "speed", 0)
        clips, events, tracks = [], [], []
        animated = set()
        line.check_heads(("clip", "event", "track", "flipbook"))
        for child in line.children:
            if child.head == "clip":
                child.check_options(set())
                start = _integer(child, child.word(1, "a start frame"), "start", 0, duration)
                end = _integer(child, child.word(2, "an end frame"), "end", start, duration)
                clips.append({"name": child.word(0, "a clip name"), "start": start, "end": end})
            elif child.head == "event":
                child.check_options({"node"})
                event = {"frame": _integer(child, child.word(0, "a frame"), "frame", 0, duration),
                         "name": child.word(1, "an event name")}
                if "node" in child.options:
                    event["node"] = self.node_id(child, child.options["node"])
                events.append(event)
            else:
                track = self.flipbook(child, duration) if child.head == "flipbook" else self.track(child, duration)
                if (track["node"], track["property"]) in animated:
                    raise child.error(f"'{track['property']}' of '{child.words[0]}' is already animated")
                animated.add((track["node"], track["property"]))
                tracks.append(track)
        names = [c["name"] for c in clips]
        for clip, child in zip(clips, [c for c in line.children if c.head == "clip"]):
            if names.count(clip["name"]) > 1:
                raise child.error(f"clip '{clip['name']}' is named twice")
        if tracks:
            out["tracks"] = tracks
        if events:
            out["events"] = sorted(events, key=lambda e: e["frame"])
        if clips:
            out["clips"] = clips
        return out

    def node_id(self, line, name):
        if name in self.duplicates:
            raise line.error(f"two nodes are named '{name}'; name the animated one uniquely")
        if name not in self.nodes:
            raise line.error(f"no node is named '{name}'")
        return self.nodes[name][0]["id"]

    def track(self, line, duration, name=None, prop=None, words=None):
        if words is None:
            line.check_options(set())
            name = line.word(0, "a node name")
            prop = line.word(1, "a property")
            words = [(line, w) for w in line.words[2:]] + [
                (child, w) for child in line.children for w in [child.head, *child.words]
            ]
        node_id = self.node_id(line, name)
        node, _node_line, is_root = self.nodes[name]
        if prop not in PROPERTY_OPTION:
            raise line.error(f"'{prop}' is not an animated property ({', '.join(sorted(PROPERTY_OPTION))})")
        if is_root and prop in ("position", "scale"):
            raise line.error(f"the root's {prop} belongs to whoever places the scene; animate a child instead")
        keys = []
        for where, word in words:
            keys.append(self.key(where, prop, word, duration))
        if not keys:
            raise line.error("a track needs keys FRAME:VALUE[:EASE]")
        keys.sort(key=lambda k: k["frame"])
        for a, b in zip(keys, keys[1:]):
            if a["frame"] == b["frame"]:
                raise line.error(f"two keys at frame {a['frame']}")
        if keys[0]["frame"] != 0:
            keys.insert(0, {"frame": 0, "value": self.resting(line, node, prop)})
        if prop == "frame":
            for key in keys:
                self.sheets.add(self.frames[key["value"]])
        return {"node": node_id, "property": prop, "keys": keys}

    def flipbook(self, line, duration):
        """A frame track through a numbered series: `flipbook NODE NAME{n} count=N every=FRAMES [start=1]`."""
        line.check_options({"count", "every", "start", "at"})
        name = line.word(0, "a node name")
        template = line.word(1, "a frame name with {n} in it")
        count = _integer(line, line.option("count") or _missing(line, "count=N"), "count", 1)
        every = _integer(line, line.option("every", "1"), "every", 1)
        first = _integer(line, line.option("start", "1"), "start", 0)
        at = _integer(line, line.option("at", "0"), "at", 0, duration)
        node, _node_line, _is_root = self.nodes.get(name, (None, None, None))
        keys = []
        for index in range(count):
            frame = at + index * every
            if frame > duration:
                raise line.error(f"frame {index + first} falls at {frame}, after the timeline's end {duration}")
            try:
                value = template.format(n=first + index)
            except (ValueError, KeyError, IndexError) as error:
                raise line.error(f"bad frame name template: {error}") from None
            keys.append(f"{frame}:{value}:hold")
        return self.track(line, duration, name, "frame", [(line, key) for key in keys])

    def key(self, line, prop, word, duration):
        parts = word.split(":")
        if len(parts) not in (2, 3):
            raise line.error(f"key '{word}' is not FRAME:VALUE or FRAME:VALUE:EASE")
        key = {"frame": _integer(line, parts[0], "key frame", 0, duration),
               "value": property_value(line, prop, parts[1], self.frames)}
        if len(parts) == 3:
            if parts[2] not in EASES:
                raise line.error(f"ease '{parts[2]}' is not one of linear, hold, sineIn .. elasticInOut")
            key["ease"] = parts[2]
        return key

    def resting(self, line, node, prop):
        """The value that a node shows before its track moves it: what the node sets, else the default."""
        value = node.get(prop)
        if value is None and prop == "anchor":
            value = [0.5, 0.5] if node["type"] in CENTRED else [0, 0]
        if value is None:
            value = DEFAULTS.get(prop)
        if value is None:
            raise line.error(f"give the track a key at frame 0: the node sets no {prop}")
        return value


def _missing(line, what):
    raise line.error(f"'{line.head}' needs {what}")


class Scenes:
    def __init__(self, context):
        self.c = context
        self.compiled = {}  # name -> (json, line)

    def plan(self, files, frames):
        lines = []
        names = {}
        for path in files:
            for line in self.c.parse(path):
                if line.head != "scene" or not line.words:
                    self.c.fail(line.error("a scene file holds 'scene NAME' lines"))
                    continue
                if line.words[0] in names:
                    self.c.fail(line.error(f"scene '{line.words[0]}' is already made at {names[line.words[0]]}"))
                    continue
                names[line.words[0]] = f"{line.path}:{line.number}"
                lines.append(line)
        nested = {}
        for line in lines:
            compiler = SceneCompiler(frames, names)
            try:
                name, scene = compiler.compile(line)
            except SourceError as error:
                self.c.fail(error)
                continue
            self.compiled[name] = (scene, line)
            nested[name] = compiler.nested
        for name in sorted(self.compiled):
            cycle = _cycle(name, nested)
            if cycle:
                line = nested[name][0][1]
                self.c.fail(line.error(f"scenes hold each other: {' > '.join(cycle)}"))
                del self.compiled[name]
        steps = []
        for name, (scene, line) in sorted(self.compiled.items()):
            output = f"skeno/{name}.scene"
            text = json.dumps(scene, sort_keys=True, separators=(",", ":")) + "\n"
            args = {"text": text, "output": f"{self.c.out}/{output}"}
            steps.append(Step(f"scene {name}", write_text, args, [output], where=(line.path, line.number)))
        return steps


def _cycle(start, nested):
    path = [start]

    def walk(name):
        for child, _line in nested.get(name, []):
            if child == start:
                return True
            if child in path:
                continue
            path.append(child)
            if walk(child):
                return True
            path.pop()
        return False

    return path + [start] if walk(start) else None
