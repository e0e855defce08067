"""Scene files: each art/scenefiles/*.toml becomes one UI scene file (JSON) under assets/.

  art/scenefiles/loading.toml   file = "game/json/loading.json"   -> assets/game/json/loading.json

A source is the scene's widget tree written in TOML: every widget is a table with its "classname",
its options under the names the scene-file loader reads, and its "children"; a "repeat" range
stamps a widget out once per number. The format is described in art/scenefiles/README.md.

The step checks what the loader would otherwise get wrong silently: an option the loader does not
read for that kind (a misspelt key is simply ignored by it), a value of the wrong type, a picture,
font or skeleton file that is not under assets/, a name used twice (lookups take the first), and a
name on the root (the root is the layer itself and is never registered). It runs after the steps
that make pictures, so the files it names exist. Output is JSON with sorted keys and two-space
indents, so the same source always gives the same bytes.

Keyframe animations ([[animation]] tables) become the file's "animation"."actionlist". The loader
sets every property of a keyframe (a missing position means the parent's anchor point), so the step
writes each keyframe in full: what a source keyframe leaves out is the animated widget's own value.
"""
import json
import os
import re
import tomllib

STEP = "scenefiles"
ORDER = 80

# Options read for every kind, and by kind, with their types: "bool", "int", "float" (an integer
# is accepted), "str", "file" (a resource reference: written as {"path": ...}) and "skeleton" (the
# customProperty of a skeleton, written as the text of a JSON object).
COMMON = {
    "name": "str", "flipX": "bool", "flipY": "bool", "ignoreSize": "bool", "width": "float",
    "height": "float", "ZOrder": "int", "x": "float", "y": "float", "scaleX": "float",
    "scaleY": "float", "anchorPointX": "float", "anchorPointY": "float", "rotation": "float",
    "tag": "int", "visible": "bool",
}
COLOUR = {"colorR": "int", "colorG": "int", "colorB": "int", "opacity": "int"}
SCROLL = {"direction": "int", "editorClipAble": "bool"}
KINDS = {
    "Panel": {"clipAble": "bool"},
    "ImageView": {"fileNameData": "file", **COLOUR},
    "Button": {"normalData": "file", "pressedData": "file", "disabledData": "file", "text": "str",
               "textColorR": "int", "textColorG": "int", "textColorB": "int", "fontSize": "float",
               "fontName": "str", **COLOUR},
    "Label": {"areaWidth": "float", "areaHeight": "float", "fontSize": "float", "fontName": "str",
              "hAlignment": "int", "vAlignment": "int", "text": "str", **COLOUR},
    "YolSpineView": {"customProperty": "skeleton"},
    "LabelBMFont": {"fileNameData": "file", "text": "str", **COLOUR},
    "ScrollView": SCROLL,
    "ListView": SCROLL,
    "PageView": SCROLL,
}
SKELETON = {"JsonFile": "str", "AtlasFile": "str", "Skin": "str", "Animation": "str", "AniLoop": "bool"}
STRUCTURE = {"classname", "children", "repeat"}
TOP_LEVEL = {"file", "widget", "textures", "texturesPng", "animation"}

# Keyframe animations: the fields of an animation, of one animated node and of one keyframe, and the
# easing names of the loader's "tweenType" numbers (a keyframe's tween shapes the way into it).
ANIMATION = {"name", "loop", "unittime", "node"}
ANIMATED_NODE = {"name", "tag", "frames"}
KEYFRAME = {"frame", "x", "y", "rotation", "scale", "scaleX", "scaleY", "opacity", "tween"}
TWEENS = {"linear": 0, "elastic-in": 22, "back-out": 23, "back-in-out": 24}
for _i, _curve in enumerate(("sine", "quad", "cubic", "quart", "quint", "expo", "circ")):
    TWEENS.update({f"{_curve}-in": 3 * _i + 1, f"{_curve}-out": 3 * _i + 2, f"{_curve}-in-out": 3 * _i + 3})
TWEENS.update({"bounce-in": 25, "bounce-out": 26, "bounce-in-out": 27})
# Without a tag of its own, an animated node's action is tagged FIRST_TAG + its place in the file,
# so that playing one animation never stops another animation's action on the same node.
FIRST_TAG = 1000


