"""Each layer of the program includes only what lies at or below it.

The engine knows nothing of the game; the game knows nothing of the desktop host; the foundation of
the game (`Core`, `Utils`, `Storage`, `Platform`, `Resources`, `EngineExt`) knows nothing of the
folders built on it, and reaches them only through what it declares itself. The components stay off
the game scene, the generators, the managers and the screens but for a few named upward calls.
Window, sound and GL libraries stay behind the engine's back-end files and the host.
"""

import re
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

LAYERS = ("engine", "src", "desktop")
# What each layer may include from the tree, itself among it.
MAY_INCLUDE = {"engine": {"engine"}, "src": {"engine", "src"}, "desktop": {"engine", "src", "desktop"}}
FOUNDATION = {"Core", "Utils", "Storage", "Platform", "Resources", "EngineExt"}
# The rooms of the game built over the components. Payloads and the vocabulary live in `Core`, so a
# component reads them without looking up.
ABOVE_COMPONENTS = {"Game", "Generation", "Managers", "UI"}
# The only headers of those rooms that a component may include: the upward calls that it makes, each
# a plain call on a service or singleton that has no declaration below.
COMPONENTS_CALL_UP = {
    "Game/SoundComponents.h": "a caught mini-copter stops its engine loop, a sound component of the game's",
    "Managers/CharactersManager.h": "the propeller hat sits where the worn character's head is",
    "Managers/MiniCoptersManager.h": "formations report their tease flight, spawners ask it for formations",
    "UI/LiveNotifications.h": "a component posts a live banner",
    "UI/UserInterfaceManager.h": "a component posts a live banner that the interface keeps a note of",
}
# Headers that the build writes: the shape names from the content; a layer's own `NAME.in` files.
GENERATED = {"src": {"kz2/ShapeNames.h"}}
# Libraries that the engine wraps: the game sees them only through it.
ENGINE_LIBRARIES = ("SDL", "GLES2/", "GLES3/", "GL/", "EGL/", "KHR/", "curl/", "openssl/", "pugixml", "ft2build")
# Libraries of the game alone.
GAME_LIBRARIES = ("box2d/", "jni.h")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def _headers_of(root, layer):
    for path in sorted((root / layer).rglob("*")):
        if path.suffix in (".h", ".cpp", ".c") and path.is_file():
            yield path


def _owner(root, path):
    """The layer a resolved header belongs to, or None outside the layered folders."""
    try:
        return path.relative_to(root).parts[0]
    except ValueError:
        return None


def _resolve(root, including, name):
    for base in (including.parent, *(root / layer for layer in LAYERS)):
        candidate = (base / name).resolve()
        if candidate.is_file():
            return candidate
    return None


def _library_breach(layer, path, name):
    if layer == "src" and name.startswith(ENGINE_LIBRARIES):
        return "the game reaches this library only through the engine"
    if layer == "engine" and name.startswith(GAME_LIBRARIES):
        return "the engine knows nothing of the game's libraries"
    if layer == "engine" and name.startswith("SDL") and path.suffix == ".h":
        return "window and sound headers stay in the engine's back-end sources, not its headers"
    return None


def _tree_breach(root, layer, path, name):
    target = _resolve(root, path, name)
    if target is None:
        if name in GENERATED.get(layer, ()) or (root / layer / f"{name}.in").is_file():
            return None
        return "names no header of the tree"
    owner = _owner(root, target)
    if owner not in MAY_INCLUDE[layer]:
        return f"{layer}/ may not include from {owner}/"
    folder = path.relative_to(root).parts[1]
    target_folder = target.relative_to(root).parts[1]
    if layer == "src" and owner == "src" and folder in FOUNDATION and target_folder not in FOUNDATION:
        return f"src/{folder} is below src/{target_folder}"
    if layer == "src" and owner == "src" and folder == "Components" and target_folder in ABOVE_COMPONENTS:
        if target.relative_to(root / "src").as_posix() not in COMPONENTS_CALL_UP:
            return f"src/Components is below src/{target_folder}: declare the call below, or name it"
    return None


