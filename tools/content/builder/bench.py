"""A generated content set as large as the finished game, for timing the builder."""

import os

NOTES = ["C4", "D4", "E4", "G4", "A4", "C5", "D5", "E5", "G5", "A5", "C6"]
WAVES = ["sine", "triangle", "square", "saw", "pluck"]
FRAMES_A_SHEET = 100

DRAWING = """\
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10">
  <defs>
    <filter id="cut" x="-25%" y="-35%" width="150%" height="190%" color-interpolation-filters="sRGB">
      <feGaussianBlur in="SourceAlpha" stdDeviation="1.4"/><feOffset dx="1" dy="2.5"/>
      <feColorMatrix values="0 0 0 0 .2  0 0 0 0 .125  0 0 0 0 .247  0 0 0 .32 0"/>
      <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
    </filter>
    <g id="eye"><circle r="9" fill="#fffaf0"/><circle cx="-2" r="5" fill="#33203f"/></g>
    <g id="wing" filter="url(#cut)"><path d="M-14-4q-30-30-44-12q0 16 14 20q-8 10 0 18q18 0 30-20z" fill="#b79bf0"/></g>
    <g id="critter">
      <g transform="rotate({{wing:0}} -14 -4)"><use xlink:href="#wing"/></g>
      <g transform="scale(-1 1) rotate({{wing:0}} -14 -4)"><use xlink:href="#wing"/></g>
      <circle filter="url(#cut)" r="{{radius:26}}" fill="{{body:#6c45c4}}"/>
      <use xlink:href="#eye" transform="translate(-9 -6)"/><use xlink:href="#eye" transform="translate(9 -6)"/>
      <path d="M-10 10q10 6 20 0" stroke="#33203f" stroke-width="3" fill="none"/>
    </g>
  </defs>
</svg>
"""


def _write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def generate(content, frames, sounds, scenes):
    """Writes a set of sheets, sounds and scenes into `content`; every item differs from the others."""
    _write(os.path.join(content, "art", "critter.svg"), DRAWING)
    sheets = (frames + FRAMES_A_SHEET - 1) // FRAMES_A_SHEET
    for sheet in range(sheets):
        count = min(FRAMES_A_SHEET, frames - sheet * FRAMES_A_SHEET)
        lines = [f"sheet bench-{sheet}", "  include critter.svg",
                 f"  series bench/{sheet}/fly-{{n:03d}}.png count={count} size=130,100 draw=critter "
                 f"radius={20 + sheet % 10} body=#{(sheet * 2654435761) % 0xFFFFFF:06x}",
                 "    key 0 wing=-40", f"    key {count} wing=40"]
        _write(os.path.join(content, "art", f"bench-{sheet}.sheet"), "\n".join(lines) + "\n")
    sound_lines = []
    for index in range(sounds):
        note = NOTES[index % len(NOTES)]
        other = NOTES[(index * 7 + 3) % len(NOTES)]
        wave = WAVES[index % len(WAVES)]
        seconds = 0.1 + (index % 9) * 0.05
        pitch = note if wave == "pluck" else f"{note}>{other}"
        sound_lines += [f"sound bench/s{index:03d}", f"  tone {wave} {pitch} {seconds:.2f} release=0.05",
                        f"  noise pink 0.05 gain=-18 offset={index * 0.01:.2f}"]
    _write(os.path.join(content, "sounds", "bench.sound"), "\n".join(sound_lines) + "\n")
    for index in range(scenes):
        sheet = index % sheets
        count = min(FRAMES_A_SHEET, frames - sheet * FRAMES_A_SHEET)
        lines = [f"scene bench{index}", "  node root size=260,200",
                 f"    sprite left frame=bench/{sheet}/fly-001.png at=65,100",
                 f"    sprite right frame=bench/{sheet}/fly-001.png at=195,100 flip=x",
                 f"  timeline duration={2 * count}", f"    clip fly 0 {2 * count}",
                 f"    flipbook left bench/{sheet}/fly-{{n:03d}}.png count={count} every=2",
                 f"    track right rotation 0:0:sineInOut {count}:{index % 30 + 5}:sineInOut {2 * count}:0",
                 f"    event {count} half"]
        _write(os.path.join(content, "scenes", f"bench{index}.scene"), "\n".join(lines) + "\n")
    return sheets
