"""Property lists as the engine reads them, written the same way every time (maps sorted)."""

from xml.sax.saxutils import escape

_HEADER = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<plist version="1.0">\n'
)


def number_text(value):
    """Shortest text that reads back as the same float; integral values keep no fraction."""
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return repr(float(value))


def point(x, y):
    return "{" + number_text(x) + "," + number_text(y) + "}"


def rect(x, y, w, h):
    return "{" + point(x, y) + "," + point(w, h) + "}"


def _write(value, indent, out):
    pad = "    " * indent
    if isinstance(value, bool):
        out.append(f"{pad}<{'true' if value else 'false'}/>")
    elif isinstance(value, int):
        out.append(f"{pad}<integer>{value}</integer>")
    elif isinstance(value, float):
        out.append(f"{pad}<real>{number_text(value)}</real>")
    elif isinstance(value, str):
        out.append(f"{pad}<string>{escape(value)}</string>")
    elif isinstance(value, dict):
        out.append(f"{pad}<dict>")
        for key in sorted(value):
            out.append(f"{pad}    <key>{escape(str(key))}</key>")
            _write(value[key], indent + 1, out)
        out.append(f"{pad}</dict>")
    elif isinstance(value, (list, tuple)):
        out.append(f"{pad}<array>")
        for item in value:
            _write(item, indent + 1, out)
        out.append(f"{pad}</array>")
    else:
        raise TypeError(f"no property-list form for {type(value).__name__}")


def dumps(value):
    out = []
    _write(value, 0, out)
    return _HEADER + "\n".join(out) + "\n</plist>\n"
