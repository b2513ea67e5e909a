"""Files that pass through as they are: fonts from the system's font packages, shaders, data.

    font fonts/pogolarkbold_v3.ttf Comfortaa-Bold.ttf package=fonts-comfortaa
    copy res/shaders/colorize.fsh shaders/colorize.fsh       (relative to this file)
"""

import io
import os
import shutil
from xml.etree import ElementTree

from .jobs import Step
from .source import SourceError

FONT_FOLDER = "/usr/share/fonts"  # where Debian's font packages put their files
FONT_MAGIC = (b"\x00\x01\x00\x00", b"true", b"OTTO")


def _find_font(file_name):
    for folder, _dirs, files in sorted(os.walk(FONT_FOLDER)):
        if file_name in files:
            return os.path.join(folder, file_name)
    return None


def check_content(output, data):
    """Why a file cannot be what its output name says (a font, a property list, a shader), or None."""
    if not data:
        return "is empty"
    suffix = os.path.splitext(output)[1]
    if suffix in (".ttf", ".otf") and data[:4] not in FONT_MAGIC:
        return "is not a TrueType or OpenType font"
    if suffix == ".plist":
        try:
            root = ElementTree.fromstring(data)
        except ElementTree.ParseError as error:
            return f"is not a well-formed property list (line {error.position[0]})"
        if root.tag != "plist":
            return "is not a property list"
    if suffix == ".png":
        try:
            from PIL import Image

            with Image.open(io.BytesIO(data)) as image:
                image.load()
        except Exception:  # noqa: BLE001 - any decoding failure means a bad image
            return "is not a whole PNG image"
    if suffix == ".ogg" and data[:4] != b"OggS":
        return "is not an Ogg file"
    if suffix in (".fsh", ".vsh", ".plist"):
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            return "is not UTF-8 text"
    return None


def copy_file(args):
    """Step: copies one file after checking that it is what it claims to be."""
    try:
        with open(args["source"], "rb") as file:
            data = file.read()
    except OSError as error:
        raise SourceError(args["file"], args["line"], f"cannot read {args['shown']}: {error.strerror}") from None
    problem = check_content(args["output"], data)
    if problem:
        raise SourceError(args["file"], args["line"], f"{args['shown']} {problem}")
    os.makedirs(os.path.dirname(args["output"]), exist_ok=True)
    shutil.copyfile(args["source"], args["output"])
    return {}


def _output_name(line):
    name = line.word(0, "an output path")
    if name.startswith("/") or ".." in name.split("/"):
        raise line.error(f"output '{name}' must stay inside the assets folder")
    return name


class Files:
    def __init__(self, context):
        self.c = context
        self.outputs = {}

    def plan(self, files):
        steps = []
        for path in files:
            for line in self.c.parse(path):
                try:
                    steps.append(self._step(line))
                except SourceError as error:
                    self.c.fail(error)
        return steps

    def _step(self, line):
        output = _output_name(line)
        if output in self.outputs:
            raise line.error(f"'{output}' is already made on {self.outputs[output]}")
        self.outputs[output] = f"{line.path}:{line.number}"
        given = line.word(1, "the file to copy")
        if line.head == "font":
            line.check_options({"package"})
            source = _find_font(given)
            if source is None:
                package = line.option("package", "the font's package")
                raise line.error(f"font file {given} is not installed (install {package})")
        elif line.head == "copy":
            line.check_options(set())
            source = os.path.join(self.c.root, os.path.normpath(os.path.join(os.path.dirname(line.path), given)))
        else:
            raise line.error(f"a files list holds 'font' and 'copy' lines, not '{line.head}'")
        args = {"kind": line.head, "source": source, "shown": given, "output": os.path.join(self.c.out, output),
                "file": line.path, "line": line.number}
        return Step(f"file {output}", copy_file, args, [output], [source], line.text(), (line.path, line.number))
