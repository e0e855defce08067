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
TOP_LEVEL = {"file", "widget", "textures", "texturesPng"}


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
        return out, doc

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
