"""Skeletons: each art/skeletons/<path>/ becomes assets/<path>.json, .atlas and .png.

  art/skeletons/game/skeleton/end/star/skeleton.toml   bones, slots, skins, animations
  art/skeletons/game/skeleton/end/star/parts/star.svg  one picture per part
      -> assets/game/skeleton/end/star.json             skeleton JSON
         assets/game/skeleton/end/star.atlas            text atlas of one page
         assets/game/skeleton/end/star.png              the page

The source format is described in art/skeletons/README.md. The JSON and the atlas use only what
platform/skeleton/SkeletonJson.h and Atlas.h read: bones, slots, region attachments in skins, and
rotate, translate, scale, shear, attachment and colour timelines with linear, stepped or Bézier
curves. Every part SVG must follow the machine-checked rules of art/STYLE.md (the pictures step's
check). The parts are packed on one page (atlaspage.py) and the page is drawn by one rsvg-convert
run. A source with a mistake (an unknown field, bone or part, two keys at one time, a turn of half a
circle or more between two keys) is reported with its file and nothing of it is written, so the
assets never hold a half-made skeleton. Outputs go through ctx.write_bytes: a second run on
unchanged sources changes nothing.
"""
import json
import math
import os
import re
import tomllib

from . import atlaspage
from .pictures import check_svg, rasterise

STEP = "skeletons"
ORDER = 30

SOURCE = "skeleton.toml"
MAX_PAGE = 1024

# Named easings for a key's `curve`: cubic Bézier control points (x1, y1, x2, y2) from (0, 0) to
# (1, 1). The "back" curves leave 0..1 on the way: back-out overshoots the next value and settles
# on it, back-in first moves a little the other way (anticipation).
CURVES = {
    "ease": [0.25, 0.1, 0.25, 1],
    "ease-in": [0.42, 0, 1, 1],
    "ease-out": [0, 0, 0.58, 1],
    "ease-in-out": [0.42, 0, 0.58, 1],
    "back-out": [0.34, 1.56, 0.64, 1],
    "back-in": [0.36, 0, 0.66, -0.56],
    "back-in-out": [0.68, -0.6, 0.32, 1.6],
}

BONE_TIMELINES = {"rotate", "translate", "scale", "shear"}
SLOT_TIMELINES = {"attachment", "color"}
BLENDS = {"normal", "additive", "multiply", "screen"}
COLOR = re.compile(r"^#?([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$")
PART_NAME = re.compile(r"^[A-Za-z0-9_-]+$")


class SourceError(Exception):
    """A mistake in one skeleton's sources; the message names where."""


# --- small readers -------------------------------------------------------------------------------

def _fields(table, allowed, where):
    """table as a dict, after checking that it names only `allowed` fields."""
    if not isinstance(table, dict):
        raise SourceError(f"{where}: expected a table, got {table!r}")
    unknown = sorted(set(table) - set(allowed))
    if unknown:
        raise SourceError(f"{where}: unknown field(s) {', '.join(unknown)} (allowed: {', '.join(sorted(allowed))})")
    return table


def _table(value, where):
    """value as a dict of any fields (names chosen by the author: skins, motions, entries)."""
    if not isinstance(value, dict):
        raise SourceError(f"{where}: expected a table, got {value!r}")
    return value


def _number(table, key, default, where):
    v = table.get(key, default)
    if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v):
        raise SourceError(f"{where}: {key} must be a number, got {v!r}")
    return float(v)


def _name(table, key, where, required=True):
    v = table.get(key)
    if v is None and not required:
        return None
    if not isinstance(v, str) or not v:
        raise SourceError(f"{where}: {key} must be a non-empty text, got {v!r}")
    return v


def _color(value, where):
    """"rrggbb", "rrggbbaa" (a leading # allowed) as the runtime's "rrggbbaa"."""
    m = COLOR.match(value) if isinstance(value, str) else None
    if not m:
        raise SourceError(f"{where}: a colour is \"rrggbb\" or \"rrggbbaa\", got {value!r}")
    return (m.group(1) + (m.group(2) or "ff")).lower()


