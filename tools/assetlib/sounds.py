"""Every sound the game plays: effects, ambience loops, spoken lines and music, from art/sounds/.

Sources (art/sounds/, described in art/sounds/README.md):
  effects.toml  effects and ambience as layers of sox synth chains, mixed, shaped and levelled
  voices.toml   voice presets and the spoken lines (espeak-ng), same layer model as the effects
  music.toml    instruments as sox synth chains and tunes as note sequences

Outputs: assets/sound/<key>.mp3 (one WAV: the sounds marked format = "wav"). All audio is made
at 44.1 kHz, because SDL2_mixer's MP3 decoder honours the encoder-delay and padding fields of
lame's header at 44.1 kHz and at 64 kbit/s and up: that is what makes a looped MP3 seamless.

Reproducible bytes: sox runs with -R (its noise, dither and pluck generators start from a fixed
seed), espeak-ng and lame are deterministic, and lame writes no ReplayGain or ID3 data. Scratch
files live in the run's temporary folder and never reach an output.
"""
import ast
import concurrent.futures
import math
import operator
import os
import re
import subprocess
import tomllib

STEP = "sounds"

RATE = 44100
F32 = ["-b", "32", "-e", "floating-point"]

# Level targets per kind: the highest peak (dBFS) and the highest loudness, measured as the loudest
# 50 ms RMS window of a roughly loudness-weighted copy (low cut, +4 dB above 1.5 kHz, where the ear
# is most sensitive). A sound gets whichever gain meets both, so a dense noise burst does not come
# out louder than a thin chime of the same peak.
LEVELS = {
    "fx": (-3.0, -11.0),
    "voice": (-3.0, -13.0),
    "ambience": (-12.0, -24.0),
    "music": (-4.0, -15.0),
}
LOUDNESS_WEIGHTING = ["highpass", "60", "treble", "4", "1500"]

# lame settings, fixed: constant bit rate, best-quality search, no ReplayGain analysis. The
# Info/LAME header stays: it carries the delay and padding that gapless decoding trims.
LAME_MONO = ["lame", "--quiet", "--noreplaygain", "-q", "2", "--resample", "44.1", "-m", "m", "-b", "64"]
LAME_STEREO = ["lame", "--quiet", "--noreplaygain", "-q", "2", "--resample", "44.1", "-m", "j", "-b", "96"]

# sox effect names that may follow a synth in a chain: headroom is inserted before the first one.
SOX_EFFECTS = {
    "allpass", "band", "bandpass", "bandreject", "bass", "bend", "biquad", "chorus", "compand",
    "contrast", "dcshift", "deemph", "delay", "dither", "earwax", "echo", "echos", "equalizer",
    "fade", "flanger", "gain", "highpass", "hilbert", "loudness", "lowpass", "mcompand", "norm",
    "overdrive", "pad", "phaser", "pitch", "rate", "remix", "repeat", "reverb", "reverse",
    "riaa", "silence", "sinc", "speed", "stat", "stats", "swap", "tempo", "treble", "tremolo",
    "trim", "upsample", "vol",
}
# sox 14.4 renders an exponential '/' sweep as a constant (a DC step, no tone) for every wave but
# sine and pluck; '-' is the same sweep in steps and works for all of them.
BROKEN_SWEEP_WAVES = {"square", "triangle", "sawtooth", "trapezium", "exp"}
# A synth makes full-scale waves; this much headroom keeps filters and mixes from clipping.
SYNTH_HEADROOM = ["gain", "-12"]


class RecipeError(Exception):
    """A source file entry that cannot be rendered: bad note, bad expression, wrong bar length."""


# --- expressions and notes ---------------------------------------------------------------------

NOTE_RE = re.compile(r"\b([A-G])([#b]?)(-?\d)\b")
SEMITONES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """Equal-tempered frequency of a note name such as A4 (440 Hz), F#3 or Bb5."""
    m = NOTE_RE.fullmatch(name)
    if not m:
        raise RecipeError(f"not a note name: {name!r}")
    letter, accidental, octave = m.groups()
    semis = SEMITONES[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return 440.0 * 2.0 ** (semis / 12.0)


_OPS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
        ast.Div: operator.truediv, ast.USub: operator.neg, ast.UAdd: operator.pos}


