"""Sounds: recipes of tones and noises rendered with SoX, mixed, level-matched and encoded to Ogg.

    sound jump                                     -> audio-ogg/jump.ogg
      tone sine C5>G5 0.14 attack=0.005 release=0.09
      tone triangle G5 0.10 at=0.05 gain=-6
    sound monster/wing_loop loop=1 level=-6        a loop: its end runs into its start
      noise pink 1.2 lowpass=900 tremolo=18,60

Pitches are note names in equal temperament (A4 = 440 Hz), so every sound is in tune with the others.
Each sound is scaled so that its loudest 50 ms are at the same level; `level` moves it from there.
"""

import array
import hashlib
import io
import math
import os
import re
import subprocess
import wave
import zlib

from .jobs import Step, write_if_changed
from .source import SourceError

RATE = 44100  # samples a second
TARGET_DB = -16.0  # level of a sound's loudest window, dB below full scale
PEAK_DB = -1.0  # no sample goes above this
WINDOW_SECONDS = 0.05
LOOP_CROSSFADE_SECONDS = 0.08
END_FADE_SECONDS = 0.004  # a plain sound ends on silence however its layers end
MAX_SECONDS = 30.0
TOOL_SECONDS = 30  # a stuck SoX or encoder fails its sound instead of hanging the build
A4_HZ = 440.0

WAVES = {"sine": "sine", "square": "square", "triangle": "triangle", "saw": "sawtooth", "pluck": "pluck"}
NOISES = {"white": "whitenoise", "pink": "pinknoise", "brown": "brownnoise"}
LAYER_OPTIONS = {"at", "gain", "attack", "decay", "sustain", "release", "lowpass", "highpass", "bandpass",
                 "tremolo", "offset"}
_NOTE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
_SEMITONES = {"c": -9, "d": -7, "e": -5, "f": -4, "g": -2, "a": 0, "b": 2}


def note_hz(name):
    """Frequency of a note name such as A4, C#5 or Bb3; None when it is no note."""
    match = _NOTE.match(name)
    if not match:
        return None
    letter, accidental, octave = match.groups()
    semitones = _SEMITONES[letter.lower()] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return A4_HZ * 2 ** (semitones / 12)


def _seconds(line, key, default):
    return line.number_option(key, default, 0, MAX_SECONDS)


def parse_layer(line):
    """One layer as plain data: what SoX makes and how it is shaped and placed."""
    line.check_options(LAYER_OPTIONS)
    if line.head == "tone":
        wave_name = line.word(0, "a wave (sine, square, triangle, saw, pluck)")
        if wave_name not in WAVES:
            raise line.error(f"wave '{wave_name}' is not one of {', '.join(WAVES)}")
        pitches = line.word(1, "a note such as C5, or a glide such as C5>G5").split(">")
        hz = [note_hz(p) for p in pitches]
        if len(hz) > 2 or None in hz:
            raise line.error(f"'{line.words[1]}' is not a note (C5, F#4, Bb3) or a glide between two")
        if wave_name == "pluck" and len(hz) > 1:
            raise line.error("a pluck cannot glide; give it one note")
        source = [WAVES[wave_name], ":".join(f"{f:.4f}" for f in hz)]
        duration = line.to_number(line.word(2, "a duration in seconds"), "duration", 0.001, MAX_SECONDS)
    elif line.head == "noise":
        colour = line.word(0, "a colour (white, pink, brown)")
        if colour not in NOISES:
            raise line.error(f"noise '{colour}' is not one of {', '.join(NOISES)}")
        source = [NOISES[colour]]
        duration = line.to_number(line.word(1, "a duration in seconds"), "duration", 0.001, MAX_SECONDS)
    else:
        raise line.error(f"a sound holds 'tone' and 'noise' lines, not '{line.head}'")
    effects = []
    for key in ("highpass", "lowpass"):
        hz = line.number_option(key, None, 10, 20000)
        if hz is not None:
            effects += [key, f"{hz:g}"]
    if "bandpass" in line.options:
        centre, width = line.numbers_option("bandpass", 2)
        effects += ["bandpass", f"{centre:g}", f"{width:g}"]
    if "tremolo" in line.options:
        speed, depth = line.numbers_option("tremolo", 2)
        effects += ["tremolo", f"{speed:g}", f"{depth:g}"]
    return {
        "source": source,
        "duration": duration,
        "effects": effects,
        "at": _seconds(line, "at", 0.0),
        "gain": line.number_option("gain", 0.0, -60, 24),
        "attack": _seconds(line, "attack", 0.005),
        "decay": _seconds(line, "decay", 0.0),
        "sustain": line.number_option("sustain", 1.0, 0, 1),
        "release": _seconds(line, "release", 0.02),
        "offset": line.number_option("offset", 0.0, 0, 10),
    }


