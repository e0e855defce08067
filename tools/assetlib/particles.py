"""Particle emitters: art/particles/*.toml become assets/particles/*.plist.

  art/particles/fireworks.toml  ->  assets/particles/fireworks.plist

A source names its texture, how particles are born (count, duration, life, angle, spread), how
they move (a [gravity] or a [radial] table) and how their size, spin and colour change; the
format is described in art/particles/README.md. The output is the XML property list with the
usual emitter-designer keys that the engine reads (platform/engine/particles/EmitterConfig.h):
every key written, in sorted order, numbers with at most four decimals and no float noise, so
the same source always gives the same bytes. textureFileName is relative to the plist's folder;
the texture itself is a picture drawn under art/pictures/particles/ (the pictures step makes
the PNG). Textures are never embedded.
"""
import os
import tomllib
from xml.sax.saxutils import escape

STEP = "particles"
ORDER = 40

OUT_DIR = "particles"

# GL blend factors written for straight-alpha textures (the engine adapts them to its
# premultiplied ones).
GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 0x0302, 0x0303
BLENDS = {"alpha": (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), "additive": (GL_SRC_ALPHA, GL_ONE)}
POSITION_TYPES = {"free": 0, "relative": 1, "grouped": 2}
INTEGER_KEYS = {"maxParticles", "emitterType", "positionType", "blendFuncSource", "blendFuncDestination"}

TOP_KEYS = {"texture", "blend", "position_type", "max_particles", "duration", "life", "angle",
            "source", "spread", "size", "end_size", "spin", "end_spin", "color", "gravity", "radial"}
COLOR_KEYS = {"start", "start_variance", "end", "end_variance"}
GRAVITY_KEYS = {"speed", "gravity", "radial_accel", "tangential_accel"}
RADIAL_KEYS = {"start_radius", "end_radius", "turn"}


class SourceError(Exception):
    """A source entry that cannot become an emitter key."""


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _pair(table, key, where, default=(0.0, 0.0), minimum=None):
    """A [value, variance] entry (a bare number has no variance)."""
    v = table.get(key, list(default))
    if _is_number(v):
        v = [v, 0]
    if not (isinstance(v, list) and len(v) == 2 and all(_is_number(x) for x in v)):
        raise SourceError(f"{where}: {key} is a number or [value, variance]")
    if minimum is not None and v[0] < minimum:
        raise SourceError(f"{where}: {key} must be at least {minimum}")
    return float(v[0]), float(v[1])


def _xy(table, key, where):
    v = table.get(key, [0, 0])
    if not (isinstance(v, list) and len(v) == 2 and all(_is_number(x) for x in v)):
        raise SourceError(f"{where}: {key} is [x, y]")
    return float(v[0]), float(v[1])


def _hex(text, where):
    if not (isinstance(text, str) and len(text) == 7 and text[0] == "#"):
        raise SourceError(f"{where}: {text!r} is not a #RRGGBB colour")
    try:
        return [int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]
    except ValueError:
        raise SourceError(f"{where}: {text!r} is not a #RRGGBB colour") from None


def _color(value, where):
    """"#RRGGBB" (opaque), ["#RRGGBB", alpha] or [r, g, b, a] in 0..1 -> [r, g, b, a]."""
    if isinstance(value, str):
        return _hex(value, where) + [1.0]
    if isinstance(value, list) and len(value) == 2 and isinstance(value[0], str) and _is_number(value[1]):
        return _hex(value[0], where) + [float(value[1])]
    if isinstance(value, list) and len(value) == 4 and all(_is_number(x) for x in value):
        return [float(x) for x in value]
    raise SourceError(f"{where}: a colour is \"#RRGGBB\", [\"#RRGGBB\", alpha] or [r, g, b, a]")


def _variance(value, where):
    if isinstance(value, list) and len(value) == 4 and all(_is_number(x) for x in value):
        return [float(x) for x in value]
    raise SourceError(f"{where}: a colour variance is [r, g, b, a]")


def _check_keys(table, allowed, where):
    unknown = sorted(set(table) - allowed)
    if unknown:
        raise SourceError(f"{where}: unknown key(s) {', '.join(unknown)} (known: {', '.join(sorted(allowed))})")