def _eval(node, names):
    if isinstance(node, ast.Expression):
        return _eval(node.body, names)
    if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
        return float(node.value)
    if isinstance(node, ast.Name):
        if node.id not in names:
            raise RecipeError(f"unknown name {node.id!r}")
        return float(names[node.id])
    if isinstance(node, ast.BinOp) and type(node.op) in _OPS:
        return _OPS[type(node.op)](_eval(node.left, names), _eval(node.right, names))
    if isinstance(node, ast.UnaryOp) and type(node.op) in _OPS:
        return _OPS[type(node.op)](_eval(node.operand, names))
    raise RecipeError("only numbers, names and + - * / are allowed")


def expand(text, names=None):
    """Replaces every {expression} in a chain by its value: note names (C5), the given names and
    + - * / work, so "{C5}" is 523.251 and "{f*2}" is an octave above the note being rendered."""
    names = dict(names or {})

    def one(m):
        expr = NOTE_RE.sub(lambda n: repr(note_hz(n.group(0))), m.group(1))
        try:
            value = _eval(ast.parse(expr.strip(), mode="eval"), names)
        except (SyntaxError, ZeroDivisionError) as e:
            raise RecipeError(f"bad expression {{{m.group(1)}}}: {e}") from None
        return f"{value:.6f}".rstrip("0").rstrip(".")

    return re.sub(r"\{([^}]*)\}", one, text)


def with_headroom(tokens):
    """A synth chain with SYNTH_HEADROOM put in after the synth effects, before anything else."""
    if not tokens or tokens[0] != "synth":
        return tokens
    for i, t in enumerate(tokens):
        if i > 0 and t in SOX_EFFECTS:
            return tokens[:i] + SYNTH_HEADROOM + tokens[i:]
    return tokens + SYNTH_HEADROOM


def samples(seconds):
    return int(round(float(seconds) * RATE))


# --- running the tools -------------------------------------------------------------------------

