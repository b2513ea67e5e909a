"""Prebuilt scenes: the world's level design, from every `.levels` source into one res/scenes.plist.

    scene easy_first_hops class=easy monsters=1
      static 320,120                         an object: a factory key and its position
      moving 200,400 movePlatformSpeed=2     other options are the object's extra values
      blue 420,520
      static 320,760

A scene's index is its place among all scenes, file by file in path order. `class` puts the scene in
one category (easy, hard, designed, gameover, scores, tutorial or editor), optionally for one screen
class (`easy|big`); `theme` (default original), `monsters`, `shield`, `copies` and `exclusive`
(names joined by commas) are written as the game reads them.

The builder holds every scene to the rules that keep a run playable: objects by rising height, a
plain platform at the start, steps between lasting safe platforms that a jump can make, and x within
the screen's reach; menu scenes end on their two fixed platforms, tutorial scenes start within the
hero's first jump. A breach fails the build at its line, naming the scene. The game-over scene that
the game opens with must be among the scenes.
"""

from . import data, plist
from .jobs import Step, write_text
from .source import SourceError

OUTPUT = "res/scenes.plist"
CATEGORIES = ("easy", "hard", "designed", "gameover", "scores", "tutorial", "editor")
SCREENS = ("big", "small")
PLAYED = ("easy", "hard", "designed")  # scenes that the climb itself meets
MENU = ("gameover", "scores")
SCENE_OPTIONS = {"class", "theme", "monsters", "shield", "copies", "exclusive"}

START_HIGHEST = 240  # points: the first plain platform lies no higher
STEP_LIMIT = 330  # points between lasting safe platforms; the hero's jump rises about 363
X_RANGE = (60, 580)  # points of the 640-point design width
MENU_ENDS = (1170, 1420)  # the two plain platforms that close a menu scene
FIRST_GAMEOVER = "gameoverclassic8"  # the game-over scene behind the first menu
TUTORIAL_START = (160, 60)  # where the hero starts a tutorial
TUTORIAL_FIRST_JUMP = 330  # points above the start within which the first platform must be
TUTORIAL_WAY_HEIGHT = 470  # the first object above this height is a platform on the hero's way

# Platforms that stay put under the hero and carry nothing that harms it: the steps of a climb. The
# start-up's animated platform has no body, so the hero falls through it, and the revealed platform
# of an invisible chain vanishes once landed on.
SAFE_STEPS = {"static", "moving", "movingloop", "spring", "tramp", "pushup", "warp", "gold", "block",
              "bPlatf", "vertical1", "vertical2", "vertical3", "vertical4", "basket", "magnetpl", "airduct",
              "phat-static", "jetp-static", "shld-static", "shoes", "chasestar", "sletter", "zplush",
              "Puddle", "PuddleRain", "MPuddle", "MPuddleRain", "MudRain", "MudRainSpl", "MMudRain", "discopl",
              "pillow", "mpillow", "seqpl", "hoopm", "egg", "lightP", "elecT",
              "mlightpl", "mtnt",
              "swarp-static", "gray",
              "scheck", "fcheck", "pstart", "pfinish",
              "mech", "shoot",
              "stones", "skyhook"}
# Things that a hero can stand on but that are no step: they break, fade, bite, are occupied, or
# launch the hero once and then let it fall through (boost-up), which left a hero below one with no
# way up.
PLATFORMS = SAFE_STEPS | {"broken", "fade", "revealed", "invisible", "spikespl", "jawstrappl", "boostup", "greenjumpm",
                          "wigglearmm", "threeheadm", "sheepyel", "sheepcap", "bforward", "boforward", "brunner",
                          "bbgreenjm", "bblgreenjm", "teleP", "teleSP",
                          "runner",
                          "urblue", "urpeach", "urred",
                          "tplat", "mgraym", "mgreenm",
                          "rocks", "stompR", "monstR"}


# Registered objects that no scene of the climb is meant to hold. Everything else that is registered
# must appear in at least one scene, so that a player can meet it.
NOT_FOR_SCENES = {
    # markers and labels of the level editor, with no body or look in a run
    "ed_above", "ed_under", "ed_classicgen", "ed_hoopscene", "scorel",
    # the start-up's platform without a body, laid by the world fill before the first jump
    "animstatic",
    # any frame by name: a scene that wants a picture draws it as art of its own object
    "csprite",
    # the reach of a jump and of a spring, marked for the level designer; nothing to meet in a run
    "jruler", "sruler",
}
# Objects whose scene is still to be designed, listed as soon as they are on their way into the
# registry. A name leaves this list in the change that puts it in a scene; placing a name that is
# still listed here is an error, so the list stays true.
WAITING_FOR_A_SCENE = {
    "blackHP",
    # the plumber's pipes, pipework and water bombs wait for the plumber's own world, which the menu
    # does not offer
    "pipeA", "pipeA-L", "pipeA-R", "pipeB-L", "pipeB-R", "pipeC", "pipeC-L", "pipeC-R", "ConnP", "SideP-L",
    "SideP-R", "drop-L", "drop-R", "WBomb", "TWBomb", "Puddle", "MPuddle",
    # space's floating platforms, the zero-gravity plate and the floating moon rock, are built but have
    # no name yet: no scene can hold them until they are given one
}


def unplaced(registered, root):
    """The registered names that appear in no scene of `root` and are not excused, and the waiting
    names that a scene holds after all; both sorted."""
    placed = {o["factoryKey"] for scene in root["scenes"] for o in scene["objects"]}
    missing = sorted(set(registered) - placed - NOT_FOR_SCENES - WAITING_FOR_A_SCENE)
    return missing, sorted(placed & WAITING_FOR_A_SCENE)