def parse_sound(line):
    name = line.word(0, "a sound name")
    if not re.match(r"^[A-Za-z0-9_][A-Za-z0-9_/-]*$", name) or ".." in name:
        raise line.error(f"sound name '{name}' may hold only letters, digits, '_', '-' and '/'")
    line.check_options({"loop", "level"})
    if not line.children:
        raise line.error(f"sound '{name}' has no tone or noise")
    layers = [parse_layer(child) for child in line.children]
    loop = line.number_option("loop", 0, 0, 1) == 1
    return name, {"layers": layers, "loop": loop, "level": line.number_option("level", 0.0, -30, 0)}


def _envelope(layer, count):
    attack, decay, release = (int(layer[k] * RATE) for k in ("attack", "decay", "release"))
    sustain = layer["sustain"]
    release = min(release, count)
    gain = 10 ** (layer["gain"] / 20)
    out = []
    for i in range(count):
        if i < attack:
            level = i / attack
        elif i < attack + decay:
            level = 1 - (1 - sustain) * (i - attack) / decay
        else:
            level = sustain
        remaining = count - i
        if remaining < release:
            level *= remaining / release
        out.append(level * gain)
    return out


def synthesize(layer, where):
    """One layer's samples from SoX, shaped by its envelope."""
    duration = layer["duration"] + layer["offset"]
    command = ["sox", "-R", "-D", "-n", "-t", "f32", "-r", str(RATE), "-c", "1", "-",
               "synth", f"{duration:g}", *layer["source"], *layer["effects"]]
    if layer["offset"]:
        command += ["trim", f"{layer['offset']:g}"]
    try:
        result = subprocess.run(command, capture_output=True, timeout=TOOL_SECONDS, check=False)
    except subprocess.TimeoutExpired:
        raise SourceError(*where, "SoX took too long") from None
    except FileNotFoundError:
        raise SourceError(*where, "SoX is not installed (Debian package sox)") from None
    if result.returncode != 0:
        raise SourceError(*where, f"SoX failed: {result.stderr.decode(errors='replace').strip()}")
    samples = array.array("f")
    samples.frombytes(result.stdout[: len(result.stdout) // 4 * 4])
    envelope = _envelope(layer, len(samples))
    return [s * e for s, e in zip(samples, envelope)]


def mix(layers):
    length = max(int(l["at"] * RATE) + len(l["samples"]) for l in layers)
    out = [0.0] * length
    for layer in layers:
        start = int(layer["at"] * RATE)
        for i, s in enumerate(layer["samples"]):
            out[start + i] += s
    return out


def loudest_window(samples):
    """RMS of the loudest 50 ms window: close to how loud a short sound seems."""
    window = max(1, int(WINDOW_SECONDS * RATE))
    squares = [s * s for s in samples]
    total = sum(squares[:window])
    best = total
    for i in range(window, len(squares)):
        total += squares[i] - squares[i - window]
        best = max(best, total)
    return math.sqrt(max(best, 0.0) / min(window, len(samples)))


def level_match(samples, level_db):
    rms = loudest_window(samples)
    if rms <= 1e-9:
        return None
    gain = 10 ** ((TARGET_DB + level_db) / 20) / rms
    peak = max(abs(s) for s in samples) * gain
    ceiling = 10 ** (PEAK_DB / 20)
    if peak > ceiling:
        gain *= ceiling / peak
    return [s * gain for s in samples]


def make_loop(samples, crossfade):
    """Folds the last `crossfade` samples into the start (equal power), so the end runs into the start."""
    crossfade = min(crossfade, len(samples) // 3)
    body = samples[: len(samples) - crossfade]
    tail = samples[len(samples) - crossfade :]
    for i in range(crossfade):
        t = i / crossfade
        body[i] = body[i] * math.sin(t * math.pi / 2) + tail[i] * math.cos(t * math.pi / 2)
    return body


def end_on_silence(samples):
    count = min(len(samples), int(END_FADE_SECONDS * RATE))
    for i in range(count):
        samples[len(samples) - 1 - i] *= i / count
    return samples


def wav_bytes(samples):
    pcm = array.array("h", (max(-32767, min(32767, round(s * 32767))) for s in samples))
    out = io.BytesIO()
    with wave.open(out, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(pcm.tobytes())
    return out.getvalue()


def encode_ogg(wav, serial, where):
    command = ["oggenc", "-Q", "-q", "4", "-s", str(serial), "-o", "-", "-"]
    try:
        result = subprocess.run(command, input=wav, capture_output=True, timeout=TOOL_SECONDS, check=False)
    except subprocess.TimeoutExpired:
        raise SourceError(*where, "the Ogg encoder took too long") from None
    except FileNotFoundError:
        raise SourceError(*where, "oggenc is not installed (Debian package vorbis-tools)") from None
    if result.returncode != 0 or not result.stdout:
        raise SourceError(*where, f"the Ogg encoder failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


def build_sound(args):
    """Step: renders one recipe into its Ogg file."""
    where = (args["file"], args["line"])
    recipe = args["recipe"]
    layers = []
    for layer, line in zip(recipe["layers"], args["lines"]):
        layers.append({"at": layer["at"], "samples": synthesize(layer, (args["file"], line))})
    samples = mix(layers)
    if recipe["loop"]:
        samples = make_loop(samples, int(LOOP_CROSSFADE_SECONDS * RATE))
    samples = level_match(samples, recipe["level"])
    if samples is None:
        raise SourceError(*where, f"sound '{args['name']}' is silent")
    if not recipe["loop"]:
        samples = end_on_silence(samples)
    wav = wav_bytes(samples)
    data = encode_ogg(wav, zlib.crc32(args["name"].encode()), where)
    write_if_changed(args["output"], data)
    # The stream serial differs by name, so sameness is judged on the samples.
    return {"seconds": round(len(samples) / RATE, 3), "digest": hashlib.sha256(wav).hexdigest()}


class Sounds:
    def __init__(self, context):
        self.c = context
        self.made = {}  # sound name -> (file, line)

    def plan(self, files):
        steps = []
        for path in files:
            for line in self.c.parse(path):
                if line.head != "sound":
                    self.c.fail(line.error(f"a sound file holds 'sound' lines, not '{line.head}'"))
                    continue
                try:
                    name, recipe = parse_sound(line)
                except SourceError as error:
                    self.c.fail(error)
                    continue
                if name in self.made:
                    self.c.fail(line.error(f"sound '{name}' is already made at {self.made[name][0]}:{self.made[name][1]}"))
                    continue
                self.made[name] = (line.path, line.number)
                output = f"audio-ogg/{name}.ogg"
                args = {"name": name, "recipe": recipe, "lines": [c.number for c in line.children],
                        "file": line.path, "line": line.number, "output": os.path.join(self.c.out, output)}
                steps.append(Step(f"sound {name}", build_sound, args, [output], [], line.text(),
                                  (line.path, line.number)))
        return steps

    def check_unique(self, results):
        """No two sound files may be the same."""
        by_digest = {}
        for key, result in sorted(results.items()):
            if not key.startswith("sound "):
                continue
            name = key[len("sound "):]
            other = by_digest.setdefault(result.get("digest"), name)
            if other != name:
                file, line = self.made[name]
                self.c.fail(SourceError(file, line, f"sound '{name}' comes out the same as '{other}'"))