class Renderer:
    """Runs sox, espeak-ng and lame for one output, in a scratch folder of its own."""

    def __init__(self, ctx, key, folder):
        self.ctx = ctx
        self.key = key
        self.folder = folder
        self.count = 0
        os.makedirs(folder, exist_ok=True)

    def tmp(self, stem):
        self.count += 1
        return os.path.join(self.folder, f"{self.count:04d}-{stem}.wav")

    def tool(self, args):
        """Runs a tool; raises RecipeError with its message when it fails."""
        try:
            res = subprocess.run(args, check=True, capture_output=True)
        except FileNotFoundError as e:
            raise RecipeError(f"{args[0]} is missing ({e}); run scripts/install-deps --tools") from None
        except subprocess.CalledProcessError as e:
            msg = e.stderr.decode(errors="replace").strip()
            raise RecipeError(f"{' '.join(map(str, args))}: {msg}") from None
        return res

    def sox(self, *args):
        res = self.tool(["sox", "-R", "-V2", *map(str, args)])
        warn = res.stderr.decode(errors="replace")
        if "clipped" in warn:
            first = warn.strip().splitlines()[0]
            print(f"make-assets: note: {self.key}: {first}")
        return res

    def length(self, path):
        """Sample frames in a file."""
        out = self.tool(["soxi", "-s", path]).stdout.decode().strip()
        return int(out)

    def stats(self, path, *effects):
        """(peak dB, loudest RMS window dB) of the file after the given effects."""
        err = self.sox(path, "-n", *effects, "stats").stderr.decode(errors="replace")

        def field(name):
            m = re.search(rf"^{re.escape(name)}\s+(-?[\d.]+|-inf)", err, re.M)
            if not m:
                raise RecipeError(f"sox stats gave no {name!r}")
            return -math.inf if m.group(1) == "-inf" else float(m.group(1))

        return field("Pk lev dB"), field("RMS Pk dB")

    # --- building blocks -----------------------------------------------------------------------

    def synth(self, chain, names=None, at=0.0, gain=0.0, exact=None):
        """A mono float file made by a sox chain that starts from silence ("synth ..."), shifted
        later by at seconds. exact forces the length in samples."""
        tokens = with_headroom(expand(chain, names).split())
        for wave, freq in zip(tokens, tokens[1:]):
            if wave in BROKEN_SWEEP_WAVES and "/" in freq:
                raise RecipeError(f"{wave} {freq}: sox makes a flat line of a '/' sweep on a {wave}; "
                                  "sweep with ':' (linear) or '-' (exponential) instead")
        out = self.tmp("synth")
        args = ["-r", RATE, "-n", "-c", 1, *F32, out, *tokens]
        if gain:
            args += ["gain", gain]
        if exact is not None:
            args += ["pad", "0", "64s", "trim", "0", f"{exact}s"]
        if at:
            args += ["pad", f"{samples(at)}s"]
        self.sox(*args)
        return out

    def speech(self, layer, voices, at=0.0, gain=0.0):
        """A spoken phrase: espeak-ng with the named voice preset, its sox chain, resampled to the
        house rate with leading and trailing silence cut, so at places the first sound."""
        name = layer.get("voice", "narrator")
        if name not in voices:
            raise RecipeError(f"unknown voice {name!r}")
        v = {**voices[name], **{k: layer[k] for k in ("speed", "pitch", "gap") if k in layer}}
        raw = self.tmp("espeak")
        args = ["espeak-ng", "-v", v["espeak"], "-s", str(v.get("speed", 130)),
                "-p", str(v.get("pitch", 50)), "-w", raw]
        if "gap" in v:
            args += ["-g", str(v["gap"])]
        self.tool(args + [layer["say"]])
        out = self.tmp("speech")
        chain = expand(v.get("sox", "")).split()
        trim_silence = ["silence", "1", "0.004", "-48d", "reverse", "silence", "1", "0.004", "-54d", "reverse"]
        args = [raw, "-c", 1, *F32, out, "gain", "-6", *trim_silence, *chain, "rate", "-v", RATE]
        if gain:
            args += ["gain", gain]
        if at:
            args += ["pad", f"{samples(at)}s"]
        self.sox(*args)
        return out

    def mix(self, files, stem="mix"):
        """Mixes files (each scaled by 1/count, so nothing clips; levels are set afterwards)."""
        if len(files) == 1:
            return files[0]
        out = self.tmp(stem)
        self.sox("-m", *files, *F32, out)
        return out

    def add(self, files, stem="sum"):
        """Adds files at full scale (for parts that must keep their relative level exactly)."""
        if len(files) == 1:
            return files[0]
        out = self.tmp(stem)
        args = ["-m"]
        for f in files:
            args += ["-v", "1", f]
        self.sox(*args, *F32, out)
        return out

    def concat(self, files, stem="concat"):
        if len(files) == 1:
            return files[0]
        out = self.tmp(stem)
        self.sox(*files, *F32, out)
        return out

    def effect(self, path, chain, stem="fx"):
        if not chain:
            return path
        out = self.tmp(stem)
        self.sox(path, *F32, out, *chain)
        return out

    def loop_crossfade(self, path, length, xfade, curve):
        """A seamless loop of length samples from a longer file: the part past the loop point is
        faded out over the start while the start fades in, so the last sample runs straight into
        the first. curve "q" keeps the power of unrelated noise; "t" keeps the sum of one signal."""
        body = self.effect(path, ["pad", "0", f"{length + xfade}s", "trim", "0", f"{length + xfade}s"], "body")
        if xfade == 0:
            return self.effect(body, ["trim", "0", f"{length}s"], "loop")
        head = self.effect(body, ["trim", "0", f"{length}s", "fade", curve, f"{xfade}s"], "head")
        tail = self.effect(body, ["trim", f"{length}s", "fade", curve, "0", f"{xfade}s", f"{xfade}s"], "tail")
        return self.add([head, tail], "loop")

    def loop_fold(self, path, length):
        """A seamless loop of length samples: whatever rings on past the loop point (note tails)
        is added onto the start, which is what an endlessly repeated loop sounds like there."""
        total = self.length(path)
        head = self.effect(path, ["pad", "0", f"{length}s", "trim", "0", f"{length}s"], "head")
        if total <= length:
            return head
        tail = self.effect(path, ["trim", f"{length}s"], "tail")
        return self.add([head, tail], "loop")

    def loop_post(self, path, length, chain):
        """Applies a chain to a loop as it sounds while looping: the effect runs over three
        copies and the last copy is kept, so echoes and reverb tails wrap round the seam."""
        if not chain:
            return path
        return self.effect(path, ["repeat", "2", *chain, "trim", f"{2 * length}s", f"{length}s"], "looppost")

    def level(self, path, kind, looped, overrides):
        """The file at its kind's level as 16-bit PCM. One-shots first get 0.5 ms / 10 ms edge
        fades so they can never click; loops keep every sample, their seam is continuous."""
        peak_target, loud_target = LEVELS[kind]
        peak_target = overrides.get("peak", peak_target)
        loud_target = overrides.get("loudness", loud_target)
        if not looped:
            path = self.effect(path, ["fade", "h", "22s", f"{self.length(path)}s", "441s"], "edges")
        peak, _ = self.stats(path)
        _, loud = self.stats(path, *LOUDNESS_WEIGHTING)
        if peak == -math.inf:
            raise RecipeError("the sound is silent")
        gain = min(peak_target - peak, loud_target - loud)
        out = self.tmp("level")
        self.sox(path, "-b", 16, "-e", "signed-integer", out, "gain", f"{gain:.3f}")
        return out

    def encode(self, path, stereo, fmt):
        if fmt == "wav":
            with open(path, "rb") as f:
                return f.read()
        out = os.path.join(self.folder, "out.mp3")
        self.tool([*(LAME_STEREO if stereo else LAME_MONO), path, out])
        with open(out, "rb") as f:
            return f.read()


