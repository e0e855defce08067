"""Bitmap fonts: art/fonts/*.toml recipes become BMFont descriptors and their page pictures.

  art/fonts/score.toml  ->  assets/game/common/number/score.fnt + score.png

Each recipe names a TrueType font under the repository, a size, the characters and how to colour
them (fill or gradient, outline, drop shadow); tools/bmfont (target bmfont-maker) draws them.
The step builds that tool first (configuring build/ with Ninja when it has no build yet), so a
changed tool source is picked up. The tool's output depends only on its arguments and the font,
so a second run writes nothing. The recipe format is described in art/fonts/README.md.
"""
import os
import tomllib

STEP = "fonts"
ORDER = 30

BUILD_DIR = "build"
TOOL = os.path.join(BUILD_DIR, "tools", "bmfont-maker")

# Recipe keys, with what each must be; anything else in a recipe is reported (a typo would
# otherwise be ignored silently).
KEYS = {
    "output": str, "font": str, "size": int, "chars": str, "face": str, "monospace": str,
    "fill": (str, list), "fill_stops": list, "outline": int, "outline_color": str,
    "spacing": int, "padding": int, "shadow": dict,
}
SHADOW_KEYS = {"offset": list, "blur": (int, float), "opacity": (int, float), "color": str}


class RecipeError(Exception):
    """A recipe that cannot be turned into tool arguments."""


def _check_keys(table, allowed, where):
    for key, value in table.items():
        if key not in allowed:
            raise RecipeError(f"{where}: unknown key {key!r} (known: {', '.join(sorted(allowed))})")
        if not isinstance(value, allowed[key]) or isinstance(value, bool):
            raise RecipeError(f"{where}: {key} has the wrong type ({type(value).__name__})")


def _color(value, where):
    if not (isinstance(value, str) and len(value) == 7 and value[0] == "#"
            and all(c in "0123456789abcdefABCDEF" for c in value[1:])):
        raise RecipeError(f"{where}: {value!r} is not a #RRGGBB colour")
    return value.upper()


def _number(v):
    """A number as the tool reads it, with no float noise: 1.5 -> "1.5", 2.0 -> "2"."""
    return f"{float(v):.4f}".rstrip("0").rstrip(".")


def tool_args(recipe, root, where):
    """The bmfont-maker arguments for a recipe, without --out."""
    _check_keys(recipe, KEYS, where)
    for key in ("output", "font", "size", "chars"):
        if key not in recipe:
            raise RecipeError(f"{where}: {key} is required")
    if not recipe["output"].endswith(".fnt"):
        raise RecipeError(f"{where}: output must end in .fnt")
    font = os.path.join(root, recipe["font"])
    if not os.path.isfile(font):
        raise RecipeError(f"{where}: font {recipe['font']} does not exist")
    args = ["--font", font, "--size", str(recipe["size"]), "--chars", recipe["chars"]]
    if "face" in recipe:
        args += ["--face", recipe["face"]]
    fill = recipe.get("fill", "#FFFFFF")
    colors = [fill] if isinstance(fill, str) else fill
    colors = [_color(c, f"{where}: fill") for c in colors]
    if not colors:
        raise RecipeError(f"{where}: fill lists no colour")
    stops = recipe.get("fill_stops")
    if stops is not None:
        if len(stops) != len(colors) or any(not isinstance(s, (int, float)) or not 0 <= s <= 1 for s in stops) \
                or stops != sorted(stops):
            raise RecipeError(f"{where}: fill_stops needs one rising place from 0 to 1 per fill colour")
        colors = [f"{c}@{_number(s)}" for c, s in zip(colors, stops)]
    args += ["--fill", ",".join(colors)]
    if "outline" in recipe:
        args += ["--outline", str(recipe["outline"])]
    if "outline_color" in recipe:
        args += ["--outline-color", _color(recipe["outline_color"], f"{where}: outline_color")]
    if "spacing" in recipe:
        args += ["--spacing", str(recipe["spacing"])]
    if "padding" in recipe:
        args += ["--padding", str(recipe["padding"])]
    if "monospace" in recipe:
        args += ["--monospace", recipe["monospace"]]
    if "shadow" in recipe:
        shadow = recipe["shadow"]
        _check_keys(shadow, SHADOW_KEYS, f"{where} [shadow]")
        offset = shadow.get("offset", [0, 3])
        if len(offset) != 2 or not all(isinstance(v, (int, float)) for v in offset):
            raise RecipeError(f"{where} [shadow]: offset is [right, down] in pixels")
        args += ["--shadow", ",".join(_number(v) for v in
                                      (offset[0], offset[1], shadow.get("blur", 2), shadow.get("opacity", 0.3)))]
        args += ["--shadow-color", _color(shadow.get("color", "#1D2B53"), f"{where} [shadow]: color")]
    return args


def ensure_tool(ctx):
    """Builds bmfont-maker in build/ (configuring it first if needed). Answers its path or None."""
    build = os.path.join(ctx.root, BUILD_DIR)
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        if ctx.run(["cmake", "-S", ctx.root, "-B", build, "-G", "Ninja"]) is None:
            return None
    if ctx.run(["cmake", "--build", build, "--target", "bmfont-maker"]) is None:
        return None
    return os.path.join(ctx.root, TOOL)


def recipes(ctx):
    folder = ctx.art_path("fonts")
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".toml")]


def build(ctx):
    paths = recipes(ctx)
    if not paths:
        return
    tool = ensure_tool(ctx)
    if tool is None:
        return
    for n, path in enumerate(paths):
        where = os.path.relpath(path, ctx.root)
        try:
            with open(path, "rb") as f:
                recipe = tomllib.load(f)
            args = tool_args(recipe, ctx.root, where)
        except (OSError, tomllib.TOMLDecodeError, RecipeError) as e:
            ctx.error(str(e))
            continue
        output = recipe["output"]
        stem = os.path.basename(output)[: -len(".fnt")]
        scratch = ctx.tmp_path(f"font-{n}")
        os.makedirs(scratch, exist_ok=True)
        # The page is named after the output, so the tool writes under the output's own name.
        out_base = os.path.join(scratch, stem)
        if ctx.run([tool, *args, "--out", out_base]) is None:
            continue
        page = output[: -len(".fnt")] + ".png"
        for src, rel in ((out_base + ".fnt", output), (out_base + ".png", page)):
            if ctx.copy_file(src, rel):
                print(f"  wrote assets/{rel}")
