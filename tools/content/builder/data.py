"""Data property lists from a terse tree: tuning tables, configurations, lists.

    data tunedvalues.plist                 -> tunedvalues.plist in the assets folder
      generic
        maxDistanceBetweenPlatformsCoeff 0.48
        probabilityBrokenPlatforms 17
      names []
        - "two words"
        - original

A line `KEY VALUE` is a value; `KEY` with lines below is a dictionary (`KEY {}` an empty one; with
`each=NAME` every value below becomes a dictionary {NAME: value}); `KEY []` with `- VALUE` lines (or
`-` lines with lines below) is an array. `17` is an integer, `0.48` or `1e3` a real, `true` and
`false` booleans, anything else (or anything quoted) a string.
"""

import re

from . import plist
from .jobs import Step, write_text
from .source import SourceError

_INTEGER = re.compile(r"^[-+]?\d+$")
_REAL = re.compile(r"^[-+]?(\d+\.\d*|\.\d+|\d+(\.\d*)?[eE][-+]?\d+)$")
INT64 = 2**63


def scalar(line, text, quoted):
    if quoted:
        return text
    if _INTEGER.match(text):
        value = int(text)
        if not -INT64 <= value < INT64:
            raise line.error(f"{text} does not fit in 64 bits")
        return value
    if _REAL.match(text):
        return float(text)
    if text in ("true", "false"):
        return text == "true"
    return text


def _value_words(line, words):
    """The words of a value line; a quoted word stays a string."""
    if len(words) != 1:
        raise line.error("a value is one word; quote text that has spaces")
    return scalar(line, words[0], 0 in line.quoted)


def value_of(line):
    line.check_options({"each"})
    if line.words == ["{}"] and not line.children:
        return {}
    if line.words == ["[]"]:
        return [item_of(child) for child in line.children]
    if "each" in line.options:
        if line.words or not line.children:
            raise line.error("each=KEY belongs on a dictionary line with lines below it")
        return {key: {line.options["each"]: value} for key, value in dict_of(line.children).items()}
    if line.words:
        if line.children:
            raise line.error(f"'{line.head}' has a value and lines below it")
        return _value_words(line, line.words)
    if not line.children:
        raise line.error(f"'{line.head}' has no value (give one, or lines below it)")
    return dict_of(line.children)


def item_of(line):
    if line.head != "-":
        raise line.error("an array holds '- VALUE' lines")
    if line.words == ["[]"] or (not line.words and line.children):
        return value_of(line) if line.words else dict_of(line.children)
    return _value_words(line, line.words)


def dict_of(lines):
    out = {}
    for line in lines:
        if line.head in out:
            raise line.error(f"key '{line.head}' is given twice")
        out[line.head] = value_of(line)
    return out


class Data:
    def __init__(self, context):
        self.c = context

    def plan(self, files, taken):
        steps = []
        for path in files:
            for line in self.c.parse(path):
                try:
                    if line.head != "data":
                        raise line.error(f"a data file holds 'data OUTPUT' lines, not '{line.head}'")
                    output = line.word(0, "an output path such as res/configs/ranks.plist")
                    if not output.endswith(".plist") or output.startswith("/") or ".." in output.split("/"):
                        raise line.error(f"'{output}' must be a .plist path inside the assets folder")
                    if output in taken:
                        raise line.error(f"'{output}' is already made on {taken[output]}")
                    taken[output] = f"{line.path}:{line.number}"
                    text = plist.dumps(dict_of(line.children))
                except SourceError as error:
                    self.c.fail(error)
                    continue
                args = {"text": text, "output": f"{self.c.out}/{output}"}
                steps.append(Step(f"data {output}", write_text, args, [output], where=(line.path, line.number)))
        return steps