def _num(v):
    """A number as the JSON writes it: whole numbers without a fraction, others to 4 decimals."""
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def _curve(value, where):
    """A key's curve as the JSON writes it: None (linear), "stepped" or four numbers."""
    if value is None or value == "linear":
        return None
    if value == "stepped":
        return "stepped"
    if isinstance(value, str):
        if value not in CURVES:
            raise SourceError(f"{where}: unknown curve {value!r} (named curves: linear, stepped, "
                              + ", ".join(CURVES) + ")")
        return [_num(c) for c in CURVES[value]]
    if (isinstance(value, list) and len(value) == 4
            and all(isinstance(c, (int, float)) and not isinstance(c, bool) for c in value)):
        if not (0 <= value[0] <= 1 and 0 <= value[2] <= 1):
            raise SourceError(f"{where}: a Bézier curve's x values must lie in 0..1, got {value!r}")
        return [_num(c) for c in value]
    raise SourceError(f"{where}: curve must be a name or [x1, y1, x2, y2], got {value!r}")


# --- the source --------------------------------------------------------------------------------

class Skeleton:
    """One skeleton source folder, read and checked."""

    def __init__(self, root, folder, rel, where):
        self.root = root          # the repository, for messages
        self.folder = folder      # art/skeletons/<rel>
        self.rel = rel            # <rel>: the output path without extension
        self.where = where        # the skeleton.toml path for messages
        self.parts = {}           # part name -> (svg text, (w, h))
        self.pivots = {}          # part name -> (px, py): SVG pixel placed on the bone
        self.bones = []           # JSON bone objects
        self.slots = []           # JSON slot objects
        self.slot_parts = {}      # slot name -> {attachment name: part name} (default skin)
        self.skins = {}           # skin name -> {slot: {attachment: part}}
        self.animations = {}      # name -> JSON animation object

    # parts ------------------------------------------------------------------------------------

    def read_parts(self, settings):
        parts_dir = os.path.join(self.folder, "parts")
        names = sorted(n[:-4] for n in os.listdir(parts_dir) if n.endswith(".svg")) if os.path.isdir(parts_dir) else []
        if not names:
            raise SourceError(f"{self.where}: no parts/*.svg next to it")
        for name in names:
            path = os.path.join(parts_dir, name + ".svg")
            if not PART_NAME.match(name):
                # the name becomes an atlas region line, and a region name there cannot hold ':'
                raise SourceError(f"{os.path.relpath(path, self.root)}: a part name is letters, digits, '_' and '-'")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            problem, size = check_svg(text)
            if problem:
                raise SourceError(f"{os.path.relpath(path, self.root)}: {problem}")
            self.parts[name] = (text, size)
        settings = _fields(settings, set(self.parts), f"{self.where} [parts]")
        for name, (_, (w, h)) in self.parts.items():
            table = _fields(settings.get(name, {}), {"pivot"}, f"{self.where} [parts.{name}]")
            pivot = table.get("pivot", [w / 2, h / 2])
            if (not isinstance(pivot, list) or len(pivot) != 2
                    or not all(isinstance(c, (int, float)) and not isinstance(c, bool) for c in pivot)):
                raise SourceError(f"{self.where} [parts.{name}]: pivot must be [x, y] in the SVG's pixels")
            self.pivots[name] = (float(pivot[0]), float(pivot[1]))

    def attachment(self, part):
        """The region attachment that shows `part` with its pivot on the bone."""
        _, (w, h) = self.parts[part]
        px, py = self.pivots[part]
        # The attachment's x, y is where the picture's centre sits in the bone's space (y up);
        # the pivot is counted from the SVG's top-left (y down).
        out = {}
        cx, cy = w / 2 - px, py - h / 2
        if cx:
            out["x"] = _num(cx)
        if cy:
            out["y"] = _num(cy)
        out["width"], out["height"] = w, h
        return out

    # bones and slots ----------------------------------------------------------------------------

    def read_bones(self, bones):
        if not isinstance(bones, list) or not bones:
            raise SourceError(f"{self.where}: [[bones]] lists no bone")
        known = set()
        for i, b in enumerate(bones, 1):
            where = f"{self.where} bone {i}"
            b = _fields(b, {"name", "parent", "length", "x", "y", "rotation", "scale", "scaleX", "scaleY",
                            "shearX", "shearY"}, where)
            name = _name(b, "name", where)
            where = f"{self.where} bone {name!r}"
            if name in known:
                raise SourceError(f"{where}: listed twice")
            out = {"name": name}
            parent = _name(b, "parent", where, required=False)
            if parent is not None:
                if parent not in known:
                    raise SourceError(f"{where}: parent {parent!r} is not an earlier bone")
                out["parent"] = parent
            elif known:
                raise SourceError(f"{where}: only the first bone may have no parent")
            scale = _number(b, "scale", 1, where)
            values = {"length": _number(b, "length", 0, where), "x": _number(b, "x", 0, where),
                      "y": _number(b, "y", 0, where), "rotation": _number(b, "rotation", 0, where),
                      "scaleX": _number(b, "scaleX", scale, where), "scaleY": _number(b, "scaleY", scale, where),
                      "shearX": _number(b, "shearX", 0, where), "shearY": _number(b, "shearY", 0, where)}
            for key, v in values.items():
                if v != (1 if key.startswith("scale") else 0):
                    out[key] = _num(v)
            known.add(name)
            self.bones.append(out)

    def read_slots(self, slots):
        if not isinstance(slots, list) or not slots:
            raise SourceError(f"{self.where}: [[slots]] lists no slot")
        bones = {b["name"] for b in self.bones}
        for i, s in enumerate(slots, 1):
            where = f"{self.where} slot {i}"
            s = _fields(s, {"name", "bone", "part", "parts", "color", "colour", "blend"}, where)
            name = _name(s, "name", where)
            where = f"{self.where} slot {name!r}"
            if name in self.slot_parts:
                raise SourceError(f"{where}: listed twice")
            bone = _name(s, "bone", where)
            if bone not in bones:
                raise SourceError(f"{where}: unknown bone {bone!r}")
            setup = _name(s, "part", where, required=False)
            shown = s.get("parts", [setup] if setup else [])
            if not isinstance(shown, list) or not all(isinstance(p, str) for p in shown):
                raise SourceError(f"{where}: parts must be a list of part names")
            for p in shown:
                if p not in self.parts:
                    raise SourceError(f"{where}: no part {p!r} (parts/{p}.svg)")
            if setup and setup not in shown:
                raise SourceError(f"{where}: part {setup!r} must be one of its parts")
            out = {"name": name, "bone": bone}
            if "color" in s and "colour" in s:
                raise SourceError(f"{where}: give color or colour, not both")
            color = s.get("color", s.get("colour"))
            if color is not None and _color(color, where) != "ffffffff":
                out["color"] = _color(color, where)
            if setup:
                out["attachment"] = setup
            blend = s.get("blend", "normal")
            if blend not in BLENDS:
                raise SourceError(f"{where}: blend must be one of {', '.join(sorted(BLENDS))}, got {blend!r}")
            if blend != "normal":
                out["blend"] = blend
            self.slot_parts[name] = {p: p for p in shown}
            self.slots.append(out)

    def read_skins(self, skins):
        skins = _table(skins, f"{self.where} [skins]")
        for skin, slots in skins.items():
            where = f"{self.where} [skins.{skin}]"
            if skin == "default":
                raise SourceError(f"{where}: the default skin is made from the slots' parts")
            slots = _fields(slots, set(self.slot_parts), where)
            table = {}
            for slot, entries in slots.items():
                entries = _table(entries, f"{where} {slot}")
                for attachment, part in entries.items():
                    if part not in self.parts:
                        raise SourceError(f"{where} {slot}.{attachment}: no part {part!r}")
                table[slot] = dict(entries)
            self.skins[skin] = table

    def attachment_names(self, slot):
        names = set(self.slot_parts[slot])
        for table in self.skins.values():
            names |= set(table.get(slot, {}))
        return names

    # animations ---------------------------------------------------------------------------------

    def read_animations(self, animations, motions):
        if not isinstance(animations, dict) or not animations:
            raise SourceError(f"{self.where}: no [animations.<name>]")
        motions = _table(motions, f"{self.where} [motions]")
        bones = {b["name"] for b in self.bones}
        for anim, table in animations.items():
            where = f"{self.where} [animations.{anim}]"
            table = _fields(table, {"bones", "slots"}, where)
            out = {}
            bone_tables = _fields(table.get("bones", {}), bones, f"{where} bones")
            slot_tables = _fields(table.get("slots", {}), set(self.slot_parts), f"{where} slots")
            if bone_tables:
                out["bones"] = {b: self._timelines(t, BONE_TIMELINES, motions, f"{where} bones.{b}", None)
                                for b, t in bone_tables.items()}
            if slot_tables:
                out["slots"] = {s: self._timelines(t, SLOT_TIMELINES, motions, f"{where} slots.{s}", s)
                                for s, t in slot_tables.items()}
            if not out:
                raise SourceError(f"{where}: animates nothing")
            self.animations[anim] = out

    def _timelines(self, table, kinds, motions, where, slot):
        """One bone's or slot's timelines: its own keys and those of the motions it uses, each
        moved by its shift, merged in time order."""
        table = _fields(table, kinds | {"use", "shift"}, where)
        shift = _number(table, "shift", 0, where)
        sources = [(table, shift, where)]
        uses = table.get("use", [])
        if isinstance(uses, str):
            uses = [{"motion": uses}]
        if not isinstance(uses, list):
            raise SourceError(f"{where}: use must be a motion name or a list of {{ motion, shift }}")
        for u in uses:
            if isinstance(u, str):
                u = {"motion": u}
            u = _fields(u, {"motion", "shift"}, f"{where} use")
            m = _name(u, "motion", f"{where} use")
            if m not in motions:
                raise SourceError(f"{where}: no motion {m!r} in [motions]")
            motion = _fields(motions[m], kinds, f"{self.where} [motions.{m}] (used by {where})")
            sources.append((motion, shift + _number(u, "shift", 0, f"{where} use"), f"{self.where} [motions.{m}]"))
        out = {}
        for kind in sorted(kinds):
            keys = []
            for src, dt, src_where in sources:
                if not isinstance(src.get(kind, []), list):
                    raise SourceError(f"{src_where}: {kind} must be a list of keys")
                for i, key in enumerate(src.get(kind, []), 1):
                    keys.append(self._key(kind, key, dt, f"{src_where} {kind} key {i}", slot))
            if not keys:
                continue
            keys.sort(key=lambda k: k["time"])
            for a, b in zip(keys, keys[1:]):
                if a["time"] == b["time"]:
                    raise SourceError(f"{where}: two {kind} keys at {a['time']} s")
                if kind == "rotate" and abs(b["angle"] - a["angle"]) >= 180:
                    raise SourceError(f"{where}: rotate from {a['angle']} to {b['angle']} between {a['time']} "
                                      f"and {b['time']} s: the runtime turns the short way, so put a key "
                                      "in between (less than 180 degrees a step)")
            out[kind] = keys
        if not out:
            raise SourceError(f"{where}: no keys")
        return out

    def _key(self, kind, key, shift, where, slot):
        fields = {"time", "curve"} | {
            "rotate": {"angle"}, "translate": {"x", "y"}, "scale": {"x", "y", "xy"}, "shear": {"x", "y"},
            "attachment": {"name"}, "color": {"color"}}[kind]
        if kind == "attachment":
            fields.discard("curve")
        key = _fields(key, fields, where)
        if "time" not in key:
            raise SourceError(f"{where}: every key needs a time")
        t = _number(key, "time", 0, where)
        if t + shift < 0:
            raise SourceError(f"{where}: time {t + shift} s is before the start")
        out = {"time": _num(t + shift)}
        if kind == "rotate":
            out["angle"] = _num(_number(key, "angle", 0, where))
        elif kind == "scale":
            both = _number(key, "xy", 1, where)
            out["x"] = _num(_number(key, "x", both, where))
            out["y"] = _num(_number(key, "y", both, where))
        elif kind in ("translate", "shear"):
            out["x"] = _num(_number(key, "x", 0, where))
            out["y"] = _num(_number(key, "y", 0, where))
        elif kind == "attachment":
            name = key.get("name") or None
            if name is not None and name not in self.attachment_names(slot):
                raise SourceError(f"{where}: slot {slot!r} has no attachment {name!r}")
            out["name"] = name
        elif kind == "color":
            out["color"] = _color(key.get("color"), where)
        curve = _curve(key.get("curve"), where)
        if curve is not None:
            out["curve"] = curve
        return out

    # outputs ------------------------------------------------------------------------------------

    def json_object(self):
        default = {}
        for slot, entries in self.slot_parts.items():
            if entries:
                default[slot] = {a: self.attachment(p) for a, p in entries.items()}
        skins = {"default": default}
        for skin, table in self.skins.items():
            skins[skin] = {}
            for slot, entries in table.items():
                skins[skin][slot] = {}
                for a, p in entries.items():
                    att = self.attachment(p)
                    if a != p:
                        att = {"path": p, **att}
                    skins[skin][slot][a] = att
        return {"bones": self.bones, "slots": self.slots, "skins": skins, "animations": self.animations}


