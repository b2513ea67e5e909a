"""A small content folder written into a temporary directory, and a build of it."""

import os
import tempfile
import textwrap

from builder.main import build

DRAWING = """\
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <defs>
    <g id="dot"><circle r="{{r:10}}" fill="currentColor"/></g>
    <g id="bar"><rect x="-20" y="-5" width="40" height="10" fill="#12a594"/></g>
    <rect id="tile" x="-32" y="-32" width="64" height="64" fill="#fbf1dd"/>
  </defs>
</svg>
"""

SHEET = """\
sheet test-sheet
  include dots.svg
  frame test/dot.png size=40,40 draw=dot color=#ff8238
  frame test/bar.png size=60,20 draw=bar transform=translate(10,0)
  series test/grow-{n}.png count=3 size=40,40 draw=dot color=#e5487f
    key 0 r=4
    key 2 r=16
  texture res/tile.png size=64,64 draw=tile
"""

SOUNDS = """\
sound blip
  tone sine A5 0.05 release=0.02
sound hum loop=1
  tone sine A3 0.5
"""

FONTS = "font fonts/sans_bold.ttf DejaVuSans-Bold.ttf package=fonts-dejavu-core\n"


class Fixture:
    """content/ with a sheet, sounds and a font; `files` adds or replaces sources."""

    def __init__(self, files=None):
        self._folder = tempfile.TemporaryDirectory(prefix="kz2-content-test-")
        self.root = self._folder.name
        self.content = os.path.join(self.root, "content")
        self.out = os.path.join(self.root, "out", "assets")
        self.cache = os.path.join(self.root, "out", "cache")
        self.contact = os.path.join(self.root, "out", "contact")
        sources = {"art/dots.svg": DRAWING, "art/test.sheet": SHEET, "test.sound": SOUNDS, "fonts.files": FONTS}
        sources.update(files or {})
        for name, text in sources.items():
            self.write(name, text)

    def write(self, name, text):
        path = os.path.join(self.content, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        mode = "wb" if isinstance(text, bytes) else "w"
        with open(path, mode) as file:
            file.write(text if isinstance(text, bytes) else textwrap.dedent(text))

    def remove(self, name):
        os.remove(os.path.join(self.content, name))

    def build(self, out=None, cache=None):
        return build(self.content, out or self.out, cache or self.cache, self.contact, jobs=4)

    def output(self, name):
        return os.path.join(self.out, name)

    def close(self):
        self._folder.cleanup()