# --- effects and spoken lines ------------------------------------------------------------------

def expand_layers(layers):
    """Layers as dicts: a string is a sox chain; notes = "C6 E6" with step = seconds makes one
    layer per note, step seconds apart, each with {f} set to its note (for sox or tone layers)."""
    out = []
    for layer in layers:
        if isinstance(layer, str):
            layer = {"sox": layer}
        if "notes" in layer:
            step = float(layer.get("step", 0.1))
            for i, n in enumerate(layer["notes"].split()):
                one = {k: v for k, v in layer.items() if k not in ("notes", "step")}
                one["at"] = float(layer.get("at", 0.0)) + i * step
                one["note"] = n
                out.append(one)
        else:
            out.append(layer)
    return out


def render_layer(r, layer, voices, tones):
    at = float(layer.get("at", 0.0))
    gain = float(layer.get("gain", 0.0))
    if "say" in layer:
        return r.speech(layer, voices, at, gain)
    names = {"f": note_hz(layer["note"])} if "note" in layer else {}
    if "tone" in layer:
        if layer["tone"] not in tones:
            raise RecipeError(f"unknown tone {layer['tone']!r}")
        tone = tones[layer["tone"]]
        if "note" not in layer:
            names["f"] = note_hz(tone.get("note", "C5"))
        ring = float(tone.get("ring", layer.get("len", 0.5)))
        length = float(layer.get("len", ring))
        names.update({"len": length, "ring": ring, "rel": float(tone.get("release", 0.05)),
                      "hold": max(length - float(tone.get("release", 0.05)), 0.01)})
        return r.synth(tone["sox"], names, at, gain + float(tone.get("gain", 0.0)))
    if "sox" in layer:
        return r.synth(layer["sox"], names, at, gain)
    raise RecipeError('a layer needs sox = "...", tone = "..." or say = "..."')


def render_sound(r, recipe, voices, tones):
    """One effect or spoken line: layers mixed, shaped, made a loop if asked, levelled, encoded."""
    parts = [render_layer(r, layer, voices, tones) for layer in expand_layers(recipe.get("layers", []))]
    if not parts:
        raise RecipeError("no layers")
    mixed = r.mix(parts)
    post = expand(recipe.get("post", "")).split()
    loop = recipe.get("loop")
    if loop:
        length = samples(loop["length"])
        xfade = samples(loop.get("xfade", 0.0))
        body = r.loop_crossfade(mixed, length, xfade, loop.get("curve", "q"))
        shaped = r.loop_post(body, length, post)
    else:
        shaped = r.effect(mixed, post)
    kind = recipe.get("level", "fx")
    if kind not in LEVELS:
        raise RecipeError(f"unknown level {kind!r}")
    final = r.level(shaped, kind, bool(loop), recipe)
    return r.encode(final, False, recipe.get("format", "mp3"))


# --- music -------------------------------------------------------------------------------------

TOKEN_RE = re.compile(r"^(?P<what>[^:!~]+)(?::(?P<len>[\d./]+))?(?P<accent>[!~]?)$")


def parse_length(text):
    if "/" in text:
        a, b = text.split("/")
        return float(a) / float(b)
    return float(text)