def read_source(root, folder, rel, where):
    """The skeleton in folder, or raises SourceError."""
    try:
        with open(os.path.join(folder, SOURCE), "rb") as f:
            table = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        raise SourceError(f"{where}: {e}")
    _fields(table, {"parts", "bones", "slots", "skins", "motions", "animations"}, where)
    sk = Skeleton(root, folder, rel, where)
    sk.read_parts(table.get("parts", {}))
    sk.read_bones(table.get("bones"))
    sk.read_slots(table.get("slots"))
    sk.read_skins(table.get("skins", {}))
    sk.read_animations(table.get("animations"), table.get("motions", {}))
    used = {p for entries in sk.slot_parts.values() for p in entries.values()}
    used |= {p for skin in sk.skins.values() for entries in skin.values() for p in entries.values()}
    unused = sorted(set(sk.parts) - used)
    if unused:
        raise SourceError(f"{where}: parts no slot shows: {', '.join(unused)}")
    return sk


def dumps(value, indent=0, width=100):
    """JSON text with each object or list on one line when it fits in `width`, else one member
    a line: short enough to read and diff, and the same bytes for the same value."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 2, width)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def find_sources(ctx):
    """(folder, rel) of every skeleton.toml under art/skeletons, in path order."""
    root = ctx.art_path("skeletons")
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        if SOURCE in files:
            found.append((folder, os.path.relpath(folder, root).replace(os.sep, "/")))
            dirs[:] = [d for d in dirs if d != "parts"]
    return found


def build_one(ctx, folder, rel):
    where = os.path.relpath(os.path.join(folder, SOURCE), ctx.root).replace(os.sep, "/")
    try:
        sk = read_source(ctx.root, folder, rel, where)
    except SourceError as e:
        ctx.error(str(e))
        return
    page_w, page_h, placed = atlaspage.pack({n: size for n, (_, size) in sk.parts.items()}, MAX_PAGE)
    if page_w > MAX_PAGE or page_h > MAX_PAGE:
        ctx.error(f"{where}: the parts need a {page_w}x{page_h} page, more than {MAX_PAGE}x{MAX_PAGE}")
        return
    page_svg = atlaspage.compose(page_w, page_h, placed, {n: text for n, (text, _) in sk.parts.items()})
    try:
        png = rasterise(page_svg, (page_w, page_h))
    except RuntimeError as e:
        ctx.error(f"{where}: rsvg-convert: {e}")
        return
    base = os.path.basename(rel)
    outputs = [
        (rel + ".json", (dumps(sk.json_object()) + "\n").encode("utf-8")),
        (rel + ".atlas", atlaspage.atlas_text(base + ".png", page_w, page_h, placed).encode("utf-8")),
        (rel + ".png", png),
    ]
    for out_rel, data in outputs:
        if ctx.write_bytes(out_rel, data):
            print(f"  wrote assets/{out_rel}")


def build(ctx):
    for folder, rel in find_sources(ctx):
        build_one(ctx, folder, rel)