class SourceError(Exception):
    """A source that would make a wrong scene file; the message says where."""


def _fits(value, kind):
    if kind == "bool":
        return isinstance(value, bool)
    if kind == "int":
        return isinstance(value, int) and not isinstance(value, bool)
    if kind == "float":
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    return isinstance(value, str)


class SceneMaker:
    """Turns one parsed source into the scene file's document. `exists(rel)` answers whether
    assets/<rel> is a file."""

    def __init__(self, exists):
        self.exists = exists
        self.names = {}
        self.options = {}       # name -> the widget's options, for the defaults of its keyframes
        self.sheets = False

    def make(self, source):
        unknown = sorted(set(source) - TOP_LEVEL)
        if unknown:
            raise SourceError(f"unknown top-level key(s): {', '.join(unknown)}")
        out = source.get("file")
        if (not isinstance(out, str) or not out.endswith(".json") or out.startswith("/")
                or ".." in out.split("/")):
            raise SourceError(f"file must be a .json path under assets/, got {out!r}")
        doc = {}
        textures, pngs = source.get("textures"), source.get("texturesPng")
        if textures is not None or pngs is not None:
            folder = os.path.dirname(out)
            if (not isinstance(textures, list) or not isinstance(pngs, list) or not textures
                    or len(textures) != len(pngs) or not all(isinstance(t, str) for t in textures + pngs)):
                raise SourceError("textures and texturesPng must be lists of paths of the same length")
            for rel in textures + pngs:
                self._need(os.path.join(folder, rel).replace(os.sep, "/"), "sheet")
            doc["textures"], doc["texturesPng"] = textures, pngs
            self.sheets = True      # image options then name sheet frames, not files
        root = source.get("widget")
        if not isinstance(root, dict):
            raise SourceError("the root [widget] table is missing")
        if "repeat" in root:
            raise SourceError("widget: the root cannot repeat")
        if "name" in root:
            raise SourceError("widget: the root is the layer itself and is never registered: drop its name")
        doc["widgetTree"] = self._widget(root, "widget", None)
        animations = source.get("animation")
        if animations is not None:
            doc["animation"] = {"actionlist": self._animations(animations)}
        return out, doc

    # keyframe animations ----------------------------------------------------------------------

    def _animations(self, animations):
        if not isinstance(animations, list) or not animations:
            raise SourceError("animation must be an array of tables ([[animation]])")
        made, names, tags = [], set(), {}
        for i, table in enumerate(animations, 1):
            where = f"animation {i}"
            if not isinstance(table, dict):
                raise SourceError(f"{where} is not a table")
            unknown = sorted(set(table) - ANIMATION)
            if unknown:
                raise SourceError(f"{where}: unknown field(s) {', '.join(unknown)} "
                                  f"(allowed: {', '.join(sorted(ANIMATION))})")
            name = table.get("name")
            if not isinstance(name, str) or not name:
                raise SourceError(f"{where}: name must be a non-empty text (the loader skips it)")
            where = f"animation {name!r}"
            if name in names:
                raise SourceError(f"{where}: the name is already used (the loader keeps only the last)")
            names.add(name)
            loop = table.get("loop", False)
            unit = table.get("unittime", 0.1)
            if not isinstance(loop, bool):
                raise SourceError(f"{where}: loop must be a bool")
            if not _fits(unit, "float") or unit <= 0:
                raise SourceError(f"{where}: unittime must be a number of seconds above 0")
            nodes = table.get("node")
            if not isinstance(nodes, list) or not nodes:
                raise SourceError(f"{where}: animates no node ([[animation.node]]); the loader skips it")
            entries = [self._animated_node(n, f"{where} node {k}", tags) for k, n in enumerate(nodes, 1)]
            made.append({"name": name, "loop": loop, "unittime": unit, "actionnodelist": entries})
        return made

    def _animated_node(self, table, where, tags):
        if not isinstance(table, dict):
            raise SourceError(f"{where} is not a table")
        unknown = sorted(set(table) - ANIMATED_NODE)
        if unknown:
            raise SourceError(f"{where}: unknown field(s) {', '.join(unknown)} "
                              f"(allowed: {', '.join(sorted(ANIMATED_NODE))})")
        name = table.get("name")
        if name not in self.options:
            raise SourceError(f"{where}: no widget of this file is named {name!r}")
        where = f"{where} ({name})"
        tag = table.get("tag", FIRST_TAG + len(tags))
        if not _fits(tag, "int"):
            raise SourceError(f"{where}: tag must be an int")
        if tag in tags:
            raise SourceError(f"{where}: tag {tag} is already the tag of {tags[tag]}")
        tags[tag] = where
        frames = table.get("frames")
        if not isinstance(frames, list) or not frames:
            raise SourceError(f"{where}: frames must list at least one keyframe")
        own = self.options[name]
        scale_x, scale_y = own.get("scaleX", 1), own.get("scaleY", 1)
        base = {"positionx": own.get("x", 0), "positiony": own.get("y", 0),
                "rotation": own.get("rotation", 0), "scalex": scale_x, "scaley": scale_y,
                "opacity": own.get("opacity", 255)}
        made, previous = [], 0
        for k, frame in enumerate(frames, 1):
            at = f"{where} keyframe {k}"
            if not isinstance(frame, dict):
                raise SourceError(f"{at} is not a table")
            unknown = sorted(set(frame) - KEYFRAME)
            if unknown:
                raise SourceError(f"{at}: unknown field(s) {', '.join(unknown)} "
                                  f"(allowed: {', '.join(sorted(KEYFRAME))})")
            frame_id = frame.get("frame")
            if not _fits(frame_id, "int") or frame_id < previous:
                raise SourceError(f"{at}: frame must be a whole number, not before the keyframe above "
                                  f"({previous}), got {frame_id!r}")
            previous = frame_id
            for key in ("x", "y", "rotation", "scale", "scaleX", "scaleY"):
                if key in frame and not _fits(frame[key], "float"):
                    raise SourceError(f"{at}: {key} must be a number")
            if "scale" in frame and ("scaleX" in frame or "scaleY" in frame):
                raise SourceError(f"{at}: give scale, or scaleX and scaleY, not both")
            opacity = frame.get("opacity", base["opacity"])
            if not _fits(opacity, "int") or not 0 <= opacity <= 255:
                raise SourceError(f"{at}: opacity must be an int in 0..255")
            both = frame.get("scale")
            key = {"frameid": frame_id,
                   "positionx": frame.get("x", base["positionx"]),
                   "positiony": frame.get("y", base["positiony"]),
                   "rotation": frame.get("rotation", base["rotation"]),
                   "scalex": both if both is not None else frame.get("scaleX", base["scalex"]),
                   "scaley": both if both is not None else frame.get("scaleY", base["scaley"]),
                   "opacity": opacity}
            key.update(self._tween(frame.get("tween", "linear"), at))
            made.append(key)
        return {"name": name, "ActionTag": tag, "actionframelist": made}

    @staticmethod
    def _tween(tween, where):
        """The loader's tweenType (and tweenParameter) for a tween name or Bézier [x1, y1, x2, y2]."""
        if isinstance(tween, str):
            if tween not in TWEENS:
                raise SourceError(f"{where}: unknown tween {tween!r} (one of {', '.join(TWEENS)}, "
                                  "or [x1, y1, x2, y2])")
            return {"tweenType": TWEENS[tween]}
        if isinstance(tween, list) and len(tween) == 4 and all(_fits(v, "float") for v in tween):
            # The loader reads the curve's control points from the middle of the four points.
            return {"tweenType": -1, "tweenParameter": [0, 0, *tween, 1, 1]}
        raise SourceError(f"{where}: tween must be a name or [x1, y1, x2, y2], got {tween!r}")

    def _widget(self, table, where, env):
        kind = table.get("classname")
        if kind not in KINDS:
            raise SourceError(f"{where}: classname must be one of {', '.join(KINDS)}, got {kind!r}")
        allowed = {**COMMON, **KINDS[kind]}
        options = {"classname": kind}
        for key, value in table.items():
            if key in STRUCTURE:
                continue
            if key not in allowed:
                raise SourceError(f"{where}: {kind} has no option {key!r}")
            options[key] = self._option(key, self._fill(value, env, where), allowed[key], kind, where)
        name = options.get("name")
        if name is not None:
            if name in self.names:
                raise SourceError(f"{where}: name {name!r} is already used by {self.names[name]}")
            self.names[name] = where
            self.options[name] = options
        widget = {"classname": kind, "options": options}
        children = table.get("children", [])
        if not isinstance(children, list):
            raise SourceError(f"{where}: children must be an array of tables ([[...children]])")
        made = []
        for i, child in enumerate(children, 1):
            if not isinstance(child, dict):
                raise SourceError(f"{where}: child {i} is not a table")
            made.extend(self._stamped(child, f"{where} > child {i}", env))
        if made:
            widget["children"] = made
        return widget

    def _stamped(self, table, where, env):
        """A widget, or one copy per number of its repeat range (n in its strings)."""
        span = table.get("repeat")
        if span is None:
            return [self._widget(table, where, env)]
        m = re.fullmatch(r"(\d+)\.\.(\d+)", span) if isinstance(span, str) else None
        if not m or int(m.group(2)) < int(m.group(1)):
            raise SourceError(f"{where}: repeat must be a range like \"1..13\", got {span!r}")
        return [self._widget(table, f"{where} (n = {n})", {**(env or {}), "n": n})
                for n in range(int(m.group(1)), int(m.group(2)) + 1)]

    def _fill(self, value, env, where):
        """Inside a repeat, {n} (or {n:03}) in a string becomes the number."""
        if env is None:
            return value
        if isinstance(value, str):
            try:
                return value.format(**env)
            except (KeyError, IndexError, ValueError) as e:
                raise SourceError(f"{where}: cannot fill in {value!r}: {e}") from None
        if isinstance(value, dict):
            return {k: self._fill(v, env, where) for k, v in value.items()}
        return value

    def _option(self, key, value, kind, widget_kind, where):
        if kind == "file":
            if not isinstance(value, str) or not value:
                raise SourceError(f"{where}: {key} must be a path")
            if widget_kind == "LabelBMFont":
                if not value.endswith(".fnt"):
                    raise SourceError(f"{where}: {key} of a LabelBMFont must be a .fnt file")
                self._need(value, key)
            elif not self.sheets:
                self._need(value, key)
            return {"path": value}
        if kind == "skeleton":
            if not isinstance(value, dict):
                raise SourceError(f"{where}: {key} must be a table of {', '.join(SKELETON)}")
            for k, v in value.items():
                if k not in SKELETON or not _fits(v, SKELETON[k]):
                    raise SourceError(f"{where}: {key}.{k} is not a known skeleton value of the right type")
            for k in ("JsonFile", "AtlasFile"):
                if k not in value:
                    raise SourceError(f"{where}: {key} needs {k} (without it the loader skips the widget)")
                self._need(value[k], f"{key}.{k}")
            return json.dumps(value, sort_keys=True, separators=(",", ":"))
        if not _fits(value, kind):
            raise SourceError(f"{where}: {key} must be {'a number' if kind == 'float' else 'a ' + kind}, "
                              f"got {value!r}")
        return value

    def _need(self, rel, what):
        if not self.exists(rel):
            raise SourceError(f"{what} {rel} is not under assets/")


def render(source, exists):
    """(output path under assets/, file text) for one parsed source; raises SourceError."""
    out, doc = SceneMaker(exists).make(source)
    return out, json.dumps(doc, indent=2, sort_keys=True, ensure_ascii=False) + "\n"


def sources(art):
    """Every source file of the step, in name order."""
    folder = os.path.join(art, "scenefiles")
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".toml")]


def build(ctx):
    """Writes every scene file described in art/scenefiles/."""
    made = {}
    for path in sources(ctx.art):
        where = os.path.relpath(path, ctx.root)
        try:
            with open(path, "rb") as f:
                source = tomllib.load(f)
            out, text = render(source, lambda rel: os.path.isfile(ctx.asset_path(rel)))
        except (OSError, tomllib.TOMLDecodeError, SourceError) as e:
            ctx.error(f"{where}: {e}")
            continue
        if out in made:
            ctx.error(f"{where}: assets/{out} is also made by {made[out]}")
            continue
        made[out] = where
        if ctx.write_text(out, text):
            print(f"  wrote assets/{out}")