def expand_phrases(text, phrases, depth=0):
    """Replaces @name and @name*N by the tune's phrases, recursively."""
    if depth > 8:
        raise RecipeError("phrases nest too deep")

    def one(m):
        name, times = m.group(1), int(m.group(2) or 1)
        if name not in phrases:
            raise RecipeError(f"unknown phrase @{name}")
        return " ".join([expand_phrases(phrases[name], phrases, depth + 1)] * times)

    return re.sub(r"@(\w+)(?:\*(\d+))?", one, text)


def parse_part(text, unit, meter, where):
    """Events (start beat, length in beats, notes or [] for a rest, gain dB) from a note line.
    Bars are checked: every | must fall on a bar line."""
    events = []
    beat = 0.0
    bar = 1
    for tok in text.split():
        if tok == "|":
            if abs(beat - round(beat / meter) * meter) > 1e-6 or round(beat / meter) != bar:
                raise RecipeError(f"{where}: bar {bar} holds {beat - (bar - 1) * meter:g} beats, not {meter}")
            bar += 1
            continue
        m = TOKEN_RE.match(tok)
        if not m:
            raise RecipeError(f"{where}: bad token {tok!r}")
        length = parse_length(m.group("len")) if m.group("len") else unit
        what = m.group("what")
        gain = {"!": 3.0, "~": -5.0, "": 0.0}[m.group("accent")]
        if what == "r":
            notes = []
        elif what == "x":
            notes = ["x"]
        else:
            notes = what.split("+")
            for n in notes:
                note_hz(n)
        if notes:
            events.append((beat, length, tuple(notes), gain))
        beat += length
    return events, beat


class Tune:
    """A tune from music.toml, rendered part by part into one seamless stereo loop."""

    def __init__(self, r, key, tune, instruments):
        self.r = r
        self.key = key
        self.tune = tune
        self.instruments = instruments
        self.meter = int(tune.get("meter", 4))
        # A sixteenth note is a whole number of samples, so every note starts on an exact sample.
        self.beat = int(round(RATE * 60.0 / float(tune["bpm"]) / 4.0)) * 4
        self.bars = int(tune["bars"])
        self.length = self.bars * self.meter * self.beat
        self.cache = {}

    def at(self, beats):
        return int(round(beats * self.beat))

    def note(self, inst, notes, sound, gain):
        """One event of sound samples: each note of a chord from the instrument's chain, mixed."""
        key = (id(inst), notes, sound, gain)
        if key in self.cache:
            return self.cache[key]
        files = []
        for n in notes:
            f = note_hz(inst.get("note", "C4")) if n == "x" else note_hz(n)
            hold = sound / RATE - float(inst.get("release", 0.0))
            names = {"f": f, "len": sound / RATE, "hold": max(hold, 0.01),
                     "rel": float(inst.get("release", 0.0)), "ring": float(inst.get("ring", sound / RATE))}
            files.append(self.r.synth(inst["sox"], names, exact=sound))
        out = self.r.add(files, "chord") if len(files) > 1 else files[0]
        g = gain + float(inst.get("gain", 0.0)) - 6.0 * math.log2(len(files)) / 2.0
        if g:
            out = self.r.effect(out, ["gain", f"{g:.3f}"], "notegain")
        self.cache[key] = out
        return out

    def silence(self, n):
        key = ("silence", n)
        if key not in self.cache:
            out = self.r.tmp("silence")
            self.r.sox("-r", RATE, "-c", 1, "-n", *F32, out, "trim", "0", f"{n}s")
            self.cache[key] = out
        return self.cache[key]

    def part(self, entry, tail):
        """One part as a mono file of loop length plus tail. Events are spread round-robin over a
        few lanes, so each note can ring over the next ones; a lane is its notes end to end."""
        name = entry.get("name", "?")
        where = f"{self.key}/{name}"
        inst_name = entry["instrument"]
        if inst_name not in self.instruments:
            raise RecipeError(f"{where}: unknown instrument {inst_name!r}")
        inst = self.instruments[inst_name]
        text = expand_phrases(entry["notes"], self.tune.get("phrases", {}))
        text = " ".join([text] * int(entry.get("repeat", 1)))
        events, beats = parse_part(text, float(entry.get("unit", 1.0)), self.meter, where)
        if abs(beats - self.bars * self.meter) > 1e-6:
            raise RecipeError(f"{where}: {beats:g} beats, the tune has {self.bars * self.meter}")
        lanes = int(entry.get("lanes", inst.get("lanes", 3)))
        ring = samples(inst.get("ring", 1.0))
        sustain = bool(inst.get("sustain", False))
        release = samples(inst.get("release", 0.0))
        legato = float(inst.get("legato", 0.95))
        total = self.length + tail
        lane_files = []
        for lane in range(lanes):
            mine = events[lane::lanes]
            if not mine:
                continue
            pieces = []
            cursor = 0
            for i, (start, length, notes, gain) in enumerate(mine):
                s = self.at(start)
                if s > cursor:
                    pieces.append(self.silence(s - cursor))
                nxt = self.at(mine[i + 1][0]) if i + 1 < len(mine) else total
                room = nxt - s
                want = self.at(length * legato) + release if sustain else ring
                sound = max(min(want, room), 64)
                piece = self.note(inst, notes, sound, gain)
                if room > sound:
                    piece = self.r.effect(piece, ["pad", "0", f"{room - sound}s"], "room")
                pieces.append(piece)
                cursor = s + room
            lane_files.append(self.r.concat(pieces, "lane"))
        out = self.r.add(lane_files, "part")
        out = self.r.effect(out, ["pad", "0", f"{total}s", "trim", "0", f"{total}s",
                                  *expand(entry.get("sox", "")).split()], "partfx")
        return out

    def render(self):
        tail = samples(self.tune.get("tail", 3.0))
        stereo = []
        for entry in self.tune["parts"]:
            mono = self.part(entry, tail)
            pan = float(entry.get("pan", 0.0))  # -1 left .. +1 right, constant power
            g = float(entry.get("gain", 0.0))
            left = math.cos((pan + 1) * math.pi / 4) * math.sqrt(2) * 10 ** (g / 20)
            right = math.sin((pan + 1) * math.pi / 4) * math.sqrt(2) * 10 ** (g / 20)
            stereo.append(self.r.effect(mono, ["remix", f"1v{left:.4f}", f"1v{right:.4f}"], "pan"))
        dry = self.r.add(stereo, "dry")
        looped = self.r.loop_fold(dry, self.length)
        return self.r.loop_post(looped, self.length, expand(self.tune.get("post", "")).split())