def violations(root):
    root = Path(root).resolve()
    found = []
    for layer in LAYERS:
        for path in _headers_of(root, layer):
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted, name = match.group(1) == '"', match.group(2)
                if quoted:
                    breach = _tree_breach(root, layer, path, name)
                else:
                    breach = _library_breach(layer, path, name)
                if breach:
                    found.append(f"{path.relative_to(root)}:{number}: {name}: {breach}")
    return found


class LayeringTest(unittest.TestCase):
    def test_the_tree_keeps_its_layers(self):
        found = violations(ROOT)
        self.assertEqual(found, [], "\n" + "\n".join(found))

    def test_each_named_upward_call_of_the_components_is_made(self):
        # A name nobody includes any more would let the next component through unasked.
        included = set()
        for path in _headers_of(ROOT, "src/Components"):
            for line in path.read_text(errors="replace").splitlines():
                match = INCLUDE.match(line)
                if match and match.group(1) == '"':
                    target = _resolve(ROOT, path, match.group(2))
                    if target is not None and _owner(ROOT, target) == "src":
                        included.add(target.relative_to(ROOT / "src").as_posix())
        self.assertEqual(sorted(set(COMPONENTS_CALL_UP) - included), [])

    def test_each_kind_of_breach_is_found(self):
        headers = {
            "engine/Base/Ref.h": "",
            "src/Core/System.h": "",
            "src/Game/Run.h": "",
            "src/UI/LiveNotifications.h": "",
            "src/UI/Menu.h": "",
            "desktop/Host.h": "",
            "tools/sim/Sim.h": "",
            "desktop/Version.h.in": "",
        }
        cases = {
            "engine includes the game": ("engine/Scene/Node.cpp", '"Core/System.h"'),
            "game includes the host": ("src/Game/Run.cpp", '"Host.h"'),
            "host includes a tool": ("desktop/Window.cpp", '"../tools/sim/Sim.h"'),
            "foundation includes above it": ("src/Core/Entity.cpp", '"Game/Run.h"'),
            "component includes the game scene": ("src/Components/Lamp.cpp", '"Game/Run.h"'),
            "component includes another screen": ("src/Components/Lamp.cpp", '"../UI/Menu.h"'),
            "game includes the window library": ("src/UI/Menu.cpp", "<SDL.h>"),
            "engine header includes the window library": ("engine/Base/Application.h", "<SDL.h>"),
            "engine includes physics": ("engine/Scene/Body.cpp", "<box2d/box2d.h>"),
            "missing header": ("src/Game/Run.cpp", '"Game/Gone.h"'),
        }
        allowed = {
            "game includes the engine": ("src/Game/Run.cpp", '"Base/Ref.h"'),
            "foundation includes foundation": ("src/Utils/Hash.cpp", '"Core/System.h"'),
            "component includes the foundation": ("src/Components/Lamp.cpp", '"Core/System.h"'),
            "component makes a named call": ("src/Components/Lamp.cpp", '"UI/LiveNotifications.h"'),
            "screen includes the game scene": ("src/UI/Menu.cpp", '"Game/Run.h"'),
            "host includes the game": ("desktop/Window.cpp", '"Game/Run.h"'),
            "engine source includes the window library": ("engine/Base/ApplicationSdl.cpp", "<SDL.h>"),
            "generated shape names": ("src/Game/Run.cpp", '"kz2/ShapeNames.h"'),
            "configured header": ("desktop/Launch.cpp", '"Version.h"'),
            "same folder": ("src/Game/Run.cpp", '"Run.h"'),
        }
        for expected, table in ((1, cases), (0, allowed)):
            for name, (source, include) in table.items():
                with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                    root = Path(folder)
                    for header, text in {**headers, source: f"#include {include}\n"}.items():
                        (root / header).parent.mkdir(parents=True, exist_ok=True)
                        (root / header).write_text(text)
                    self.assertEqual(len(violations(root)), expected, violations(root))


if __name__ == "__main__":
    unittest.main()
