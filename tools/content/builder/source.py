"""The one terse source form that sheets, sounds, scenes, shapes and data share.

A source is lines of words. A line's first word is its head; the others are positional words or
`key=value` options. A line indented deeper than the one before it is that line's child. `#` starts a
comment outside quotes; double quotes keep spaces in a word. Every line remembers where it came from,
so each error names its file and line.
"""

import re
from dataclasses import dataclass, field


class SourceError(Exception):
    """An error in a source; prints as `file:line: message`."""

    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}" if line else f"{path}: {message}")
        self.path = path
        self.line = line
        self.message = message


@dataclass
class Line:
    path: str
    number: int
    head: str
    words: list
    options: dict
    children: list = field(default_factory=list)
    quoted: frozenset = frozenset()  # positions in `words` that were written in quotes
    taken_by: str = ""  # `file:line` of the line that brought this one in from a shared file

    def error(self, message):
        if self.taken_by:
            message = f"{message} (taken by {self.taken_by})"
        return SourceError(self.path, self.number, message)

    def text(self):
        """The line and its children as canonical text: what an item's build depends on."""
        parts = [self.head, *self.words, *(f"{k}={v}" for k, v in self.options.items())]
        out = [" ".join(parts)]
        out += ["  " + t for child in self.children for t in child.text().split("\n")]
        return "\n".join(out)

    def word(self, index, what):
        if index >= len(self.words):
            raise self.error(f"'{self.head}' needs {what}")
        return self.words[index]

    def option(self, key, default=None):
        return self.options.get(key, default)

    def number_option(self, key, default=None, low=None, high=None):
        value = self.options.get(key)
        if value is None:
            return default
        return self.to_number(value, key, low, high)

    def to_number(self, text, what, low=None, high=None):
        try:
            value = float(text)
        except ValueError:
            raise self.error(f"{what}: '{text}' is not a number") from None
        if value != value or value in (float("inf"), float("-inf")):
            raise self.error(f"{what}: '{text}' is not a finite number")
        if low is not None and value < low or high is not None and value > high:
            raise self.error(f"{what}: {text} is outside {low} .. {high}")
        return value

    def numbers_option(self, key, count, default=None):
        value = self.options.get(key)
        if value is None:
            return default
        return self.to_numbers(value, key, count)

    def to_numbers(self, text, what, count):
        parts = text.split(",")
        if len(parts) != count:
            raise self.error(f"{what}: '{text}' needs {count} numbers separated by commas")
        return tuple(self.to_number(p, what) for p in parts)

    def check_options(self, allowed):
        unknown = sorted(set(self.options) - set(allowed))
        if unknown:
            raise self.error(f"'{self.head}' has no option '{unknown[0]}' (it takes: {', '.join(sorted(allowed))})")

    def check_heads(self, allowed):
        for child in self.children:
            if child.head not in allowed:
                raise child.error(f"unknown '{child.head}' under '{self.head}' (expected: {', '.join(allowed)})")


_OPTION = re.compile(r"^([A-Za-z_][A-Za-z0-9_.-]*)=(.*)$", re.S)
_TAB_OR_CONTROL = re.compile(r"[\t\x00-\x08\x0b-\x1f]")


def _split(path, number, text):
    """Words of a line as (text, quoted, opens with a quote); `#` starting a word outside quotes ends the
    line, so `color=#12a594` is a value and `"key=value"` is a word."""
    tokens = []
    i, n = 0, len(text)
    while i < n:
        if text[i] == " ":
            i += 1
            continue
        if text[i] == "#":
            break
        word, quoted, in_quotes = [], False, False
        leading_quote = text[i] == '"'
        while i < n and (in_quotes or text[i] != " "):
            if text[i] == '"':
                in_quotes, quoted = not in_quotes, True
            else:
                word.append(text[i])
            i += 1
        if in_quotes:
            raise SourceError(path, number, "a quote is not closed")
        tokens.append(("".join(word), quoted, leading_quote))
    return tokens


def parse_text(path, text):
    """Parses source text into its top-level lines (each with its children)."""
    roots = []
    stack = []  # (indent, Line)
    for number, raw in enumerate(text.split("\n"), start=1):
        body = raw.rstrip("\r")
        if _TAB_OR_CONTROL.search(body):
            raise SourceError(path, number, "tabs and control characters are not allowed; indent with spaces")
        tokens = _split(path, number, body)
        if not tokens:
            continue
        indent = len(body) - len(body.lstrip(" "))
        words, options, quoted = [], {}, set()
        for token, was_quoted, leading_quote in tokens[1:]:
            match = None if leading_quote else _OPTION.match(token)
            if match:
                if match.group(1) in options:
                    raise SourceError(path, number, f"option '{match.group(1)}' given twice")
                options[match.group(1)] = match.group(2)
            else:
                if was_quoted:
                    quoted.add(len(words))
                words.append(token)
        line = Line(path, number, tokens[0][0], words, options, quoted=frozenset(quoted))
        while stack and stack[-1][0] >= indent:
            stack.pop()
        if stack:
            stack[-1][1].children.append(line)
        elif indent:
            raise SourceError(path, number, "indented line has no parent")
        else:
            roots.append(line)
        stack.append((indent, line))
    return roots


def parse_file(path, display=None):
    """Reads and parses a source file; `display` is the name that errors show."""
    name = display or str(path)
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise SourceError(name, 0, f"cannot read: {error.strerror}") from None
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[: error.start].count(b"\n") + 1
        raise SourceError(name, line, "not UTF-8 text") from None
    return parse_text(name, text)