def render_tune(r, recipe, instruments):
    tune = Tune(r, r.key, recipe, instruments)
    final = r.level(tune.render(), "music", True, recipe)
    return r.encode(final, True, "mp3")


# --- the step ----------------------------------------------------------------------------------

def load(ctx, name):
    path = ctx.art_path("sounds", name)
    try:
        with open(path, "rb") as f:
            return tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        ctx.error(f"{path}: {e}")
        return {}


def build(ctx):
    """Renders every sound in art/sounds/ into assets/sound/."""
    effects = load(ctx, "effects.toml")
    voices_file = load(ctx, "voices.toml")
    music = load(ctx, "music.toml")
    voices = voices_file.get("voice", {})
    instruments = music.get("instrument", {})
    tones = {**instruments, **effects.get("tone", {})}

    def sound(r, rec):
        return render_sound(r, rec, voices, tones)

    def tune(r, rec):
        return render_tune(r, rec, instruments)

    jobs = [(key, rec, sound) for key, rec in effects.get("sound", {}).items()]
    jobs += [(key, {"level": "voice", **rec}, sound) for key, rec in voices_file.get("line", {}).items()]
    jobs += [(key, rec, tune) for key, rec in music.get("tune", {}).items()]

    keys = [k for k, _, _ in jobs]
    dupes = sorted({k for k in keys if keys.count(k) > 1})
    if dupes:
        ctx.error("sounds defined twice: " + ", ".join(dupes))

    def run(job):
        key, recipe, fn = job
        r = Renderer(ctx, key, ctx.tmp_path(os.path.join("sounds", key)))
        try:
            return key, recipe, fn(r, recipe), None
        except (RecipeError, KeyError, ValueError, TypeError) as e:
            return key, recipe, None, f"{type(e).__name__}: {e}" if not isinstance(e, RecipeError) else str(e)

    workers = max(1, min(16, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(run, jobs))

    total = 0
    for key, recipe, data, err in sorted(results, key=lambda x: x[0]):
        if err:
            ctx.error(f"sound {key}: {err}")
            continue
        ext = recipe.get("format", "mp3")
        ctx.write_bytes(f"sound/{key}.{ext}", data)
        total += len(data)
    print(f"make-assets: sounds: {len(results)} made, {total / 1e6:.2f} MB")
