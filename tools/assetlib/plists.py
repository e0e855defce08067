"""Property-list nodes: art/plists/**/*.toml become assets/**/*.plist.

  art/plists/infoDialog/dialog.toml   ->  assets/infoDialog/dialog.plist

A source lays out one property-list node (the game's FyxSpritePList / FyxLayerPList): the root's
picture and attributes, its named sub-sprites and its named rectangles. The format is described
in art/plists/README.md. The output is the XML property list the node reader takes
(src/fyx/plistnode/FyxNodePList.h): a root dictionary whose leaves are all read as text, points
and sizes written "{x,y}", and "subSprite" and "rects" dictionaries in the source's order, since
an entry's place in the file is its index when it gives none.

The step checks what the reader would otherwise get wrong silently: an unknown key (the reader
ignores it), a value of the wrong kind, an index outside 0 … n - 1 or used twice (the reader
skips that entry), and a picture that is not under assets/ (the step runs after the pictures
step). A source with a mistake is reported with its file and the place, and nothing of it is
written. The same source always gives the same bytes.
"""
import math
import os
import tomllib
from xml.sax.saxutils import escape

STEP = "plists"
ORDER = 85

SOURCE_DIR = "plists"

# Attributes of the root and of every sub-sprite, with their kinds: "point" ([x, y], written
# "{x,y}"), "number", "bool", "opacity" (a whole number 0..255) and "file" (a picture under
# assets/, or "" for the placeholder).
ATTRIBUTES = {
    "position": "point", "scale": "number", "anchorPoint": "point", "newAnchorPoint": "point",
    "rotation": "number", "visible": "bool", "contentSize": "point", "opacity": "opacity",
}
ROOT_KEYS = {"filename": "file", **ATTRIBUTES}
SPRITE_KEYS = {"filename": "file", "index": "index", **ATTRIBUTES}
RECT_KEYS = {"index": "index", "position": "point", "size": "point"}


class SourceError(Exception):
    """A mistake in one source; the message says where."""


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _number(v):
    """At most four decimals, no trailing zeros, never "-0"."""
    text = f"{float(v):.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class NodeMaker:
    """Turns one parsed source into (output path, plist text). `exists(rel)` answers whether
    assets/<rel> is a file."""

    def __init__(self, exists):
        self.exists = exists

    def make(self, source, rel):
        """rel: the source's path under art/plists/ without ".toml"."""
        root = {k: v for k, v in source.items() if k not in ("subSprite", "rects")}
        lines = self._entries(root, ROOT_KEYS, "the root", 1)
        for key, kinds, what in (("subSprite", SPRITE_KEYS, "sub-sprite"), ("rects", RECT_KEYS, "rectangle")):
            if key not in source:
                continue
            table = source[key]
            if not isinstance(table, dict) or not table or not all(isinstance(v, dict) for v in table.values()):
                raise SourceError(f"[{key}] must hold one table per {what} ([{key}.<name>])")
            self._check_indices(table, key)
            lines.append(f"    <key>{key}</key>")
            lines.append("    <dict>")
            for name, entry in table.items():
                if what == "rectangle" and ("position" not in entry or "size" not in entry):
                    raise SourceError(f"[{key}.{name}]: a rectangle needs position and size")
                lines.append(f"        <key>{escape(name)}</key>")
                lines.append("        <dict>")
                lines += self._entries(entry, kinds, f"[{key}.{name}]", 3)
                lines.append("        </dict>")
            lines.append("    </dict>")
        head = ['<?xml version="1.0" encoding="UTF-8"?>',
                '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
                '<plist version="1.0">', "<dict>"]
        return rel + ".plist", "\n".join(head + lines + ["</dict>", "</plist>", ""])

    def _check_indices(self, table, key):
        """Every index lies in 0 … n - 1 and is used once; an entry without one takes its place."""
        taken = {}
        for position, (name, entry) in enumerate(table.items()):
            index = entry.get("index", position)
            if isinstance(index, bool) or not isinstance(index, int):
                raise SourceError(f"[{key}.{name}]: index must be a whole number, got {index!r}")
            if not 0 <= index < len(table):
                raise SourceError(f"[{key}.{name}]: index {index} is outside 0..{len(table) - 1} "
                                  "(the reader skips such an entry)")
            if index in taken:
                raise SourceError(f"[{key}.{name}]: index {index} is also {taken[index]}'s "
                                  "(the reader skips the second)")
            taken[index] = name

    def _entries(self, table, kinds, where, depth):
        pad = "    " * depth
        out = []
        for key, value in table.items():
            if key not in kinds:
                raise SourceError(f"{where}: unknown key {key!r} (the reader would ignore it; known: "
                                  f"{', '.join(sorted(kinds))})")
            out.append(f"{pad}<key>{key}</key>{self._value(kinds[key], value, f'{where} {key}')}")
        return out

    def _value(self, kind, value, where):
        if kind == "point":
            if not (isinstance(value, list) and len(value) == 2 and all(_is_number(v) for v in value)):
                raise SourceError(f"{where} must be [x, y], got {value!r}")
            return f"<string>{{{_number(value[0])},{_number(value[1])}}}</string>"
        if kind == "number":
            if not _is_number(value):
                raise SourceError(f"{where} must be a number, got {value!r}")
            return f"<real>{_number(value)}</real>"
        if kind == "bool":
            if not isinstance(value, bool):
                raise SourceError(f"{where} must be true or false, got {value!r}")
            return "<true/>" if value else "<false/>"
        if kind in ("opacity", "index"):
            top = 255 if kind == "opacity" else None
            if isinstance(value, bool) or not isinstance(value, int) or value < 0 or (top and value > top):
                raise SourceError(f"{where} must be a whole number{' 0..255' if top else ''}, got {value!r}")
            return f"<integer>{value}</integer>"
        # a picture
        if not isinstance(value, str):
            raise SourceError(f"{where} must be a picture path, got {value!r}")
        if value and (value.startswith("/") or ".." in value.split("/") or not self.exists(value)):
            raise SourceError(f"{where}: {value} is not under assets/")
        return f"<string>{escape(value)}</string>"


def render(source, rel, exists):
    """(output path under assets/, plist text) for one parsed source; raises SourceError."""
    return NodeMaker(exists).make(source, rel)


def sources(art):
    """(path, rel) of every source of the step, rel without ".toml", in path order."""
    root = os.path.join(art, SOURCE_DIR)
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".toml"):
                path = os.path.join(folder, name)
                found.append((path, os.path.relpath(path, root)[: -len(".toml")].replace(os.sep, "/")))
    return found


def build(ctx):
    """Writes every property-list node described under art/plists/."""
    for path, rel in sources(ctx.art):
        where = os.path.relpath(path, ctx.root)
        try:
            with open(path, "rb") as f:
                source = tomllib.load(f)
            out, text = render(source, rel, lambda r: os.path.isfile(ctx.asset_path(r)))
        except (OSError, tomllib.TOMLDecodeError, SourceError) as e:
            ctx.error(f"{where}: {e}")
            continue
        if ctx.write_text(out, text):
            print(f"  wrote assets/{out}")
