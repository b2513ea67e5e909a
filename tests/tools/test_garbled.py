"""Sources garbled at random give a report naming file and line, or build; nothing else escapes."""

import os
import random
import unittest

from builder import art, data, scenes, shapes, sheets, sounds
from builder.source import SourceError, parse_text

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SAMPLES = {
    "scene": "content/original/scenes/objects.scene",
    "shape": "content/physics/tiles.shape",
    "sound": "content/original/sounds/original.sound",
    "sheet": "content/original/art/original.sheet",
    "data": "content/data/values.data",
}
NOISE = ["", " ", "  ", "=", ":", ",", "#", '"', "0", "-1", "1e999", "nan", "x", "{n}", "{n:zz}", "[]", "{}",
         "at=", "count=0", "size=0,0", "frame=", "ease=", "\u00e9"]


def garble(text, generator):
    lines = text.split("\n")
    for _ in range(generator.randint(1, 4)):
        i = generator.randrange(len(lines))
        action = generator.randrange(4)
        if action == 0:
            del lines[i]
        elif action == 1:
            lines.insert(i, lines[generator.randrange(len(lines))])
        else:
            words = lines[i].split(" ")
            j = generator.randrange(len(words))
            words[j] = generator.choice(NOISE) if action == 2 else words[j][: generator.randrange(len(words[j]) + 1)]
            lines[i] = " ".join(words)
    return "\n".join(lines)


def compile_all(kind, roots):
    frames = {f"original/monster-puff/puff-{n:02d}.png": "res/o.plist" for n in range(1, 16)}
    frames.update({f"original/bonus/spring{p}.png": "res/o.plist" for p in ("", "-up")})
    categories = shapes.Categories()
    for name, bit in (("platformTop", 8), ("heroFeet", 2), ("rival", 0x800), ("platform", 4), ("debris", 0x200),
                      ("ball", 0x400), ("monster", 0x10), ("hero", 1), ("shot", 0x20), ("pickup", 0x100)):
        categories.bits[name] = bit
    for line in roots:
        if kind == "scene":
            scenes.SceneCompiler(frames, {"spring", "monsterpuff"}).compile(line)
        elif kind == "shape":
            shapes.compile_shapes(line, categories)
        elif kind == "sound":
            sounds.parse_sound(line)
        elif kind == "sheet":
            _name, drawings, frames_made, textures = sheets.parse_sheet(line, ROOT)
            library = [art.load_drawing(path, display) for path, display in drawings]
            for frame in frames_made + textures:
                sheets.check_frame(frame, library)
        else:
            data.dict_of(line.children)


class GarbledSourceTest(unittest.TestCase):
    def test_garbled_sources_fail_with_a_located_report_or_compile(self):
        generator = random.Random(2024)
        for kind, name in SAMPLES.items():
            with open(os.path.join(ROOT, name), encoding="utf-8") as file:
                original = file.read()
            for attempt in range(300):
                text = garble(original, generator)
                with self.subTest(kind=kind, attempt=attempt):
                    try:
                        compile_all(kind, parse_text(name, text))
                    except SourceError as error:
                        self.assertRegex(str(error), r"^" + name + r"(:\d+)?: \S")


if __name__ == "__main__":
    unittest.main()
