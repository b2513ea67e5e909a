"""Rectangle packing for sprite sheets: a skyline packer that keeps the lowest, leftmost fit."""

PADDING = 2  # transparent pixels between frames, so that filtering never reads a neighbour
MAX_SIDE = 4096  # pixels; the largest texture side that the builder makes
FIRST_SIDE = 16  # pixels; the narrowest sheet tried, doubled from there
MOST_HEIGHT_PER_WIDTH = 4  # a width is tried once the frames could fit in a sheet this much taller


class PackError(Exception):
    pass


def _skyline_fit(skyline, width, w, h):
    """Best (y, x, index) at which a w x h box rests on the skyline, or None."""
    best = None
    for index, (x, _y, _w) in enumerate(skyline):
        if x + w > width:
            break
        top, covered, i = 0, 0, index
        while covered < w:
            top = max(top, skyline[i][1])
            covered = skyline[i][0] + skyline[i][2] - x
            i += 1
        if best is None or (top + h, x) < (best[0] + h, best[1]):
            best = (top, x, index)
    return best


def _place(skyline, x, y, w, h):
    right = x + w
    out = []
    for sx, sy, sw in skyline:
        if sx + sw <= x or sx >= right:
            out.append((sx, sy, sw))
            continue
        if sx < x:
            out.append((sx, sy, x - sx))
        if sx + sw > right:
            out.append((right, sy, sx + sw - right))
    out.append((x, y + h, w))
    out.sort()
    merged = []
    for segment in out:
        if merged and merged[-1][1] == segment[1] and merged[-1][0] + merged[-1][2] == segment[0]:
            merged[-1] = (merged[-1][0], merged[-1][1], merged[-1][2] + segment[2])
        else:
            merged.append(segment)
    return merged


def pack_width(sizes, width, padding):
    """Packs boxes (in the given order) into one column of `width`; returns (height, positions)."""
    skyline = [(0, 0, width)]
    positions = [None] * len(sizes)
    height = 0
    for index, (w, h) in sizes:
        fit = _skyline_fit(skyline, width, w + padding, h + padding)
        if fit is None:
            return None
        y, x, _ = fit
        skyline = _place(skyline, x, y, w + padding, h + padding)
        positions[index] = (x, y)
        height = max(height, y + h + padding)
    return height, positions


def pack(sizes, padding=PADDING, max_side=MAX_SIDE):
    """Packs w x h boxes; returns (width, height, [(x, y)]) with the smallest area found.

    Widths are powers of two; the height is what the boxes need. The result depends only on the input.
    """
    if not sizes:
        return 1, 1, []
    order = sorted(enumerate(sizes), key=lambda item: (-item[1][1], -item[1][0], item[0]))
    widest = max(w for w, _ in sizes) + padding
    area = sum((w + padding) * (h + padding) for w, h in sizes)
    best = None
    width = FIRST_SIDE
    while width <= max_side:
        if width >= widest and width * width * MOST_HEIGHT_PER_WIDTH >= area:
            packed = pack_width(order, width, padding)
            if packed and packed[0] <= max_side:
                height = packed[0]
                if best is None or width * height < best[0] * best[1]:
                    best = (width, height, packed[1])
                if height <= width:
                    break
        width *= 2
    if best is None:
        raise PackError(f"{len(sizes)} frames do not fit in {max_side} x {max_side} pixels")
    return best