def emitter_keys(src, name, where):
    """The property-list dictionary (key -> number or string) for one source table."""
    _check_keys(src, TOP_KEYS, where)
    texture = src.get("texture")
    if not isinstance(texture, str) or not texture.endswith(".png") or texture.startswith("/") or ".." in texture:
        raise SourceError(f"{where}: texture must be a .png beside the plist (such as \"sparkle.png\")")
    blend = src.get("blend", "alpha")
    if blend not in BLENDS:
        raise SourceError(f"{where}: blend is one of {', '.join(BLENDS)}")
    position_type = src.get("position_type", "free")
    if position_type not in POSITION_TYPES:
        raise SourceError(f"{where}: position_type is one of {', '.join(POSITION_TYPES)}")
    count = src.get("max_particles")
    if not isinstance(count, int) or isinstance(count, bool) or count < 1:
        raise SourceError(f"{where}: max_particles must be a whole number of at least 1")
    duration = src.get("duration", -1)
    if not _is_number(duration) or (duration < 0 and duration != -1):
        raise SourceError(f"{where}: duration is seconds, or -1 for forever")
    if ("gravity" in src) == ("radial" in src):
        raise SourceError(f"{where}: give exactly one of the tables [gravity] and [radial]")

    keys = {
        "configName": name,
        "textureFileName": texture,
        "blendFuncSource": BLENDS[blend][0],
        "blendFuncDestination": BLENDS[blend][1],
        "positionType": POSITION_TYPES[position_type],
        "maxParticles": count,
        "duration": float(duration),
    }
    life, life_var = _pair(src, "life", where, (1, 0))
    if life <= 0 or life - abs(life_var) <= 0:
        raise SourceError(f"{where}: life minus its variance must stay above 0")
    keys["particleLifespan"], keys["particleLifespanVariance"] = life, life_var
    keys["angle"], keys["angleVariance"] = _pair(src, "angle", where, (90, 0))
    keys["sourcePositionx"], keys["sourcePositiony"] = _xy(src, "source", where)
    keys["sourcePositionVariancex"], keys["sourcePositionVariancey"] = _xy(src, "spread", where)
    keys["startParticleSize"], keys["startParticleSizeVariance"] = _pair(src, "size", where, (16, 0), minimum=0)
    if src.get("end_size", "start") == "start":
        keys["finishParticleSize"], keys["finishParticleSizeVariance"] = -1.0, 0.0
    else:
        keys["finishParticleSize"], keys["finishParticleSizeVariance"] = _pair(src, "end_size", where, minimum=0)
    keys["rotationStart"], keys["rotationStartVariance"] = _pair(src, "spin", where)
    start_spin = (keys["rotationStart"], keys["rotationStartVariance"])
    keys["rotationEnd"], keys["rotationEndVariance"] = _pair(src, "end_spin", where, start_spin)

    colors = src.get("color", {})
    if not isinstance(colors, dict):
        raise SourceError(f"{where}: [color] is a table")
    _check_keys(colors, COLOR_KEYS, f"{where} [color]")
    start = _color(colors.get("start", "#FFFFFF"), f"{where} [color] start")
    end = _color(colors["end"], f"{where} [color] end") if "end" in colors else list(start)
    start_var = _variance(colors.get("start_variance", [0, 0, 0, 0]), f"{where} [color] start_variance")
    end_var = _variance(colors.get("end_variance", [0, 0, 0, 0]), f"{where} [color] end_variance")
    for prefix, values in (("startColor", start), ("finishColor", end),
                           ("startColorVariance", start_var), ("finishColorVariance", end_var)):
        for channel, v in zip(("Red", "Green", "Blue", "Alpha"), values):
            keys[prefix + channel] = v

    gravity = src.get("gravity", {})
    radial = src.get("radial", {})
    if not isinstance(gravity, dict) or not isinstance(radial, dict):
        raise SourceError(f"{where}: [gravity] and [radial] are tables")
    _check_keys(gravity, GRAVITY_KEYS, f"{where} [gravity]")
    _check_keys(radial, RADIAL_KEYS, f"{where} [radial]")
    keys["emitterType"] = 1 if "radial" in src else 0
    keys["speed"], keys["speedVariance"] = _pair(gravity, "speed", f"{where} [gravity]")
    keys["gravityx"], keys["gravityy"] = _xy(gravity, "gravity", f"{where} [gravity]")
    keys["radialAcceleration"], keys["radialAccelVariance"] = _pair(gravity, "radial_accel", f"{where} [gravity]")
    keys["tangentialAcceleration"], keys["tangentialAccelVariance"] = _pair(
        gravity, "tangential_accel", f"{where} [gravity]")
    keys["maxRadius"], keys["maxRadiusVariance"] = _pair(radial, "start_radius", f"{where} [radial]")
    keys["minRadius"], keys["minRadiusVariance"] = _pair(radial, "end_radius", f"{where} [radial]")
    keys["rotatePerSecond"], keys["rotatePerSecondVariance"] = _pair(radial, "turn", f"{where} [radial]")
    return keys


def _number(v):
    """Fixed formatting: at most four decimals, no trailing zeros, never "-0"."""
    text = f"{float(v):.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def plist_text(keys):
    """The XML property list of keys, sorted by key name (case-insensitively, then exactly)."""
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(keys, key=lambda k: (k.lower(), k)):
        value = keys[key]
        if isinstance(value, str):
            element = f"<string>{escape(value)}</string>"
        elif key in INTEGER_KEYS:
            element = f"<integer>{int(value)}</integer>"
        else:
            element = f"<real>{_number(value)}</real>"
        lines.append(f"    <key>{key}</key>{element}")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def _texture_source_exists(ctx, texture):
    stem = texture[: -len(".png")]
    return (os.path.isfile(ctx.art_path("pictures", OUT_DIR, stem + ".svg"))
            or os.path.isfile(ctx.asset_path(OUT_DIR, texture)))


def build(ctx):
    folder = ctx.art_path("particles")
    if not os.path.isdir(folder):
        return
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".toml"):
            continue
        name = file[: -len(".toml")]
        where = f"art/particles/{file}"
        try:
            with open(os.path.join(folder, file), "rb") as f:
                keys = emitter_keys(tomllib.load(f), name, where)
        except (OSError, tomllib.TOMLDecodeError, SourceError) as e:
            ctx.error(str(e))
            continue
        if not _texture_source_exists(ctx, keys["textureFileName"]):
            ctx.error(f"{where}: texture {keys['textureFileName']} has no picture "
                      f"art/pictures/{OUT_DIR}/{keys['textureFileName'][:-4]}.svg")
            continue
        rel = f"{OUT_DIR}/{name}.plist"
        if ctx.write_text(rel, plist_text(keys)):
            print(f"  wrote assets/{rel}")