def _object(line):
    x, y = line.to_numbers(line.word(0, "a position X,Y"), "position", 2)
    if len(line.words) > 1:
        raise line.error("an object is a factory key, a position and extra values as key=value")
    entry = {"factoryKey": line.head, "posX": _number(x), "posY": _number(y)}
    if line.options:
        entry["extraValues"] = {k: data.scalar(line, v, False) for k, v in line.options.items()}
    return entry


def _number(value):
    return int(value) if value == int(value) else value


def _check_played(scene, objects):
    first, last = objects[0], objects[-1]
    if first.head != "static" or first.y > START_HIGHEST:
        raise first.error(f"a scene begins with a 'static' at y {START_HIGHEST} or less")
    if last.head != "static" or last.y < max(o.y for o in objects):
        raise last.error("a scene ends with its highest object, a plain 'static'")
    for o in objects:
        if not X_RANGE[0] <= o.x <= X_RANGE[1]:
            raise o.error(f"x {o.x:g} is outside {X_RANGE[0]} .. {X_RANGE[1]}")
    steps = [o for o in objects if o.head in SAFE_STEPS]
    for below, above in zip(steps, steps[1:]):
        if above.y - below.y >= STEP_LIMIT:
            raise above.error(f"{above.y - below.y:g} points above the step on line {below.number}: "
                              f"keep steps under {STEP_LIMIT}")
    invisible = [o for o in objects if o.head in ("invisible", "revealed")]
    if invisible and invisible[0].head != "revealed":
        raise invisible[0].error("the lowest of the invisible platforms is the revealed one")


def _check_menu(scene, objects):
    ends = [o for o in objects if o.head == "static"][-2:]
    if [o.y for o in ends] != list(MENU_ENDS) or objects[-1] is not ends[-1]:
        raise scene.error(f"a menu scene ends with 'static' at y {MENU_ENDS[0]} and {MENU_ENDS[1]}")
    marker = "scoremark" if scene.category == "gameover" else "leaderb"
    if not any(o.head == marker for o in objects):
        raise scene.error(f"a {scene.category} scene holds a '{marker}'")


def _check_tutorial(scene, objects):
    sx, sy = TUTORIAL_START
    if not any(o.head in PLATFORMS and 0 < o.y - sy <= TUTORIAL_FIRST_JUMP and abs(o.x - sx) <= 200
               for o in objects):
        raise scene.error(f"a tutorial scene has a platform within the first jump from ({sx}, {sy})")
    above = [o for o in objects if o.y > TUTORIAL_WAY_HEIGHT]
    if above and above[0].head not in PLATFORMS:
        raise above[0].error(f"the first object above y {TUTORIAL_WAY_HEIGHT} is a platform on the hero's way")


def _scene(line):
    name = line.word(0, "a scene name")
    line.check_options(SCENE_OPTIONS)
    kind = line.option("class")
    if kind is None:
        raise line.error(f"a scene needs class= one of {', '.join(CATEGORIES)}")
    category, _, screen = kind.partition("|")
    if category not in CATEGORIES or (screen and screen not in SCREENS):
        raise line.error(f"class '{kind}' is not one of {', '.join(CATEGORIES)}, optionally |big or |small")
    if not line.children:
        raise line.error("a scene needs objects")
    objects = []
    for child in line.children:
        child.entry = _object(child)
        child.x, child.y = child.entry["posX"], child.entry["posY"]
        if objects and child.y < objects[-1].y:
            raise child.error(f"scene '{name}': list objects by rising y")
        objects.append(child)
    line.category = category
    check = {**dict.fromkeys(PLAYED, _check_played), **dict.fromkeys(MENU, _check_menu),
             "tutorial": _check_tutorial}.get(category)
    if check:
        try:
            check(line, objects)
        except SourceError as error:
            raise SourceError(error.path, error.line, f"scene '{name}': {error.message}") from None
    entry = {"name": name, "theme": line.option("theme", "original"), "objects": [o.entry for o in objects]}
    if category in ("easy", "hard"):
        entry["classification"] = kind
    for option, key in (("monsters", "monsters"), ("shield", "shield"), ("copies", "probabilityCopies")):
        if option in line.options:
            entry[key] = int(line.to_number(line.options[option], option, 0, 1000))
    if "exclusive" in line.options:
        entry["exclusive"] = [n for n in line.options["exclusive"].split(",") if n]
    return kind, entry


def compile_levels(roots):
    """The scenes file's root dictionary from the top-level lines of every levels source, in order."""
    scenes, categories, names = [], {}, {}
    for line in roots:
        if line.head != "scene":
            raise line.error(f"a levels file holds 'scene NAME' lines, not '{line.head}'")
        kind, entry = _scene(line)
        if entry["name"] in names:
            raise line.error(f"scene '{entry['name']}' is already made on {names[entry['name']]}")
        names[entry["name"]] = f"{line.path}:{line.number}"
        categories.setdefault(kind, []).append(len(scenes))
        scenes.append(entry)
    gameovers = {scenes[i]["name"] for kind, found in categories.items() if kind.startswith("gameover")
                 for i in found}
    if roots and FIRST_GAMEOVER not in gameovers:
        raise SourceError(roots[0].path, 0, f"no gameover scene is called '{FIRST_GAMEOVER}'")
    return {"scenes": scenes, **categories}


class Levels:
    def __init__(self, context):
        self.c = context

    def plan(self, files):
        if not files:
            return []
        roots = [line for path in files for line in self.c.parse(path)]
        try:
            text = plist.dumps(compile_levels(roots))
        except SourceError as error:
            self.c.fail(error)
            return []
        args = {"text": text, "output": f"{self.c.out}/{OUTPUT}"}
        return [Step(f"levels {OUTPUT}", write_text, args, [OUTPUT], where=(files[0], 0))]
