#!/usr/bin/env python3
"""Writes the wardrobe of the dress-up room as SVG sources under art/pictures/game/choosePage/.

  tools/assetlib/wardrobe.py          (re)write every wardrobe SVG whose text changed
  tools/assetlib/wardrobe.py --check  only report the ones that are out of date

Three lists of 26 items each: hats, clothes and accessories. Every item is one row of a table
below (HATS, CLOTHES, TOOLS): what it is, the drawing kind of each piece, its colours and its
pattern. The drawing code is shared, so a new item is a new row, and every piece of every item is
drawn on the same grid of slot boxes (art/skeletons/README.md, "Pets"), which all six pets share.

Per item this writes
- its pieces, one per slot, at exactly that slot's box size:
    hats         clothes/maozi/NNN.svg
    clothes      clothes/shangyi/<slot>/<piece>.svg   (the pieces the clothes catalogue lists)
    accessories  clothes/peijian/<slot>/<piece>.svg   (the pieces the tool catalogue lists)
- its list icon, classify002/icon/NNN.svg (hats), classify003/... (clothes), classify004/...
  (accessories): the same pieces laid out as the pet wears them, scaled into a 96 px square with
  thicker outlines and a soft shadow.

Which pieces exist is the game's own table, the clothes and tool catalogues of
src/state/Catalogue.cpp (kClothRows, kToolRows): this script reads them from there, so a piece
the game would look for cannot be forgotten, and it stops with an error when a catalogued piece
belongs to no row here or a row draws no piece. The SVGs are committed like every other source
and the pictures step rasterises them.
"""
import math
import os
import re
import sys
from dataclasses import dataclass, field

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from assetlib.svgparts import INK, PALETTE, WHITE, n, star_path, write_sources  # noqa: E402

NOTE = "Written by tools/assetlib/wardrobe.py from its item tables: edit those, not this file."
ROOT = "game/choosePage"

HUES = dict(PALETTE)
HUES["white"] = (WHITE, WHITE, "#C9D5E6")          # cloth that is white, shaded a little blue
HUES["denim"] = (PALETTE["sea"][1], PALETTE["sea"][2], PALETTE["sea"][2])
CHEEK = "#FF92C8"


def light(h):
    return HUES[h][0]


def base(h):
    return HUES[h][1]


def deep(h):
    return HUES[h][2]


# --- the slot boxes -------------------------------------------------------------------------------
# Each wearable slot's box: width, height, and its top-left corner in skeleton space (x right, y up).
# A picture drawn for a slot has exactly the box's size; the pet stretches it over the box.

BOX = {
    "maozi": (280, 200, -140, 305),
    "face": (250, 140, -125, 155),
    "neck": (200, 140, -100, 25),
    "body": (200, 200, -100, 5),
    "body_b": (260, 250, -130, 20),
    "Bottoms": (220, 140, -110, -100),
    "Bottoms_b": (220, 140, -110, -100),
    "arml1": (90, 90, 29, -22),
    "armr1": (90, 90, -119, -22),
    "arml2": (80, 80, 55, -69),
    "armr2": (80, 80, -135, -69),
    "arml3": (150, 200, 31, -8),       # an accessory held in a paw: the hold box
    "armr3": (150, 200, -181, -8),
}

# Pieces in the skeleton's drawing order, back to front (the icons lay them out in this order).
DRAW_ORDER = ["body_b", "Bottoms_b", "Bottoms", "body", "armr2", "armr1", "armr3", "arml2", "arml1",
              "arml3", "neck", "face", "maozi"]

# --- one SVG being written ------------------------------------------------------------------------

class Lines:
    """Outline and inner-line widths in the drawing's own units."""

    def __init__(self, out, inner):
        self.out, self.inner = out, inner


PIECE_LINES = Lines(6, 3.5)


class Doc:
    """An SVG in the making: <defs> by id in first-use order, and the drawing, back to front.

    `prefix` is put before every id, so that several pieces can share one file (an icon)."""

    def __init__(self, width, height, title):
        self.width, self.height, self.title = width, height, title
        self.defs = {}
        self.body = []
        self.depth = 0
        self.prefix = ""
        self._count = {}
        self._grads = {}

    def uid(self, stem):
        key = self.prefix + stem
        self._count[key] = self._count.get(key, 0) + 1
        return f"{key}{self._count[key]}"

    def shape(self, markup):
        """Defines an unpainted shape (one element, '<path d=".."/>') once; answers its id."""
        ident = self.uid("s")
        self.defs[ident] = re.sub(r"^<(\w+) ", lambda m: f'<{m.group(1)} id="{ident}" ', markup, count=1)
        return ident

    def grad(self, hue, box):
        """The round-body gradient of a hue over box (x0, y0, x1, y1): light at the top left."""
        if not hue.startswith("#") and hue not in HUES:
            raise KeyError(hue)
        if hue.startswith("#"):
            return hue
        x0, y0, x1, y1 = box
        key = (self.prefix, hue, round(x0), round(y0), round(x1), round(y1))
        if key not in self._grads:
            ident = self.uid("g")
            lt, bs, dp = HUES[hue]
            r = 0.8 * max(x1 - x0, y1 - y0)
            self.defs[ident] = (
                f'<radialGradient id="{ident}" gradientUnits="userSpaceOnUse" cx="{n(x0 + 0.35 * (x1 - x0))}" '
                f'cy="{n(y0 + 0.3 * (y1 - y0))}" r="{n(r)}"><stop offset="0" stop-color="{lt}"/>'
                f'<stop offset="0.55" stop-color="{bs}"/><stop offset="1" stop-color="{dp}"/></radialGradient>')
            self._grads[key] = ident
        return f"url(#{self._grads[key]})"

    def clip(self, ids):
        ident = self.uid("c")
        uses = "".join(f'<use href="#{i}"/>' for i in ids)
        self.defs[ident] = f'<clipPath id="{ident}">{uses}</clipPath>'
        return ident

    def comment(self, text):
        self.body.append("  " * self.depth + f"<!-- {text} -->")

    def add(self, markup):
        self.body.append("  " * self.depth + markup)

    def open(self, attrs):
        self.add(f"<g {attrs}>")
        self.depth += 1

    def close(self):
        self.depth -= 1
        self.add("</g>")

    def svg(self):
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}">',
               f"  <!-- {self.title}",
               f"       {NOTE} -->"]
        if self.defs:
            out.append("  <defs>")
            out += ["    " + d for d in self.defs.values()]
            out.append("  </defs>")
        out += ["  " + b for b in self.body]
        out.append("</svg>")
        return "\n".join(out) + "\n"


# --- painting helpers -----------------------------------------------------------------------------

def solid(d, shapes, fill, L, box, name=None, shine=None, pattern=None):
    """The union of shapes filled with a hue's gradient (or a colour) and an ink outline round the
    outside only: every outline first, twice as wide, then every fill over it.

    shine: (cx, cy, rx, ry, angle) of a white highlight; pattern: (kind, colour, size[, opacity]).
    Answers the id of a clip path of the union, for details that must stay inside it."""
    if name:
        d.comment(name)
    ids = [d.shape(s) for s in shapes]
    uses = "".join(f'<use href="#{i}"/>' for i in ids)
    paint = d.grad(fill, box) if not fill.startswith("#") else fill
    d.add(f'<g fill="none" stroke="{INK}" stroke-width="{n(2 * L.out)}" stroke-linejoin="round">{uses}</g>')
    d.add(f'<g fill="{paint}">{uses}</g>')
    clip = d.clip(ids)
    if pattern:
        d.open(f'clip-path="url(#{clip})"')
        draw_pattern(d, box, *pattern)
        d.close()
    if shine:
        cx, cy, rx, ry, rot = shine
        d.add(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{WHITE}" opacity="0.5" '
              f'transform="rotate({n(rot)} {n(cx)} {n(cy)})" clip-path="url(#{clip})"/>')
    return clip


def part(d, markup, fill, w, extra=""):
    """One small shape with its outline drawn outside it (paint-order stroke)."""
    return d.add(markup.replace("/>", f' fill="{fill}" stroke="{INK}" stroke-width="{n(2 * w)}" '
                                      f'stroke-linejoin="round" paint-order="stroke"{extra}/>', 1))


def clip_of(d, markup):
    """A clip path of one shape; answers its id."""
    return d.clip([d.shape(markup)])


def line(d, path, w, colour=INK, extra="", cap="round"):
    """A stroke along path: w wide, round ends and joins (or cap)."""
    d.add(f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="{n(w)}" stroke-linecap="{cap}" '
          f'stroke-linejoin="round"{extra}/>')


def shine_at(d, cx, cy, rx, ry, rot=-30, op=0.55):
    d.add(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{WHITE}" opacity="{op}" '
          f'transform="rotate({n(rot)} {n(cx)} {n(cy)})"/>')


def heart_path(cx, cy, s):
    """A heart of about 2s wide, its middle at (cx, cy)."""
    def p(x, y):
        return f"{n(cx + x * s)} {n(cy + y * s)}"
    return (f"M {p(0, 0.95)} C {p(-1.3, 0.1)} {p(-1.05, -0.9)} {p(-0.5, -0.9)} C {p(-0.2, -0.9)} {p(0, -0.65)} "
            f"{p(0, -0.45)} C {p(0, -0.65)} {p(0.2, -0.9)} {p(0.5, -0.9)} C {p(1.05, -0.9)} {p(1.3, 0.1)} {p(0, 0.95)} Z")


def flower(d, cx, cy, r, petal, centre="sun", L=PIECE_LINES, petals=5, rot=0):
    """A round flower: petals (a hue) round a centre (a hue)."""
    pr = r * 0.5
    dots = []
    for i in range(petals):
        a = math.radians(rot - 90 + i * 360 / petals)
        dots.append(f'<circle cx="{n(cx + (r - pr) * math.cos(a))}" cy="{n(cy + (r - pr) * math.sin(a))}" '
                    f'r="{n(pr)}"/>')
    solid(d, dots, petal, Lines(L.inner, L.inner), (cx - r, cy - r, cx + r, cy + r))
    part(d, f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r * 0.38)}"/>', base(centre), L.inner * 0.6)


def draw_pattern(d, box, kind, colour, size, opacity=1.0):
    """Repeats a motif over box (inside the current clip). colour is a hex value."""
    x0, y0, x1, y1 = box
    s = size
    op = f' opacity="{n(opacity)}"' if opacity < 1 else ""
    if kind == "stripes":                      # horizontal bands
        rows = [f'<rect x="{n(x0)}" y="{n(y)}" width="{n(x1 - x0)}" height="{n(s)}"/>'
                for y in frange(y0 + s * 0.5, y1, 2 * s)]
        d.add(f'<g fill="{colour}"{op}>' + "".join(rows) + "</g>")
    elif kind == "vstripes":
        cols = [f'<rect x="{n(x)}" y="{n(y0)}" width="{n(s)}" height="{n(y1 - y0)}"/>'
                for x in frange(x0 + s * 0.5, x1, 2 * s)]
        d.add(f'<g fill="{colour}"{op}>' + "".join(cols) + "</g>")
    elif kind == "diagonal":
        w = x1 - x0 + y1 - y0
        cols = [f'<rect x="{n(x)}" y="{n(y0 - w)}" width="{n(s)}" height="{n(3 * w)}"/>'
                for x in frange(x0 - w, x1 + w, 2 * s)]
        d.add(f'<g fill="{colour}"{op} transform="rotate(35 {n((x0 + x1) / 2)} {n((y0 + y1) / 2)})">'
              + "".join(cols) + "</g>")
    elif kind == "checks":                     # gingham: bands both ways, lighter where they cross
        rows = [f'<rect x="{n(x0)}" y="{n(y)}" width="{n(x1 - x0)}" height="{n(s)}"/>'
                for y in frange(y0, y1, 2 * s)]
        cols = [f'<rect x="{n(x)}" y="{n(y0)}" width="{n(s)}" height="{n(y1 - y0)}"/>'
                for x in frange(x0, x1, 2 * s)]
        d.add(f'<g fill="{colour}" opacity="{n(0.45 * opacity)}">' + "".join(rows + cols) + "</g>")
    elif kind in ("dots", "stars", "hearts", "flowers", "spots", "snow", "seeds"):
        ident = d.uid("m")
        r = s * 0.32
        if kind == "dots":
            motif = f'<circle id="{ident}" r="{n(r)}"/>'
        elif kind == "seeds":
            motif = f'<ellipse id="{ident}" rx="{n(r * 0.32)}" ry="{n(r * 0.5)}"/>'
        elif kind == "stars":
            motif = f'<path id="{ident}" d="{star_path(0, 0, r * 1.5, r * 0.7)}" stroke-linejoin="round"/>'
        elif kind == "hearts":
            motif = f'<path id="{ident}" d="{heart_path(0, 0, r * 1.1)}"/>'
        elif kind == "flowers":
            petals = "".join(f'<circle cx="{n(r * 0.62 * math.cos(math.radians(a)))}" '
                             f'cy="{n(r * 0.62 * math.sin(math.radians(a)))}" r="{n(r * 0.5)}"/>'
                             for a in range(-90, 270, 72))
            motif = f'<g id="{ident}">{petals}<circle r="{n(r * 0.36)}" fill="{base("sun")}"/></g>'
        elif kind == "snow":
            motif = (f'<path id="{ident}" d="M 0 {n(-r)} V {n(r)} M {n(-r * 0.87)} {n(-r / 2)} L {n(r * 0.87)} '
                     f'{n(r / 2)} M {n(-r * 0.87)} {n(r / 2)} L {n(r * 0.87)} {n(-r / 2)}" fill="none" '
                     f'stroke="{colour}" stroke-width="{n(r * 0.35)}" stroke-linecap="round"/>')
        else:                                  # leopard spots: a broken ring round a darker middle
            motif = (f'<g id="{ident}"><circle r="{n(r * 0.55)}" fill="{base("caramel")}"/>'
                     f'<circle r="{n(r * 0.8)}" fill="none" stroke="{colour}" stroke-width="{n(r * 0.36)}" '
                     f'stroke-dasharray="{n(r * 1.1)} {n(r * 0.5)}" stroke-linecap="round"/></g>')
        d.defs[ident] = motif
        uses = []
        for j, y in enumerate(frange(y0 + s * 0.45, y1 + s, s)):
            for x in frange(x0 + s * (0.3 if j % 2 else 0.8), x1 + s, s):
                rot = f' transform="rotate({(j * 37 + int(x)) % 90 - 45} {n(x)} {n(y)})"' if kind == "spots" else ""
                uses.append(f'<use href="#{ident}" x="{n(x)}" y="{n(y)}"{rot}/>')
        d.add(f'<g fill="{colour}"{op}>' + "".join(uses) + "</g>")
    elif kind == "scales":                     # mermaid scales: rows of small arcs
        arcs = []
        for j, y in enumerate(frange(y0 + s * 0.5, y1 + s, s * 0.7)):
            for x in frange(x0 + (s * 0.5 if j % 2 else 0), x1 + s, s):
                arcs.append(f"M {n(x - s / 2)} {n(y)} Q {n(x)} {n(y + s * 0.75)} {n(x + s / 2)} {n(y)}")
        d.add(f'<path d="{" ".join(arcs)}" fill="none" stroke="{colour}" stroke-width="{n(s * 0.12)}" '
              f'stroke-linecap="round"{op}/>')
    else:
        raise KeyError(kind)


def frange(a, b, step):
    out = []
    v = a
    while v < b:
        out.append(v)
        v += step
    return out


# --- the tummy egg, and bands cut from it ---------------------------------------------------------
# The pet's tummy in the body box, as four cubic curves clockwise from its top:
# M 100 7 C 146 7 172 43 179 95 C 187 147 166 203 100 203 C 34 203 13 147 21 95 C 28 43 54 7 100 7 Z

EGG = [((100, 7), (146, 7), (172, 43), (179, 95)), ((179, 95), (187, 147), (166, 203), (100, 203)),
       ((100, 203), (34, 203), (13, 147), (21, 95)), ((21, 95), (28, 43), (54, 7), (100, 7))]


def _bez(c, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = c
    u = 1 - t
    return (u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
            u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3)


def _split(c, t):
    """de Casteljau: the two halves of cubic c at t."""
    p0, p1, p2, p3 = c

    def lerp(a, b):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, cc = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
    ab, bc = lerp(a, b), lerp(b, cc)
    m = lerp(ab, bc)
    return (p0, a, ab, m), (m, bc, cc, p3)


def _sub(c, t0, t1):
    if t1 < 1:
        c = _split(c, t1)[0]
        t0 = t0 / t1 if t1 > 0 else 0
    if t0 > 0:
        c = _split(c, t0)[1]
    return c


class Egg:
    """The tummy scaled by k round (100, 105) and moved by (dx, dy) into another box."""

    def __init__(self, k=1.0, dx=0.0, dy=0.0):
        self.segs = [tuple(((x - 100) * k + 100 + dx, (y - 105) * k + 105 + dy) for x, y in c) for c in EGG]

    def u_at(self, y, right):
        """Egg parameter (segment index + t) where the right or left side crosses height y."""
        segs = (0, 1) if right else (2, 3)
        for i in segs:
            c = self.segs[i]
            ya, yb = c[0][1], c[3][1]
            lo, hi = min(ya, yb), max(ya, yb)
            if lo <= y <= hi:
                a, b = 0.0, 1.0
                for _ in range(40):
                    m = (a + b) / 2
                    if (_bez(c, m)[1] < y) == (ya < yb):
                        a = m
                    else:
                        b = m
                return i + (a + b) / 2
        raise ValueError(f"height {y} is off the egg")

    def point(self, u):
        i = min(int(u), 3)
        return _bez(self.segs[i], u - i)

    def arc(self, ua, ub):
        """Path data ' C ...' from egg parameter ua to ub (ub > ua, may pass 4 back to 0)."""
        out = []
        while ua < ub - 1e-9:
            i = int(ua) % 4
            end = min(ub, int(ua) + 1)
            c = _sub(self.segs[i], ua - int(ua), end - int(ua))
            out.append(" C " + " ".join(f"{n(x)} {n(y)}" for x, y in c[1:]))
            ua = end
        return "".join(out)

    def band(self, top=None, bottom=None):
        """Path data of the egg between a neckline and a hem.

        top: (y at the left, y at the right, dip, style) or None (uncut); bottom: (y, dip, style) or
        None. A cut edge is drawn in a style (see edge) sagging by dip."""
        if top and bottom:
            rt, rb = self.u_at(top[1], True), self.u_at(bottom[0], True)
            lb, lt = self.u_at(bottom[0], False), self.u_at(top[0], False)
            p = self.point(rt)
            d = f"M {n(p[0])} {n(p[1])}" + self.arc(rt, rb)
            d += edge(self.point(rb), self.point(lb), *bottom[1:]) + self.arc(lb, lt)
            return d + edge(self.point(lt), p, *top[2:]) + " Z"
        if bottom:
            rb, lb = self.u_at(bottom[0], True), self.u_at(bottom[0], False)
            q = self.point(lb)
            return f"M {n(q[0])} {n(q[1])}" + self.arc(lb, 4 + rb) + edge(self.point(rb), q, *bottom[1:]) + " Z"
        rt, lt = self.u_at(top[1], True), self.u_at(top[0], False)
        p = self.point(rt)
        return f"M {n(p[0])} {n(p[1])}" + self.arc(rt, lt) + edge(self.point(lt), p, *top[2:]) + " Z"


def edge(p, q, dip=0, style="curve", count=4):
    """Path data ' Q ...' from p to q (already at p): a cut edge of a garment.

    curve: one curve sagging by dip; v: straight to a point dip below the middle; heart: a
    sweetheart neckline (two humps, the middle dip lower); scallop: count round bumps hanging dip
    below the line (a frill, a tunic's hem)."""
    (x0, y0), (x1, y1) = p, q
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    if style == "curve":
        return f" Q {n(mx)} {n(my + 2 * dip)} {n(x1)} {n(y1)}"
    if style == "v":
        return f" L {n(mx)} {n(my + dip)} L {n(x1)} {n(y1)}"
    if style == "heart":
        return (f" Q {n((x0 + mx) / 2)} {n(my - dip * 0.9)} {n(mx)} {n(my + dip)}"
                f" Q {n((mx + x1) / 2)} {n(my - dip * 0.9)} {n(x1)} {n(y1)}")
    if style == "scallop":
        out = []
        for i in range(count):
            a = (x0 + (x1 - x0) * i / count, y0 + (y1 - y0) * i / count)
            b = (x0 + (x1 - x0) * (i + 1) / count, y0 + (y1 - y0) * (i + 1) / count)
            out.append(f" Q {n((a[0] + b[0]) / 2)} {n((a[1] + b[1]) / 2 + 2 * dip)} {n(b[0])} {n(b[1])}")
        return "".join(out)
    raise KeyError(style)


# --- item rows ----------------------------------------------------------------------------------

@dataclass
class Item:
    """One row of an item table.

    no: the item's three-digit name; what: what a child sees; kind: the drawing of each piece
    (one kind for a hat or an accessory, per slot for clothes); main/trim/accent: hue names of
    HUES; pattern: (motif, hue, size) laid over the main colour, or None; opt: anything a kind reads
    besides (emblem, collar, the colour of a second garment...)."""
    no: str
    what: str
    kind: object
    main: str
    trim: str = "white"
    accent: str = "sun"
    pattern: tuple = None
    opt: dict = field(default_factory=dict)
    frame: tuple = None      # the icon's view (x0, x1, y0, y1) in skeleton space, when not the drawing's
    icon: object = None      # a drawing of its own for the icon (doc, item, lines) -> bounds, when the
                             # pieces as worn make a poor icon (a garland seen from the front is a thin line)
    icon_offsets: dict = field(default_factory=dict)   # box -> (dx, dy) skeleton units: pieces moved
                                                       # closer together in the icon


def pat(item, key="pattern"):
    """A row's pattern as draw_pattern arguments: (motif, colour, size[, opacity])."""
    p = item.pattern if key == "pattern" else item.opt.get(key)
    if not p:
        return None
    motif, hue, size = p[:3]
    colour = hue if hue.startswith("#") else (WHITE if hue == "white" else base(hue))
    return (motif, colour, size) + tuple(p[3:])


# --- hats (box 280 x 200: the head is the ellipse (140, 210) 244 x 216, eyes below y 187) --------

HEAD = (140, 210, 122, 108)


def dome(top, bottom, widen=6, sag=10):
    """A cap hugging the head: the head's curve from `top` down to `bottom`, a smile-curved hem."""
    cx, cy, rx, ry = HEAD
    rx2, ry2 = rx + widen, cy - top
    t = max(0.0, 1 - ((bottom - cy) / ry2) ** 2)
    half = rx2 * math.sqrt(t)
    return (f'<path d="M {n(cx - half)} {n(bottom)} A {n(rx2)} {n(ry2)} 0 0 1 {n(cx + half)} {n(bottom)} '
            f'Q {n(cx)} {n(bottom + 2 * sag)} {n(cx - half)} {n(bottom)} Z"/>'), (cx - half, top, cx + half, bottom + sag)


def smile_band(x0, x1, top, height, sag=14, cx=140):
    """A band across the forehead, curved like a smile (lower in the middle), with round ends."""
    r = height / 2
    return (f'<path d="M {n(x0)} {n(top)} Q {n(cx)} {n(top + 2 * sag)} {n(x1)} {n(top)} '
            f'A {n(r)} {n(r)} 0 0 1 {n(x1)} {n(top + height)} Q {n(cx)} {n(top + height + 2 * sag)} '
            f'{n(x0)} {n(top + height)} A {n(r)} {n(r)} 0 0 1 {n(x0)} {n(top)} Z"/>')


def hat_crown(d, it, L):
    d.comment("the crown: five round-tipped points over a jewelled band")
    tips = [(50, 66), (95, 44), (140, 26), (185, 44), (230, 66)]
    dips = [(74, 104), (118, 94), (162, 94), (206, 104)]
    pts = [(66, 160)]
    for i, t in enumerate(tips):
        pts.append(t)
        if i < len(dips):
            pts.append(dips[i])
    pts.append((214, 160))
    path = "M " + " L ".join(f"{x} {y}" for x, y in pts) + " Q 140 174 66 160 Z"
    solid(d, [f'<path d="{path}"/>'], it.main, L, (50, 26, 230, 167), shine=(92, 92, 12, 26, -20))
    solid(d, [smile_band(66, 214, 128, 28, sag=7)], it.trim, Lines(L.inner, L.inner), (60, 128, 220, 170))
    for (x, y), hue in zip(tips, ("pink", "teal", "coral", "teal", "pink")):
        part(d, f'<circle cx="{x}" cy="{y}" r="10"/>', base(it.accent if hue == "coral" else hue), L.inner * 0.7)
    d.comment("jewels")
    for x, y, hue, r in ((96, 146, "teal", 9), (140, 150, "coral", 12), (184, 146, "teal", 9)):
        part(d, f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{n(r * 0.85)}"/>', base(hue), L.inner * 0.6)
        shine_at(d, x - r * 0.35, y - r * 0.35, r * 0.35, r * 0.22, -30, 0.8)
    return (40, 16, 240, 170)


def hat_tricorn(d, it, L):
    d.comment("the three-cornered hat, its sides turned up")
    path = ("M 14 166 C 2 124 34 86 82 100 C 98 52 182 52 198 100 C 246 86 278 124 266 166 "
            "C 206 146 74 146 14 166 Z")
    solid(d, [f'<path d="{path}"/>'], it.main, L, (10, 60, 270, 166), shine=(70, 108, 26, 10, -20))
    d.comment("gold trim along the turned-up edge")
    line(d, "M 24 154 C 18 124 44 102 84 110 C 102 70 178 70 196 110 C 236 102 262 124 256 154",
         L.inner * 2, base(it.trim))
    d.comment("a feather")
    feather = "M 196 100 C 214 54 244 30 262 22 C 262 46 240 86 204 106 Z"
    solid(d, [f'<path d="{feather}"/>'], it.accent, Lines(L.inner, L.inner), (196, 22, 262, 106))
    line(d, "M 204 102 C 224 72 244 46 258 28", L.inner * 0.7, deep(it.accent))
    d.comment("the badge: a white star in a gold coin")
    part(d, '<circle cx="140" cy="114" r="22"/>', base(it.trim), L.inner)
    part(d, f'<path d="{star_path(140, 115, 14, 6.5)}"/>', WHITE, L.inner * 0.5)
    return (4, 18, 276, 168)


def hat_wreath(d, it, L):
    d.comment("a garland of leaves and flowers round the top of the head")
    pts = [(34, 136), (68, 148), (104, 155), (140, 157), (176, 155), (212, 148), (246, 136)]
    line(d, "M 28 132 Q 140 178 252 132", L.inner * 2.6, INK)
    line(d, "M 28 132 Q 140 178 252 132", L.inner * 1.4, base("lime"))
    for i, (x, y) in enumerate(pts[:-1]):
        x2, y2 = pts[i + 1]
        mx, my = (x + x2) / 2, (y + y2) / 2 - 18
        part(d, f'<ellipse cx="{n(mx)}" cy="{n(my)}" rx="18" ry="9" transform="rotate({-30 + i * 10} {n(mx)} {n(my)})"/>',
             base("lime"), L.inner * 0.6)
    hues = it.opt.get("flowers", ("pink", "sun", "coral", "pink", "coral", "sun", "pink"))
    for (x, y), hue in zip(pts, hues):
        flower(d, x, y - 4, 28 if 60 < x < 220 else 24, hue, "sun" if hue != "sun" else "coral", L)
    return (4, 100, 276, 186)


def icon_wreath(d, it, L):
    """The flower crown seen from above: a ring of flowers on leaves (y up: the icon flips nothing)."""
    d.comment("a ring of leaves and flowers")
    d.add(f'<circle cx="0" cy="0" r="58" fill="none" stroke="{INK}" stroke-width="{n(L.inner * 2.6)}"/>')
    d.add(f'<circle cx="0" cy="0" r="58" fill="none" stroke="{base("lime")}" stroke-width="{n(L.inner * 1.4)}"/>')
    hues = ("pink", "sun", "coral", "pink", "sun", "coral", "pink", "sun")
    for i in range(8):
        a = math.radians(22.5 + i * 45)
        part(d, f'<ellipse cx="{n(66 * math.cos(a))}" cy="{n(66 * math.sin(a))}" rx="16" ry="8" '
                f'transform="rotate({n(math.degrees(a) + 90)} {n(66 * math.cos(a))} {n(66 * math.sin(a))})"/>',
             base("lime"), L.inner * 0.6)
    for i, hue in enumerate(hues):
        a = math.radians(i * 45 - 90)
        flower(d, 58 * math.cos(a), 58 * math.sin(a), 24, hue, "sun" if hue != "sun" else "coral", L)
    return (-86, -86, 86, 86)


def hat_swimcap(d, it, L):
    shape, box = dome(96, 168, widen=6)
    solid(d, [shape], it.main, L, box, "the swimming cap", shine=(78, 124, 26, 12, -35), pattern=pat(it))
    d.comment("the goggles pushed up on the forehead: strap, lenses, bridge")
    line(d, "M 22 146 Q 140 118 258 146", 14 + 2 * L.out, INK)
    line(d, "M 22 146 Q 140 118 258 146", 14, base(it.trim))
    for x in (98, 182):
        part(d, f'<ellipse cx="{x}" cy="136" rx="30" ry="24"/>', base(it.trim), L.out * 0.7)
        part(d, f'<ellipse cx="{x}" cy="136" rx="21" ry="16"/>', light("sea"), L.inner * 0.6)
        shine_at(d, x - 8, 130, 8, 4, -25, 0.9)
    line(d, "M 124 134 Q 140 126 156 134", L.inner * 1.4)
    return (14, 88, 266, 182)


def hat_wizard(d, it, L):
    d.comment("the brim")
    solid(d, ['<ellipse cx="140" cy="166" rx="130" ry="18"/>'], it.main, L, (10, 148, 270, 184))
    cone = ("M 64 164 Q 98 98 126 44 Q 146 6 182 16 Q 214 26 222 60 Q 200 42 182 46 "
            "Q 180 110 216 164 Q 140 176 64 164 Z")
    solid(d, [f'<path d="{cone}"/>'], it.main, L, (64, 10, 222, 172), "the tall hat, its tip flopped over",
          shine=(106, 100, 10, 40, 25), pattern=pat(it))
    solid(d, ['<path d="M 70 150 Q 140 162 210 150 L 214 164 Q 140 176 66 164 Z"/>'], it.trim,
          Lines(L.inner, L.inner), (66, 150, 214, 170), "the band")
    part(d, f'<path d="{star_path(224, 66, 18, 8)}"/>', base(it.accent), L.inner)
    return (6, 8, 274, 186)


def hat_party(d, it, L):
    d.open('transform="rotate(8 140 150)"')
    cone = "M 94 152 L 140 26 L 186 152 Q 140 166 94 152 Z"
    solid(d, [f'<path d="{cone}"/>'], it.main, L, (94, 26, 186, 160), "the party cone",
          shine=(118, 92, 6, 30, 20), pattern=pat(it))
    d.comment("a ruffle round its base, a pompom on its tip")
    bumps = [f'<circle cx="{x}" cy="{156 if (x // 16) % 2 else 159}" r="11"/>' for x in range(92, 192, 16)]
    solid(d, bumps, it.trim, Lines(L.inner, L.inner), (80, 140, 200, 170))
    solid(d, ['<circle cx="140" cy="24" r="17"/>'], it.accent, Lines(L.inner, L.inner), (123, 7, 157, 41),
          shine=(134, 18, 6, 4, -30))
    d.close()
    return (70, 0, 214, 176)


def hat_chef(d, it, L):
    puff = ['<circle cx="76" cy="104" r="40"/>', '<circle cx="204" cy="104" r="40"/>',
            '<circle cx="108" cy="76" r="44"/>', '<circle cx="172" cy="76" r="44"/>',
            '<circle cx="140" cy="62" r="46"/>', '<rect x="56" y="96" width="168" height="44"/>']
    solid(d, puff, it.main, L, (36, 16, 244, 144), "the puffy top", shine=(92, 60, 20, 11, -30))
    line(d, "M 104 124 Q 110 100 102 82 M 176 124 Q 170 100 178 82", L.inner, deep(it.main))
    solid(d, ['<rect x="54" y="120" width="172" height="52" rx="16"/>'], it.main, L, (54, 120, 226, 172),
          "the band")
    line(d, "M 90 128 V 164 M 140 130 V 166 M 190 128 V 164", L.inner, deep(it.main))
    return (30, 10, 250, 178)


def hat_cap(d, it, L):
    shape, box = dome(94, 160, widen=4)
    solid(d, [shape], it.main, L, box, "the cap", shine=(82, 120, 26, 11, -35), pattern=pat(it))
    line(d, "M 140 96 Q 112 120 104 156 M 140 96 Q 168 120 176 156", L.inner, deep(it.main))
    part(d, '<circle cx="140" cy="95" r="8"/>', base(it.trim), L.inner * 0.7)
    d.comment("the peak")
    peak = "M 48 160 Q 140 146 232 160 Q 252 170 238 182 Q 140 196 42 182 Q 28 170 48 160 Z"
    solid(d, [f'<path d="{peak}"/>'], it.trim, L, (30, 146, 250, 190))
    emblem(d, it.opt.get("emblem", "star"), 140, 130, 16, it.accent, L)
    return (20, 86, 260, 192)


def hat_cowboy(d, it, L):
    d.comment("the brim, curling up at both sides")
    brim = "M 6 126 Q 8 178 140 180 Q 272 178 274 126 Q 262 158 200 160 L 80 160 Q 18 158 6 126 Z"
    solid(d, [f'<path d="{brim}"/>'], it.main, L, (6, 126, 274, 180))
    crown = ("M 82 162 Q 74 112 86 82 Q 98 62 118 76 Q 140 92 162 76 Q 182 62 194 82 "
             "Q 206 112 198 162 Z")
    solid(d, [f'<path d="{crown}"/>'], it.main, L, (74, 62, 206, 162), "the crown, dented on top",
          shine=(104, 100, 8, 22, 15))
    solid(d, ['<path d="M 80 136 Q 140 146 200 136 L 200 158 Q 140 168 80 158 Z"/>'], it.trim,
          Lines(L.inner, L.inner), (80, 136, 200, 166), "the band")
    part(d, f'<path d="{star_path(140, 150, 13, 6)}"/>', base(it.accent), L.inner * 0.6)
    return (0, 56, 280, 186)


def hat_tophat(d, it, L):
    solid(d, ['<ellipse cx="140" cy="164" rx="98" ry="17"/>'], it.main, L, (42, 147, 238, 181), "the brim")
    body = "M 90 164 L 84 40 Q 84 26 98 26 L 182 26 Q 196 26 196 40 L 190 164 Q 140 172 90 164 Z"
    solid(d, [f'<path d="{body}"/>'], it.main, L, (84, 26, 196, 170), "the tall crown",
          shine=(104, 80, 8, 36, 0))
    solid(d, ['<path d="M 87 124 Q 140 132 193 124 L 191 150 Q 140 158 89 150 Z"/>'], it.trim,
          Lines(L.inner, L.inner), (87, 124, 193, 158), "the band")
    flower(d, 178, 132, 18, it.accent, "sun", L)
    return (36, 18, 244, 186)


def hat_bow(d, it, L):
    d.open('transform="rotate(-12 150 112)"')
    loops = ['<path d="M 150 112 C 118 70 64 66 66 106 C 68 148 118 146 150 118 Z"/>',
             '<path d="M 150 112 C 182 70 236 66 234 106 C 232 148 182 146 150 118 Z"/>']
    tails = ['<path d="M 140 118 Q 120 142 106 164 L 128 170 Q 138 146 150 124 Z"/>',
             '<path d="M 160 118 Q 180 142 194 164 L 172 170 Q 162 146 150 124 Z"/>']
    solid(d, tails, it.main, L, (106, 118, 194, 170), "the ribbon's ends")
    solid(d, loops, it.main, L, (64, 66, 236, 146), "the two loops", shine=(92, 94, 16, 8, -30), pattern=pat(it))
    line(d, "M 128 108 Q 100 96 86 106 M 172 108 Q 200 96 214 106", L.inner, deep(it.main))
    solid(d, ['<ellipse cx="150" cy="114" rx="20" ry="18"/>'], it.main, L, (130, 96, 170, 132), "the knot")
    d.close()
    return (56, 50, 250, 180)


def hat_beanie(d, it, L):
    shape, box = dome(90, 156, widen=6)
    solid(d, [shape], it.main, L, box, "the knitted hat", shine=(84, 118, 24, 11, -35), pattern=pat(it))
    d.comment("the turned-up cuff with its ribs")
    solid(d, [smile_band(28, 252, 138, 32, sag=10)], it.trim, L, (18, 138, 262, 190))
    ribs = " ".join(f"M {x} {n(144 + 20 * (1 - ((x - 140) / 120) ** 2))} v 22" for x in range(48, 240, 16))
    line(d, ribs, L.inner * 0.8, deep(it.trim))
    pompom(d, 140, 82, 26, it.accent, L)
    return (14, 50, 266, 192)


def pompom(d, cx, cy, r, hue, L):
    bumps = [f'<circle cx="{n(cx + r * 0.62 * math.cos(math.radians(a)))}" '
             f'cy="{n(cy + r * 0.62 * math.sin(math.radians(a)))}" r="{n(r * 0.5)}"/>' for a in range(0, 360, 45)]
    solid(d, bumps + [f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r * 0.8)}"/>'], hue, Lines(L.inner, L.inner),
          (cx - r, cy - r, cx + r, cy + r), "a pompom", shine=(cx - r * 0.4, cy - r * 0.4, r * 0.3, r * 0.18, -30))


def hat_sunhat(d, it, L):
    brim = ("M 4 160 C 4 134 70 128 140 128 C 210 128 276 134 276 160 C 276 178 230 186 140 186 "
            "C 50 186 4 178 4 160 Z")
    solid(d, [f'<path d="{brim}"/>'], it.main, L, (4, 128, 276, 186), "the wide brim", pattern=pat(it))
    shape, box = dome(84, 156, widen=-42, sag=6)
    solid(d, [shape], it.main, L, box, "the crown", shine=(98, 108, 18, 9, -30), pattern=pat(it))
    solid(d, ['<path d="M 66 136 Q 140 150 214 136 L 216 154 Q 140 170 64 154 Z"/>'], it.trim,
          Lines(L.inner, L.inner), (64, 136, 216, 166), "a ribbon")
    flower(d, 206, 144, 22, it.accent, "sun", L)
    return (0, 76, 280, 190)


def hat_firehelmet(d, it, L):
    d.comment("the brim, wide and dipping at the sides")
    brim = "M 8 168 Q 140 134 272 168 Q 280 186 254 188 Q 140 168 26 188 Q 0 186 8 168 Z"
    solid(d, [f'<path d="{brim}"/>'], it.main, L, (4, 140, 276, 188))
    shape, box = dome(86, 158, widen=-4, sag=4)
    solid(d, [shape], it.main, L, box, "the helmet", shine=(84, 116, 24, 11, -35))
    solid(d, ['<path d="M 126 94 Q 140 70 154 94 L 150 156 L 130 156 Z"/>'], it.main, Lines(L.inner, L.inner),
          (126, 70, 154, 156), "the comb on top")
    d.comment("the shield at the front")
    part(d, '<path d="M 116 118 Q 140 108 164 118 L 162 142 Q 156 160 140 166 Q 124 160 118 142 Z"/>',
         base(it.trim), L.inner)
    part(d, f'<path d="{star_path(140, 138, 13, 6)}"/>', WHITE, L.inner * 0.5)
    return (0, 64, 280, 192)


def hat_hardhat(d, it, L):
    shape, box = dome(82, 162, widen=-2, sag=4)
    solid(d, [shape], it.main, L, box, "the builder's helmet", shine=(84, 114, 24, 11, -35))
    line(d, "M 118 164 Q 114 110 140 84 Q 166 110 162 164", L.inner, deep(it.main))
    d.comment("the peak")
    peak = "M 40 162 Q 140 144 240 162 Q 252 176 232 180 Q 140 168 48 180 Q 28 176 40 162 Z"
    solid(d, [f'<path d="{peak}"/>'], it.main, L, (28, 144, 252, 182))
    part(d, '<circle cx="140" cy="128" r="15"/>', base(it.trim), L.inner * 0.8)
    part(d, f'<path d="{heart_path(140, 128, 8)}"/>', WHITE, L.inner * 0.4)
    return (24, 74, 256, 186)


def hat_propeller(d, it, L):
    shape, box = dome(96, 160, widen=4)
    d.comment("the cap in four colours")
    ids = [d.shape(shape)]
    d.add(f'<g fill="none" stroke="{INK}" stroke-width="{n(2 * L.out)}"><use href="#{ids[0]}"/></g>')
    clip = d.clip(ids)
    d.open(f'clip-path="url(#{clip})"')
    wedges = [("M 140 96 L -20 96 L -20 200 L 70 200 Z", "coral"), ("M 140 96 L 70 200 L 140 200 Z", "sun"),
              ("M 140 96 L 140 200 L 210 200 Z", "lime"), ("M 140 96 L 210 200 L 300 200 L 300 96 Z", "sea")]
    for path, hue in wedges:
        d.add(f'<path d="{path}" fill="{d.grad(hue, box)}"/>')
    line(d, "M 140 96 L 70 200 M 140 96 V 200 M 140 96 L 210 200", L.inner, INK)
    shine_at(d, 84, 122, 24, 10, -35)
    d.close()
    d.comment("the propeller on its stick")
    line(d, "M 140 98 V 60", 6 + 2 * L.inner, INK)
    line(d, "M 140 98 V 60", 6, base("sun"))
    part(d, '<ellipse cx="108" cy="56" rx="30" ry="10" transform="rotate(-8 108 56)"/>', base("pink"), L.inner)
    part(d, '<ellipse cx="172" cy="56" rx="30" ry="10" transform="rotate(-8 172 56)"/>', base("teal"), L.inner)
    part(d, '<circle cx="140" cy="57" r="9"/>', base("sun"), L.inner)
    return (20, 40, 260, 172)


def hat_viking(d, it, L):
    d.comment("the horns")
    for flip in (False, True):
        d.open('transform="translate(280 0) scale(-1 1)"' if flip else 'id="' + d.uid("horn") + '"')
        solid(d, ['<path d="M 64 146 C 24 140 2 100 14 38 C 34 72 52 90 82 104 Z"/>'], it.trim, L, (2, 38, 82, 146))
        line(d, "M 20 78 Q 36 88 44 78 M 34 108 Q 52 118 60 106", L.inner, deep(it.trim))
        d.close()
    shape, box = dome(88, 160, widen=0)
    solid(d, [shape], it.main, L, box, "the round helmet", shine=(84, 118, 24, 11, -35))
    solid(d, ['<path d="M 128 92 Q 140 86 152 92 L 152 150 L 128 150 Z"/>'], it.main, Lines(L.inner, L.inner),
          (128, 86, 152, 150), "a ridge over the top")
    solid(d, [smile_band(22, 258, 142, 24, sag=9)], it.main, Lines(L.inner, L.inner), (14, 142, 266, 184), "the rim")
    for x in range(44, 240, 28):
        y = 154 + 18 * (1 - ((x - 140) / 118) ** 2)
        part(d, f'<circle cx="{x}" cy="{n(y)}" r="4.5"/>', WHITE, L.inner * 0.4)
    return (0, 40, 280, 186)


def headband(d, hue, L, width=14):
    d.comment("the headband")
    path = "M 26 170 A 118 106 0 0 1 254 170"
    line(d, path, width + 2 * L.out, INK)
    line(d, path, width, base(hue))
    line(d, "M 44 138 A 104 90 0 0 1 110 106", width * 0.3, light(hue))


def hat_unicorn(d, it, L):
    headband(d, it.main, L)
    horn = "M 116 110 Q 130 58 140 12 Q 150 58 164 110 Q 140 120 116 110 Z"
    solid(d, [f'<path d="{horn}"/>'], it.trim, L, (116, 12, 164, 116), "the horn, twisted",
          pattern=("diagonal", base(it.accent), 8))
    for x, hue in ((104, "pink"), (178, "sea")):
        flower(d, x, 110, 20, hue, "sun", L)
    return (14, 4, 266, 182)


def hat_frog(d, it, L):
    shape, box = dome(92, 162, widen=4)
    solid(d, [shape], it.main, L, box, "the frog's head", shine=(82, 124, 24, 11, -35), pattern=pat(it))
    d.comment("its two big eyes on top, its smile and cheeks")
    for x in (92, 188):
        solid(d, [f'<circle cx="{x}" cy="86" r="32"/>'], it.main, L, (x - 32, 54, x + 32, 118))
        d.add(f'<circle cx="{x}" cy="84" r="20" fill="{WHITE}" stroke="{INK}" stroke-width="{n(L.inner)}"/>')
        px = x + (5 if x < 140 else -5)
        d.add(f'<circle cx="{px}" cy="88" r="12" fill="{INK}"/><circle cx="{px - 4}" cy="83" r="4.5" fill="{WHITE}"/>')
    d.add(f'<ellipse cx="78" cy="138" rx="14" ry="8" fill="{CHEEK}" opacity="0.55"/>')
    d.add(f'<ellipse cx="202" cy="138" rx="14" ry="8" fill="{CHEEK}" opacity="0.55"/>')
    line(d, "M 104 132 Q 140 156 176 132", L.inner * 1.2)
    return (20, 50, 260, 176)


def hat_jester(d, it, L):
    d.comment("three floppy points with bells")
    points = [("M 74 150 Q 40 110 16 96 Q 54 80 100 110 Z", it.trim, (16, 80, 100, 150), (22, 96)),
              ("M 196 150 Q 240 110 264 96 Q 226 80 180 110 Z", it.trim, (180, 80, 264, 150), (258, 96)),
              ("M 90 146 Q 110 70 140 34 Q 170 70 190 146 Z", it.main, (90, 34, 190, 150), (140, 34))]
    for path, hue, box, bell in points:
        solid(d, [f'<path d="{path}"/>'], hue, L, box)
    for _, _, _, (x, y) in points:
        solid(d, [f'<circle cx="{x}" cy="{y}" r="14"/>'], it.accent, Lines(L.inner, L.inner),
              (x - 14, y - 14, x + 14, y + 14), shine=(x - 5, y - 5, 5, 3, -30))
    solid(d, [smile_band(48, 232, 136, 32, sag=8)], it.main, L, (40, 136, 240, 184), "the band")
    for x in range(70, 220, 28):
        y = 152 + 12 * (1 - ((x - 140) / 92) ** 2)
        part(d, f'<path d="M {x} {n(y - 9)} L {x + 8} {n(y)} L {x} {n(y + 9)} L {x - 8} {n(y)} Z"/>',
             base(it.accent), L.inner * 0.4)
    return (2, 16, 278, 186)


def hat_strawberry(d, it, L):
    shape, box = dome(78, 162, widen=6)
    solid(d, [shape], it.main, L, box, "the strawberry", shine=(82, 116, 26, 12, -35), pattern=pat(it))
    d.comment("its leaves and stalk")
    leaves = [f'<ellipse cx="{n(140 + 30 * math.cos(math.radians(a)))}" cy="{n(84 + 12 * math.sin(math.radians(a)))}" '
              f'rx="30" ry="12" transform="rotate({a} {n(140 + 30 * math.cos(math.radians(a)))} '
              f'{n(84 + 12 * math.sin(math.radians(a)))})"/>' for a in (-165, -125, -90, -55, -15, 15, 165)]
    solid(d, leaves, it.trim, Lines(L.inner, L.inner), (84, 56, 196, 112))
    line(d, "M 140 80 Q 138 60 150 46", 9 + 2 * L.inner, INK)
    line(d, "M 140 80 Q 138 60 150 46", 9, base(it.trim))
    return (14, 40, 266, 176)


def hat_santa(d, it, L):
    cone = "M 52 150 Q 82 66 150 42 Q 214 26 240 100 Q 206 72 192 76 Q 212 112 228 150 Z"
    solid(d, [f'<path d="{cone}"/>'], it.main, L, (52, 30, 240, 150), "the floppy hat", shine=(106, 84, 10, 28, 40))
    d.comment("the fluffy white rim and pompom")
    fluff = [f'<circle cx="{x}" cy="{n(154 + 12 * (1 - ((x - 140) / 104) ** 2))}" r="17"/>' for x in range(40, 250, 20)]
    solid(d, fluff, it.trim, L, (20, 136, 260, 186))
    pompom(d, 240, 108, 24, it.trim, L)
    return (14, 26, 270, 190)


def hat_bucket(d, it, L):
    brim = "M 28 184 Q 40 146 78 138 L 202 138 Q 240 146 252 184 Q 140 168 28 184 Z"
    solid(d, [f'<path d="{brim}"/>'], it.main, L, (28, 138, 252, 184), "the sloping brim")
    line(d, "M 44 174 Q 140 156 236 174", L.inner * 0.8, WHITE, ' stroke-dasharray="6 9"')
    crown = "M 76 148 Q 80 92 96 80 Q 140 62 184 80 Q 200 92 204 148 Z"
    solid(d, [f'<path d="{crown}"/>'], it.main, L, (76, 62, 204, 148), "the crown", shine=(102, 100, 8, 20, 15),
          pattern=pat(it))
    solid(d, ['<path d="M 78 124 Q 140 134 202 124 L 203 146 Q 140 156 77 146 Z"/>'], it.trim,
          Lines(L.inner, L.inner), (77, 124, 203, 154), "the band")
    return (20, 56, 260, 190)


def hat_octopus(d, it, L):
    d.comment("the tentacles, curling down both sides of the head")
    for flip in (False, True):
        d.open('transform="translate(280 0) scale(-1 1)"' if flip else 'transform="translate(0 0)"')
        for path, w in (("M 70 136 Q 30 136 20 160 Q 14 182 34 180", 22),):
            line(d, path, w + 2 * L.out, INK)
            line(d, path, w, base(it.main))
        for x, y in ((22, 164), (32, 146), (28, 178)):
            d.add(f'<circle cx="{x}" cy="{y}" r="3.5" fill="{light(it.main)}"/>')
        d.close()
    shape, box = dome(44, 158, widen=-18, sag=6)
    solid(d, [shape], it.main, L, box, "the octopus's round head", shine=(88, 78, 24, 12, -35), pattern=pat(it))
    d.comment("its friendly face")
    for x in (112, 168):
        d.add(f'<ellipse cx="{x}" cy="110" rx="14" ry="17" fill="{WHITE}" stroke="{INK}" stroke-width="{n(L.inner)}"/>')
        d.add(f'<circle cx="{x + (3 if x < 140 else -3)}" cy="113" r="10" fill="{INK}"/>')
        d.add(f'<circle cx="{x - 1 + (3 if x < 140 else -3)}" cy="108" r="3.5" fill="{WHITE}"/>')
    d.add(f'<ellipse cx="92" cy="132" rx="10" ry="6" fill="{CHEEK}" opacity="0.55"/>')
    d.add(f'<ellipse cx="188" cy="132" rx="10" ry="6" fill="{CHEEK}" opacity="0.55"/>')
    line(d, "M 128 134 Q 140 144 152 134", L.inner)
    return (2, 36, 278, 192)


def hat_antennae(d, it, L):
    d.comment("two bouncy springs with stars on top")
    for x0, x1 in ((96, 70), (184, 210)):
        path = f"M {x0} 110 " + " ".join(
            f"Q {n(x0 + (x1 - x0) * (i + 0.5) / 5 + (12 if i % 2 else -12))} {n(110 - 66 * (i + 0.5) / 5)} "
            f"{n(x0 + (x1 - x0) * (i + 1) / 5)} {n(110 - 66 * (i + 1) / 5)}" for i in range(5))
        line(d, path, 5 + 2 * L.inner, INK)
        line(d, path, 5, base(it.trim))
    headband(d, it.main, L)
    for x in (70, 210):
        solid(d, [f'<path d="{star_path(x, 40, 28, 13)}"/>'], it.accent, L, (x - 28, 12, x + 28, 66),
              shine=(x - 8, 32, 6, 3, -30))
    return (14, 8, 266, 182)


def hat_captain(d, it, L):
    top = "M 40 150 Q 34 98 80 86 Q 140 72 200 86 Q 246 98 240 150 Z"
    solid(d, [f'<path d="{top}"/>'], it.main, L, (34, 72, 246, 150), "the white top", shine=(86, 102, 24, 9, -15))
    solid(d, [smile_band(46, 234, 126, 30, sag=8)], it.trim, L, (36, 126, 244, 172), "the band")
    peak = "M 64 160 Q 140 146 216 160 Q 230 174 210 182 Q 140 192 70 182 Q 50 174 64 160 Z"
    solid(d, [f'<path d="{peak}"/>'], it.trim, L, (50, 146, 230, 190), "the shiny peak",
          shine=(96, 166, 22, 5, -4))
    line(d, "M 70 158 Q 140 146 210 158", L.inner * 1.4, base(it.accent))
    emblem(d, "anchor", 140, 138, 16, it.accent, L)
    return (28, 64, 252, 194)


def emblem(d, kind, cx, cy, r, hue, L):
    """A small symbol on a garment or hat: star, heart, anchor, bolt, moon, fish, flower."""
    w = L.inner * 0.6
    if kind == "star":
        part(d, f'<path d="{star_path(cx, cy, r, r * 0.46)}"/>', base(hue), w)
    elif kind == "heart":
        part(d, f'<path d="{heart_path(cx, cy, r * 0.95)}"/>', base(hue), w)
    elif kind == "anchor":
        path = (f"M {n(cx)} {n(cy - r * 0.55)} V {n(cy + r)} M {n(cx - r)} {n(cy + r * 0.3)} "
                f"Q {n(cx - r * 0.8)} {n(cy + r)} {n(cx)} {n(cy + r)} Q {n(cx + r * 0.8)} {n(cy + r)} {n(cx + r)} "
                f"{n(cy + r * 0.3)} M {n(cx - r * 0.5)} {n(cy - r * 0.1)} H {n(cx + r * 0.5)}")
        line(d, path, r * 0.32 + 2 * w, INK)
        line(d, path, r * 0.32, base(hue))
        part(d, f'<circle cx="{n(cx)}" cy="{n(cy - r * 0.75)}" r="{n(r * 0.28)}"/>', base(hue), w)
    elif kind == "bolt":
        s = r / 10
        path = (f"M {n(cx + 2 * s)} {n(cy - 11 * s)} L {n(cx - 7 * s)} {n(cy + 2 * s)} L {n(cx)} {n(cy + 2 * s)} "
                f"L {n(cx - 3 * s)} {n(cy + 11 * s)} L {n(cx + 7 * s)} {n(cy - 2 * s)} L {n(cx)} {n(cy - 2 * s)} Z")
        part(d, f'<path d="{path}"/>', base(hue), w)
    elif kind == "moon":
        path = (f"M {n(cx + r * 0.3)} {n(cy - r)} A {n(r)} {n(r)} 0 1 0 {n(cx + r * 0.3)} {n(cy + r)} "
                f"A {n(r * 0.75)} {n(r * 0.75)} 0 1 1 {n(cx + r * 0.3)} {n(cy - r)} Z")
        part(d, f'<path d="{path}"/>', base(hue), w)
    elif kind == "fish":
        part(d, f'<path d="M {n(cx + r * 0.4)} {n(cy)} L {n(cx + r)} {n(cy - r * 0.5)} L {n(cx + r)} {n(cy + r * 0.5)} Z"/>',
             base(hue), w)
        part(d, f'<ellipse cx="{n(cx - r * 0.15)}" cy="{n(cy)}" rx="{n(r * 0.65)}" ry="{n(r * 0.45)}"/>', base(hue), w)
        d.add(f'<circle cx="{n(cx - r * 0.4)}" cy="{n(cy - r * 0.08)}" r="{n(r * 0.1)}" fill="{INK}"/>')
    elif kind == "flower":
        flower(d, cx, cy, r, hue, "sun", L)
    elif kind == "shell":
        path = (f"M {n(cx)} {n(cy + r * 0.8)} L {n(cx - r)} {n(cy - r * 0.1)} Q {n(cx - r * 0.8)} {n(cy - r)} {n(cx)} "
                f"{n(cy - r)} Q {n(cx + r * 0.8)} {n(cy - r)} {n(cx + r)} {n(cy - r * 0.1)} Z")
        part(d, f'<path d="{path}"/>', base(hue), w)
        line(d, f"M {n(cx)} {n(cy + r * 0.7)} V {n(cy - r * 0.8)} M {n(cx)} {n(cy + r * 0.7)} L {n(cx - r * 0.55)} "
                f"{n(cy - r * 0.7)} M {n(cx)} {n(cy + r * 0.7)} L {n(cx + r * 0.55)} {n(cy - r * 0.7)}", w, deep(hue))
    else:
        raise KeyError(kind)


# --- clothes: the top (body box 200 x 200) ---------------------------------------------------------
# The tummy fills the box (see EGG); the chin hides it above y 18; the upper arms lie over its sides
# from the shoulders (40, 49) and (160, 49) down to y 100; a top's hem sits best near y 165.

TOP = Egg(1.045)
NECKS = {"round": (20, 20, 8, "curve"), "scoop": (34, 34, 12, "curve"), "v": (22, 22, 26, "v"),
         "heart": (50, 50, 12, "heart"), "oneshoulder": (64, 20, -8, "curve"), "high": (16, 16, 4, "curve")}


def cl_body(d, it, L):
    """A top: the tummy's shape from a neckline to a hem, with its trimmings (opt)."""
    o = it.opt
    kind = it.kind["body"]
    hem = o.get("hem", 162)
    hem_style = o.get("hem_style", "curve")
    hem_dip = {"curve": 6, "scallop": 5, "v": 10}[hem_style]
    box = (14, 14, 186, 200)
    clip = None
    if kind == "top":
        neck = NECKS[o.get("neck", "round")]
        shape = f'<path d="{TOP.band(neck, (hem, hem_dip, hem_style, o.get("scallops", 5)))}"/>'
        clip = solid(d, [shape], it.main, L, box, it.what, shine=(50, 58, 22, 12, -40), pattern=pat(it))
    if "front" in o:                                 # an open coat or vest: the shirt shows in a V
        hue, fpat, depth = o["front"]
        d.comment("the shirt between the open fronts")
        d.open(f'clip-path="url(#{clip})"')
        v = f"M 54 0 L 100 {depth} L 146 0 Z"
        solid(d, [f'<path d="{v}"/>'], hue, Lines(L.inner, L.inner), (54, 0, 146, depth),
              pattern=pat(Item("", "", "", hue, pattern=fpat)) if fpat else None)
        d.close()
    if "bib" in o:                                   # dungarees or an apron: a bib on straps
        hue, bpat, top_y = o["bib"]
        d.comment("the bib and its straps")
        for x0, x1 in ((66, 46), (134, 154)):
            line(d, f"M {x0} {top_y + 6} L {x1} 10", 16 + 2 * L.inner, INK)
            line(d, f"M {x0} {top_y + 6} L {x1} 10", 16, base(hue))
        bib = f'<path d="M 56 {top_y} Q 100 {top_y - 6} 144 {top_y} L 150 206 L 50 206 Z"/>'
        solid(d, [bib], hue, L, (50, top_y, 150, 206), pattern=pat(Item("", "", "", hue, pattern=bpat)) if bpat else None)
        if o.get("pocket", True):
            part(d, f'<rect x="78" y="{top_y + 22}" width="44" height="34" rx="10"/>', light(hue), L.inner * 0.6)
            line(d, f"M 84 {top_y + 32} H 116", L.inner * 0.6, deep(hue), ' stroke-dasharray="4 5"')
        for x in (66, 134):
            part(d, f'<circle cx="{x}" cy="{top_y + 10}" r="7"/>', base(it.accent), L.inner * 0.5)
    if "plate" in o:                                 # a dragon's belly plates
        d.comment("the belly plates")
        part(d, '<ellipse cx="100" cy="112" rx="48" ry="66"/>', light(o["plate"]), L.inner)
        line(d, " ".join(f"M {n(100 - plate_half(y, 48, 66))} {y} Q 100 {y + 8} {n(100 + plate_half(y, 48, 66))} {y}"
                         for y in (70, 96, 122, 148)), L.inner * 0.8, deep(o["plate"]))
    if "panel" in o:                                 # an astronaut's control panel
        d.comment("the control panel")
        part(d, '<rect x="66" y="66" width="68" height="50" rx="14"/>', light("dim"), L.inner)
        for x, y, hue in ((84, 84, "coral"), (106, 84, "sun"), (84, 102, "lime"), (106, 102, "sea")):
            part(d, f'<circle cx="{x + 4}" cy="{y}" r="6"/>', base(hue), L.inner * 0.4)
    if "straps" in o:                                # a life jacket's straps with buckles
        d.open(f'clip-path="url(#{clip})"')
        for y in o["straps"]:
            d.add(f'<rect x="0" y="{y}" width="200" height="14" fill="{WHITE}" stroke="{INK}" '
                  f'stroke-width="{n(L.inner)}"/>')
        d.close()
        for y in o["straps"]:
            part(d, f'<rect x="88" y="{y - 5}" width="24" height="24" rx="7"/>', base(it.accent), L.inner * 0.6)
    if "seams" in o:
        d.open(f'clip-path="url(#{clip})"')
        line(d, " ".join(f"M {x} 0 V 200" for x in o["seams"]), L.inner, deep(it.main))
        d.close()
    collar = o.get("collar")
    if collar:
        kind_c, hue = collar
        draw_collar(d, kind_c, hue, it, L)
    if "belt" in o:
        y = o.get("belt_y", hem - 20)
        d.comment("the belt")
        d.open(f'clip-path="url(#{clip})"')
        d.add(f'<path d="M 0 {y} Q 100 {y + 10} 200 {y} V {y + 16} Q 100 {y + 26} 0 {y + 16} Z" '
              f'fill="{base(o["belt"])}" stroke="{INK}" stroke-width="{n(L.inner)}"/>')
        d.close()
        part(d, f'<rect x="86" y="{y}" width="28" height="24" rx="7"/>', base(it.accent), L.inner * 0.7)
        d.add(f'<rect x="93" y="{y + 7}" width="14" height="10" rx="3" fill="{deep(it.accent)}"/>')
    for x, y in o.get("buttons", []):
        part(d, f'<circle cx="{x}" cy="{y}" r="6.5"/>', base(o.get("button_hue", it.accent)), L.inner * 0.5)
        d.add(f'<circle cx="{x - 2}" cy="{y - 2}" r="2" fill="{WHITE}" opacity="0.7"/>')
    if "zip" in o:
        line(d, f"M 100 {o['zip']} V {hem + 8}", L.inner, deep(it.main))
    if "emblem" in o:
        kind_e, hue, cx, cy, r = o["emblem"]
        if o.get("badge"):
            part(d, f'<circle cx="{cx}" cy="{cy}" r="{r + 9}"/>', base(o["badge"]), L.inner * 0.8)
        emblem(d, kind_e, cx, cy, r, hue, L)
    if "pocket" in o and "bib" not in o:
        hue = o["pocket"]
        part(d, '<rect x="116" y="104" width="38" height="34" rx="10"/>', base(hue), L.inner * 0.7)
    if "hemband" in o:                               # a ribbed band at the hem
        d.open(f'clip-path="url(#{clip})"')
        d.add(f'<path d="M 0 {hem - 16} Q 100 {hem - 4} 200 {hem - 16} V 220 H 0 Z" fill="{base(o["hemband"])}" '
              f'stroke="{INK}" stroke-width="{n(L.inner)}"/>')
        line(d, " ".join(f"M {x} {hem - 12} v 24" for x in range(30, 180, 12)), L.inner * 0.6, deep(o["hemband"]))
        d.close()
    if "splashes" in o:                              # paint on a painter's apron
        for x, y, r, hue in o["splashes"]:
            d.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{base(hue)}"/>')
    if "bow" in o:
        bow(d, 100, o["bow"][1], 22, o["bow"][0], L)
    if "shell" in o:
        emblem(d, "shell", 100, o["shell"][1], 18, o["shell"][0], L)
    return box


def plate_half(y, rx, ry, cy=112):
    """Half the width of the belly plate (an ellipse) at height y."""
    return rx * math.sqrt(max(0.0, 1 - ((y - cy) / ry) ** 2))


def bow(d, cx, cy, r, hue, L):
    """A small ribbon bow."""
    loops = [f'<path d="M {n(cx)} {n(cy)} C {n(cx - r * 0.6)} {n(cy - r)} {n(cx - r * 1.5)} {n(cy - r * 0.8)} '
             f'{n(cx - r * 1.4)} {n(cy)} C {n(cx - r * 1.3)} {n(cy + r * 0.8)} {n(cx - r * 0.6)} {n(cy + r * 0.7)} '
             f'{n(cx)} {n(cy)} Z"/>',
             f'<path d="M {n(cx)} {n(cy)} C {n(cx + r * 0.6)} {n(cy - r)} {n(cx + r * 1.5)} {n(cy - r * 0.8)} '
             f'{n(cx + r * 1.4)} {n(cy)} C {n(cx + r * 1.3)} {n(cy + r * 0.8)} {n(cx + r * 0.6)} {n(cy + r * 0.7)} '
             f'{n(cx)} {n(cy)} Z"/>']
    solid(d, loops, hue, Lines(L.inner, L.inner), (cx - r * 1.5, cy - r, cx + r * 1.5, cy + r))
    part(d, f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(r * 0.4)}" ry="{n(r * 0.45)}"/>', base(hue), L.inner * 0.7)


def draw_collar(d, kind, hue, it, L):
    d.comment(f"the {kind} collar")
    if kind == "round":
        line(d, "M 52 21 Q 100 45 148 21", 11 + 2 * L.inner, INK)
        line(d, "M 52 21 Q 100 45 148 21", 11, base(hue))
    elif kind == "sailor":
        flap = "M 40 20 L 100 86 L 160 20 L 142 14 L 100 58 L 58 14 Z"
        solid(d, [f'<path d="{flap}"/>'], hue, Lines(L.inner, L.inner), (40, 14, 160, 86))
        line(d, "M 52 24 L 100 76 L 148 24", L.inner * 0.9, WHITE)
        d.comment("the neckerchief's knot")
        solid(d, ['<path d="M 92 78 L 80 112 L 96 106 Z"/>', '<path d="M 108 78 L 120 112 L 104 106 Z"/>'],
              it.accent, Lines(L.inner, L.inner), (80, 78, 120, 112))
        part(d, '<ellipse cx="100" cy="78" rx="12" ry="10"/>', base(it.accent), L.inner * 0.7)
    elif kind == "polo":
        solid(d, ['<path d="M 58 18 Q 72 44 98 40 L 100 26 Z"/>', '<path d="M 142 18 Q 128 44 102 40 L 100 26 Z"/>'],
              hue, Lines(L.inner, L.inner), (58, 18, 142, 44))
        line(d, "M 100 40 V 74", L.inner, deep(it.main))
        for y in (50, 66):
            part(d, f'<circle cx="108" cy="{y}" r="4"/>', base(hue), L.inner * 0.4)
    elif kind == "puff":                                 # a padded collar
        line(d, "M 50 22 Q 100 50 150 22", 18 + 2 * L.inner, INK)
        line(d, "M 50 22 Q 100 50 150 22", 18, light(hue))
    elif kind == "pyjama":
        solid(d, ['<path d="M 52 18 Q 66 50 94 54 L 100 28 Z"/>', '<path d="M 148 18 Q 134 50 106 54 L 100 28 Z"/>'],
              hue, Lines(L.inner, L.inner), (52, 18, 148, 54))
    elif kind == "strap":                                # one shoulder strap, to the pet's left shoulder
        line(d, "M 120 40 L 160 12", 14 + 2 * L.inner, INK)
        line(d, "M 120 40 L 160 12", 14, base(hue))
    else:
        raise KeyError(kind)


# --- clothes: sleeves (upper arm box 90 x 90, forearm box 80 x 80) -------------------------------
# Drawn in the arm's own frame: the origin on the joint, y along the arm. Upper arm: from the
# shoulder 53.9 down to the elbow, 42 wide (49 with its outline); forearm: 40.5 to the wrist, 38 wide.

ARM_FRAME = {"arml1": (31, 22, -31.3), "armr1": (59, 22, 31.3), "arml2": (33, 21, -20.2), "armr2": (47, 21, 20.2)}


def cl_sleeve(d, it, L, slot):
    ox, oy, angle = ARM_FRAME[slot]
    kind = it.kind["arm"]
    upper = slot.endswith("1")
    d.open(f'transform="translate({ox} {oy}) rotate({angle})"')
    box = (-31, -26, 31, 80)
    sleeve = pat(it, "sleeve_pattern") or pat(it)
    cuff = it.opt.get("cuff")
    if kind in ("short", "long") and upper:
        # The cap is centred a little below the shoulder, so that its outline stays in the box.
        if kind == "short":
            shape = "M -21 5 A 21 21 0 0 1 21 5 L 27 30 Q 0 37 -27 30 Z"
        else:
            shape = "M -21 5 A 21 21 0 0 1 21 5 L 21 50 A 21 21 0 0 1 -21 50 Z"
        clip = solid(d, [f'<path d="{shape}"/>'], it.main, L, box, f"{it.what}: the sleeve", pattern=sleeve,
                     shine=(-12, -4, 7, 14, 0))
        if kind == "short" and cuff:
            d.open(f'clip-path="url(#{clip})"')
            d.add(f'<path d="M -40 20 Q 0 28 40 20 V 50 H -40 Z" fill="{base(cuff)}" stroke="{INK}" '
                  f'stroke-width="{n(L.inner)}"/>')
            d.close()
        if kind == "long" and it.opt.get("stripe"):
            d.open(f'clip-path="url(#{clip})"')
            d.add(f'<rect x="-40" y="24" width="80" height="10" fill="{base(it.opt["stripe"])}"/>')
            d.close()
    elif kind == "long":                             # the forearm's part of a long sleeve
        shape = "M -20 4 A 20 20 0 0 1 20 4 L 24 36 Q 0 42 -24 36 Z"
        clip = solid(d, [f'<path d="{shape}"/>'], it.main, L, box, f"{it.what}: the lower sleeve", pattern=sleeve)
        if cuff:
            d.open(f'clip-path="url(#{clip})"')
            d.add(f'<path d="M -40 18 Q 0 24 40 18 V 60 H -40 Z" fill="{base(cuff)}" stroke="{INK}" '
                  f'stroke-width="{n(L.inner)}"/>')
            line(d, " ".join(f"M {x} 24 v 10" for x in range(-18, 20, 7)), L.inner * 0.6, deep(cuff))
            d.close()
    elif kind == "strap":                            # the cloth over one shoulder
        shape = "M -27 6 A 27 27 0 0 1 27 6 Q 0 22 -27 6 Z"
        solid(d, [f'<path d="{shape}"/>'], it.main, L, box, f"{it.what}: over the shoulder", pattern=sleeve)
    elif kind == "armlet":                           # a band round the upper arm
        solid(d, ['<rect x="-28" y="24" width="56" height="14" rx="7"/>'], it.trim, Lines(L.inner, L.inner),
              box, f"{it.what}: a band round the arm")
        emblem(d, it.opt.get("armlet_emblem", "shell"), 0, 30, 10, it.accent, L)
    elif kind in ("cuff", "bracer"):                 # a band round the forearm, near the paw
        y0 = 20 if kind == "cuff" else 4
        clip = solid(d, [f'<rect x="-26" y="{y0}" width="52" height="{42 - y0}" rx="10"/>'], it.opt.get("band", it.trim),
                     Lines(L.inner * 1.3, L.inner), box, f"{it.what}: a band round the wrist")
        if kind == "bracer":
            emblem(d, "star", 0, 22, 9, it.accent, L)
        else:
            line(d, f"M -20 31 H 20", L.inner, base(it.accent))
    else:
        raise KeyError(kind)
    d.close()
    # the bounds in the box, for the icon
    return {"arml1": (0, 0, 90, 90), "armr1": (0, 0, 90, 90)}.get(slot, (0, 0, 80, 80))


# --- clothes: the lower body (box 220 x 140) ---------------------------------------------------
# The tummy's bottom is at (110, 98), its sides at x 35 and 185 at y 50 (the hips); the legs are
# 52-wide bars from y 50 to 105 at x 72 and 148; the feet are ellipses 80 x 38 at (64, 118) and
# (156, 118); the soles at y 140. A top's hem covers the waist down to about y 60.

LOW = Egg(1.05, 10, -105)


def leg(cx, top, bottom, wt, wb, out, r=10):
    """A trouser leg: wt wide at the top, wb at the bottom, its foot end moved out by out."""
    bx = cx + out
    return (f'<path d="M {n(cx - wt / 2)} {top} L {n(cx + wt / 2)} {top} L {n(bx + wb / 2)} {bottom - r} '
            f'Q {n(bx + wb / 2)} {bottom} {n(bx + wb / 2 - r)} {bottom} L {n(bx - wb / 2 + r)} {bottom} '
            f'Q {n(bx - wb / 2)} {bottom} {n(bx - wb / 2)} {bottom - r} Z"/>')


def cl_bottoms(d, it, L):
    o = it.opt
    kind = it.kind["Bottoms"]
    hue = o.get("legs", it.main)
    lp = pat(it, "legs_pattern") if "legs_pattern" in o else (None if "legs" in o else pat(it))
    box = (4, 24, 216, 140)
    waist = 30
    name = f"{it.what}: the lower part"
    if kind in ("shorts", "trousers"):
        length = o.get("length", 84 if kind == "shorts" else 112)
        w_bot = 70 if kind == "shorts" else 64
        shapes = [f'<path d="{LOW.band((waist, waist, 4, "curve"))}"/>',
                  leg(71, 40, length, 64, w_bot, -4), leg(149, 40, length, 64, w_bot, 4)]
        clip = solid(d, shapes, hue, L, box, name, pattern=lp, shine=(50, 52, 8, 18, 10))
        d.open(f'clip-path="url(#{clip})"')
        if o.get("cuffs"):
            d.add(f'<rect x="0" y="{length - 14}" width="220" height="20" fill="{base(o["cuffs"])}" stroke="{INK}" '
                  f'stroke-width="{n(L.inner)}"/>')
        if o.get("side_stripe"):
            for x in (44, 176):
                d.add(f'<rect x="{x - 5}" y="40" width="10" height="{length}" fill="{base(o["side_stripe"])}"/>')
        if o.get("seam", True):
            line(d, f"M 110 {waist + 26} V 100", L.inner * 0.8, deep(hue) if not hue.startswith("#") else INK)
        d.close()
        if o.get("patch"):
            part(d, '<rect x="136" y="64" width="26" height="24" rx="6" transform="rotate(-8 149 76)"/>',
                 base(o["patch"]), L.inner * 0.6)
            line(d, "M 140 70 l 4 4 M 152 68 l 4 4 M 142 82 l 4 4", L.inner * 0.6, deep(o["patch"]))
        if o.get("pockets"):
            line(d, "M 44 44 Q 56 58 74 48 M 176 44 Q 164 58 146 48", L.inner * 0.8, light(hue), ' stroke-dasharray="5 5"')
    elif kind in ("skirt", "gown", "mermaid", "tutu", "grass", "tennis"):
        if kind in ("skirt", "tennis"):
            shapes = [f'<path d="M 34 30 Q 110 42 186 30 L 206 88 Q 210 102 196 104 Q 110 118 24 104 Q 10 102 14 88 Z"/>']
        elif kind == "gown":
            shapes = [f'<path d="M 52 28 Q 110 40 168 28 Q 202 76 212 114{edge((212, 114), (8, 114), 4, "scallop", 6)} '
                      f'Q 18 76 52 28 Z"/>']
        elif kind == "mermaid":
            shapes = ['<path d="M 30 30 Q 110 42 190 30 C 196 62 184 86 168 98 C 192 110 210 122 216 136 '
                      f'{edge((216, 136), (4, 136), 4, "scallop", 5)[1:]} C 10 122 28 110 52 98 C 36 86 24 62 30 30 Z"/>']
        elif kind == "tutu":
            shapes = [f'<path d="M 34 34 Q 110 46 186 34 L 210 86{edge((210, 86), (10, 86), 5, "scallop", 9)} Z"/>']
        else:
            shapes = [f'<path d="{LOW.band((waist, waist, 4, "curve"))}"/>']
        clip = solid(d, shapes, hue, L, box, name, pattern=lp if kind != "grass" else None,
                     shine=(54, 54, 8, 20, 20) if kind != "grass" else None)
        if kind == "tutu":
            d.comment("the net's upper frill")
            solid(d, [f'<path d="M 38 30 Q 110 42 182 30 L 206 66{edge((206, 66), (14, 66), 5, "scallop", 8)} Z"/>'],
                  it.opt.get("frill", "white"), Lines(L.inner, L.inner), (14, 30, 206, 76), pattern=("dots", base(hue), 14, 0.7))
        if kind == "grass":
            d.comment("grass strands")
            for i, x in enumerate(range(22, 204, 14)):
                sway = 4 if i % 2 else -4
                bottom = 100 + (i % 3) * 6
                h = ("lime", "teal", "lime")[i % 3]
                line(d, f"M {x} 36 Q {x + sway} 70 {x + sway * 2} {bottom}", 14 + 2 * L.inner, INK)
                line(d, f"M {x} 36 Q {x + sway} 70 {x + sway * 2} {bottom}", 14, (light(h), base(h), deep(h))[i % 3])
            solid(d, ['<path d="M 26 26 Q 110 40 194 26 L 196 44 Q 110 58 24 44 Z"/>'], it.trim,
                  Lines(L.inner, L.inner), (24, 26, 196, 52), "the belt")
            for x, hue2 in ((54, "pink"), (110, "sun"), (166, "coral")):
                flower(d, x, 40 + (6 if x == 110 else 3), 13, hue2, "sun" if hue2 != "sun" else "coral", L)
        if kind in ("skirt", "tennis"):
            d.open(f'clip-path="url(#{clip})"')
            line(d, "M 70 40 L 60 110 M 110 44 V 116 M 150 40 L 160 110", L.inner * 0.8, deep(hue))
            if kind == "tennis":
                d.add(f'<path d="M 0 88 Q 110 104 220 88 V 96 Q 110 112 0 96 Z" fill="{base(it.trim)}"/>')
            d.close()
        if kind == "gown":
            d.open(f'clip-path="url(#{clip})"')
            d.add(f'<path d="M 0 96 Q 110 112 220 96 V 140 H 0 Z" fill="{light(hue)}" stroke="{INK}" '
                  f'stroke-width="{n(L.inner)}"/>')
            d.close()
        if kind == "mermaid":
            d.open(f'clip-path="url(#{clip})"')
            d.add(f'<path d="M 40 98 Q 110 112 180 98 L 220 140 H 0 Z" fill="{deep(hue)}" opacity="0.6"/>')
            line(d, "M 110 112 V 136 M 70 110 L 52 134 M 150 110 L 168 134", L.inner * 0.8, light(hue))
            d.close()
    else:
        raise KeyError(kind)
    d.comment("the waistband")
    if o.get("waistband"):
        d.open(f'clip-path="url(#{clip})"')
        d.add(f'<path d="M 0 26 Q 110 40 220 26 V 42 Q 110 56 0 42 Z" fill="{base(o["waistband"])}" stroke="{INK}" '
              f'stroke-width="{n(L.inner)}"/>')
        d.close()
    if o.get("drawstring"):
        line(d, "M 104 46 Q 100 62 94 68 M 116 46 Q 120 62 126 68", L.inner, WHITE)
    return box


# --- clothes: the back layers (body_b 260 x 250, Bottoms_b 220 x 140) ---------------------------
# Drawn behind the pet: only what reaches past its tummy, arms and legs shows. body_b holds the
# tummy moved by (30, 15) (x 47..213, y 22..218), the shoulders at (70, 64) and (190, 64).

def cl_back(d, it, L):
    kind = it.kind["body_b"]
    hue = it.opt.get("back", it.main)
    name = f"{it.what}: behind"
    box = (0, 10, 260, 250)
    if kind == "cape":
        path = f"M 70 26 Q 130 14 190 26 Q 236 120 252 230{edge((252, 230), (8, 230), 8, 'scallop', 5)} Q 24 120 70 26 Z"
        solid(d, [f'<path d="{path}"/>'], hue, L, box, name, shine=(40, 140, 10, 50, 20))
        line(d, "M 100 60 Q 70 150 56 226 M 160 60 Q 190 150 204 226", L.inner, deep(hue))
    elif kind == "coat":
        split = it.opt.get("split")
        hem = f"{edge((240, 228), (136, 214), 0, 'curve')} L 130 196 L 124 214{edge((124, 214), (20, 228), 0, 'curve')}" \
            if split else edge((240, 228), (20, 228), 6, "curve")
        path = f"M 58 30 Q 130 20 202 30 Q 244 130 240 228{hem} Q 16 130 58 30 Z"
        solid(d, [f'<path d="{path}"/>'], hue, L, box, name, pattern=pat(it, "back_pattern"))
        line(d, "M 48 150 Q 44 190 46 222 M 212 150 Q 216 190 214 222", L.inner, deep(hue))
    elif kind == "wings":
        for cx, rot in ((40, -36), (220, 36)):
            d.comment("a see-through wing")
            solid(d, [f'<ellipse cx="{cx}" cy="56" rx="28" ry="46" transform="rotate({rot} {cx} 56)"/>',
                      f'<ellipse cx="{cx + (-6 if cx < 130 else 6)}" cy="126" rx="20" ry="30" '
                      f'transform="rotate({-rot} {cx} 126)"/>'], WHITE, L, box)
            d.add(f'<g opacity="0.8">')
            line(d, f"M {cx + (24 if cx < 130 else -24)} 104 Q {cx} 70 {cx - (6 if cx < 130 else -6)} 22", L.inner,
                 light("sea"))
            d.add("</g>")
            shine_at(d, cx - 10, 40, 8, 16, rot, 0.9)
        d.add(f'<g fill="{light("sea")}" opacity="0.45"><ellipse cx="40" cy="58" rx="19" ry="33" transform="rotate(-36 40 58)"/>'
              f'<ellipse cx="220" cy="58" rx="19" ry="33" transform="rotate(36 220 58)"/></g>')
    elif kind == "dragon_wings":
        for flip in (False, True):
            d.open('transform="translate(260 0) scale(-1 1)"' if flip else f'id="{d.uid("wing")}"')
            wing = ("M 84 66 Q 50 26 8 14 Q 14 40 6 60 Q 24 64 22 84 Q 40 86 42 104 Q 60 100 70 118 Z")
            solid(d, [f'<path d="{wing}"/>'], hue, L, box, "a dragon's wing")
            line(d, "M 80 70 L 12 22 M 76 84 L 20 64 M 74 98 L 40 90", L.inner, deep(hue))
            d.close()
        d.comment("a row of soft spikes down the back")
        spikes = [f'<path d="M {x - 14} {y + 10} Q {x - 20} {y - 10} {x} {y - 18} Q {x + 4} {y} {x + 14} {y + 10} Z"/>'
                  for x, y in ((36, 150), (30, 190), (224, 150), (230, 190))]
        solid(d, spikes, it.trim, Lines(L.inner, L.inner), (10, 130, 250, 200))
    elif kind == "tunic":
        path = f"M 48 60 Q 130 40 212 60 Q 232 140 222 206{edge((222, 206), (38, 206), 6, 'scallop', 6)} Q 28 140 48 60 Z"
        solid(d, [f'<path d="{path}"/>'], hue, L, box, name, pattern=pat(it, "back_pattern"))
    else:
        raise KeyError(kind)
    return box


def cl_bottoms_back(d, it, L):
    kind = it.kind["Bottoms_b"]
    hue = it.opt.get("back", it.main)
    name = f"{it.what}: behind the legs"
    box = (0, 24, 220, 140)
    if kind == "gown":
        path = f"M 50 30 Q 110 20 170 30 Q 206 84 208 124{edge((208, 124), (12, 124), 3, 'scallop', 7)} Q 14 84 50 30 Z"
        solid(d, [f'<path d="{path}"/>'], hue, L, box, name, pattern=pat(it, "back_pattern"))
    elif kind == "fin":
        for flip in (False, True):
            d.open('transform="translate(220 0) scale(-1 1)"' if flip else f'id="{d.uid("fin")}"')
            fin = "M 110 104 Q 60 96 12 112 Q 22 122 18 132 Q 42 126 56 134 Q 74 122 110 126 Z"
            solid(d, [f'<path d="{fin}"/>'], hue, L, box, "a fin")
            line(d, "M 100 112 L 26 116 M 100 118 L 52 128", L.inner, light(hue))
            d.close()
    else:
        raise KeyError(kind)
    return box


# --- accessories held in a paw (hold box 150 x 200: the paw's middle at (75, 140), radius 25) -----
# What is held rises from the paw; its handle passes over the paw. The same picture fits either paw.

def stick(d, x0, y0, x1, y1, w, hue, L, stripes=None):
    """A handle or stick with an ink outline, optionally striped."""
    path = f"M {n(x0)} {n(y0)} L {n(x1)} {n(y1)}"
    line(d, path, w + 2 * L.inner, INK)
    line(d, path, w, base(hue) if hue in HUES else hue)
    if stripes:
        line(d, path, w, base(stripes), f' stroke-dasharray="{n(w * 0.7)} {n(w * 0.9)}"', cap="butt")
    line(d, f"M {n(x0 - w * 0.22)} {n(y0)} L {n(x1 - w * 0.22)} {n(y1)}", w * 0.22, WHITE, ' opacity="0.5"')


def hold_wand(d, it, L):
    stick(d, 75, 172, 75, 66, 12, it.trim, L, stripes=it.accent)
    solid(d, [f'<path d="{star_path(75, 48, 38, 17)}"/>'], it.main, L, (37, 10, 113, 86), it.what,
          shine=(64, 36, 8, 5, -30))
    for x, y, r in ((24, 30, 9), (128, 60, 7), (118, 16, 6), (30, 84, 5)):
        part(d, f'<path d="{star_path(x, y, r, r * 0.4, 4)}"/>', WHITE, L.inner * 0.4)
    return (14, 6, 136, 180)


def hold_balloon(d, it, L):
    line(d, "M 75 170 Q 64 140 76 118 Q 86 104 75 94", L.inner, INK)
    solid(d, ['<path d="M 68 100 L 82 100 L 78 90 L 72 90 Z"/>'], it.main, Lines(L.inner, L.inner), (68, 90, 82, 100))
    solid(d, ['<ellipse cx="75" cy="50" rx="40" ry="45"/>'], it.main, L, (35, 5, 115, 95), it.what,
          shine=(58, 30, 9, 16, 30))
    d.add(f'<circle cx="60" cy="60" r="4" fill="{WHITE}" opacity="0.6"/>')
    return (28, 0, 122, 176)


def hold_lollipop(d, it, L):
    stick(d, 75, 172, 75, 80, 10, "white", L)
    solid(d, ['<circle cx="75" cy="50" r="42"/>'], it.main, L, (33, 8, 117, 92), it.what)
    spiral = "M 75 50 " + " ".join(
        f"L {n(75 + 2.2 * a / 30 * math.cos(math.radians(a)))} {n(50 + 2.2 * a / 30 * math.sin(math.radians(a)))}"
        for a in range(20, 560, 20))
    line(d, spiral, 8, WHITE)
    shine_at(d, 58, 30, 10, 5, -35, 0.7)
    return (26, 2, 124, 180)


def hold_icecream(d, it, L):
    d.comment("the crispy cone")
    solid(d, ['<path d="M 44 98 Q 75 92 106 98 L 80 172 Q 75 180 70 172 Z"/>'], "caramel", L, (44, 92, 106, 178),
          pattern=("diagonal", deep("caramel"), 4))
    solid(d, ['<circle cx="75" cy="78" r="32"/>', '<circle cx="52" cy="92" r="14"/>', '<circle cx="98" cy="92" r="14"/>'],
          it.main, L, (38, 46, 112, 106), "the first scoop", shine=(62, 66, 8, 5, -30))
    solid(d, ['<circle cx="75" cy="42" r="27"/>'], it.trim, L, (48, 15, 102, 69), "the second scoop",
          shine=(64, 32, 7, 4, -30))
    part(d, '<circle cx="84" cy="14" r="10"/>', base("coral"), L.inner * 0.7)
    line(d, "M 86 6 Q 90 -2 98 0", L.inner, INK)
    for x, y, hue in ((62, 40, "pink"), (82, 50, "sea"), (72, 28, "lime"), (60, 80, "sun"), (88, 72, "teal")):
        d.add(f'<rect x="{x}" y="{y}" width="7" height="3.5" rx="1.7" fill="{base(hue)}" transform="rotate({x * 7 % 90} {x} {y})"/>')
    return (30, 0, 120, 182)


def hold_sunflower(d, it, L):
    stick(d, 75, 176, 75, 80, 10, "lime", L)
    part(d, '<ellipse cx="96" cy="116" rx="20" ry="9" transform="rotate(-30 96 116)"/>', base("lime"), L.inner * 0.7)
    petals = [f'<ellipse cx="{n(75 + 30 * math.cos(math.radians(a)))}" cy="{n(50 + 30 * math.sin(math.radians(a)))}" '
              f'rx="17" ry="10" transform="rotate({a} {n(75 + 30 * math.cos(math.radians(a)))} '
              f'{n(50 + 30 * math.sin(math.radians(a)))})"/>' for a in range(0, 360, 30)]
    solid(d, petals, it.main, L, (28, 3, 122, 97), it.what)
    solid(d, ['<circle cx="75" cy="50" r="20"/>'], "cocoa", Lines(L.inner, L.inner), (55, 30, 95, 70),
          pattern=("dots", deep("cocoa"), 9))
    return (20, 0, 130, 180)


def hold_umbrella(d, it, L):
    stick(d, 75, 150, 75, 20, 7, "cocoa", L)
    line(d, "M 75 148 Q 75 170 62 170 Q 52 170 52 160", 7 + 2 * L.inner, INK)
    line(d, "M 75 148 Q 75 170 62 170 Q 52 170 52 160", 7, base("cocoa"))
    canopy = f"M 6 84 Q 10 20 75 16 Q 140 20 144 84{edge((144, 84), (6, 84), 4, 'scallop', 4)} Z"
    clip = solid(d, [f'<path d="{canopy}"/>'], it.main, L, (6, 16, 144, 92), it.what)
    d.open(f'clip-path="url(#{clip})"')
    d.add(f'<path d="M 75 16 L 40 100 L 75 100 Z M 75 16 L 110 100 L 144 100 L 144 60 Z" fill="{base(it.trim)}"/>')
    line(d, "M 75 16 Q 44 40 40 90 M 75 16 V 90 M 75 16 Q 106 40 110 90", L.inner, deep(it.main))
    shine_at(d, 38, 44, 14, 6, -40, 0.5)
    d.close()
    part(d, '<circle cx="75" cy="14" r="6"/>', base("cocoa"), L.inner * 0.6)
    return (0, 4, 150, 178)


def hold_pinwheel(d, it, L):
    stick(d, 75, 176, 75, 56, 8, it.trim, L)
    hues = ("coral", "sun", "sea", "lime")
    for i, hue in enumerate(hues):
        a = i * 90
        d.open(f'transform="rotate({a} 75 52)"')
        solid(d, ['<path d="M 75 52 L 75 10 Q 104 14 112 40 Z"/>'], hue, Lines(L.inner * 1.3, L.inner), (75, 10, 112, 52))
        d.close()
    part(d, '<circle cx="75" cy="52" r="7"/>', base("pink"), L.inner * 0.6)
    return (20, 0, 130, 180)


def hold_magnifier(d, it, L):
    stick(d, 75, 172, 75, 98, 16, "cocoa", L)
    part(d, '<circle cx="75" cy="56" r="42"/>', base(it.main), L.out * 0.5)
    d.add(f'<circle cx="75" cy="56" r="30" fill="{light("sea")}" fill-opacity="0.55" stroke="{INK}" '
          f'stroke-width="{n(L.inner)}"/>')
    line(d, "M 58 44 Q 64 34 76 32", 6, WHITE, ' opacity="0.85"')
    return (26, 6, 124, 182)


def hold_net(d, it, L):
    stick(d, 75, 178, 75, 84, 9, "sand", L)
    d.comment("the net's bag and hoop")
    bag = "M 34 54 Q 40 110 84 124 Q 108 126 116 54 Z"
    d.add(f'<path d="{bag}" fill="{WHITE}" fill-opacity="0.65" stroke="{INK}" stroke-width="{n(L.inner)}" stroke-linejoin="round"/>')
    line(d, "M 48 60 Q 56 104 84 118 M 66 60 Q 74 104 96 118 M 88 60 Q 94 98 106 110 M 42 80 H 112 M 50 100 H 106",
         L.inner * 0.6, base("sea"))
    d.add(f'<ellipse cx="75" cy="54" rx="44" ry="16" fill="none" stroke="{INK}" stroke-width="{n(8 + 2 * L.inner)}"/>')
    d.add(f'<ellipse cx="75" cy="54" rx="44" ry="16" fill="none" stroke="{base(it.main)}" stroke-width="8"/>')
    return (22, 30, 128, 184)


def hold_racket(d, it, L):
    stick(d, 75, 176, 75, 110, 14, it.trim, L)
    d.add(f'<ellipse cx="75" cy="62" rx="36" ry="46" fill="{WHITE}" fill-opacity="0.35"/>')
    face = clip_of(d, '<ellipse cx="75" cy="62" rx="36" ry="46"/>')
    d.open(f'clip-path="url(#{face})"')
    line(d, " ".join(f"M {x} 0 V 120" for x in range(45, 110, 10)) + " " +
         " ".join(f"M 30 {y} H 120" for y in range(24, 110, 10)), 2.2 if L.out < 8 else L.inner * 0.5, WHITE)
    d.close()
    d.add(f'<ellipse cx="75" cy="62" rx="38" ry="48" fill="none" stroke="{INK}" stroke-width="{n(10 + 2 * L.inner)}"/>')
    d.add(f'<ellipse cx="75" cy="62" rx="38" ry="48" fill="none" stroke="{base(it.main)}" stroke-width="10"/>')
    d.add(f'<path d="M 48 34 Q 58 22 72 20" fill="none" stroke="{light(it.main)}" stroke-width="4" stroke-linecap="round"/>')
    return (24, 6, 126, 182)


def hold_flag(d, it, L):
    stick(d, 75, 178, 75, 16, 9, it.trim, L)
    flag = "M 80 14 Q 112 18 142 40 Q 112 60 80 70 Z"
    solid(d, [f'<path d="{flag}"/>'], it.main, L, (80, 14, 142, 70), it.what, shine=(92, 28, 8, 4, 15))
    part(d, f'<path d="{star_path(100, 42, 13, 6)}"/>', WHITE, L.inner * 0.5)
    part(d, '<circle cx="75" cy="12" r="8"/>', base(it.accent), L.inner * 0.6)
    return (56, 0, 150, 182)


def hold_microphone(d, it, L):
    stick(d, 75, 176, 75, 80, 22, it.trim, L)
    solid(d, ['<circle cx="75" cy="54" r="30"/>'], "white", L, (45, 24, 105, 84), it.what,
          pattern=("checks", base("dim"), 6))
    solid(d, ['<rect x="56" y="78" width="38" height="12" rx="6"/>'], it.accent, Lines(L.inner, L.inner), (56, 78, 94, 90))
    for x, y in ((28, 30), (122, 44), (118, 12)):
        d.add(f'<path d="M {x} {y} q 4 -12 0 -18 q 8 4 8 12" fill="none" stroke="{base(it.main)}" stroke-width="4" '
              f'stroke-linecap="round"/>')
    d.add(f'<circle cx="26" cy="34" r="6" fill="{base(it.main)}" stroke="{INK}" stroke-width="2"/>')
    return (16, 0, 134, 182)


def hold_teddy(d, it, L):
    d.comment("a teddy bear, held by its foot")
    hue = it.main
    for x in (52, 98):
        part(d, f'<circle cx="{x}" cy="22" r="13"/>', base(hue), L.inner)
        d.add(f'<circle cx="{x}" cy="22" r="6" fill="{light("pink")}"/>')
    solid(d, ['<ellipse cx="75" cy="104" rx="34" ry="36"/>', '<circle cx="46" cy="86" r="12"/>',
              '<circle cx="104" cy="86" r="12"/>', '<circle cx="58" cy="138" r="14"/>', '<circle cx="94" cy="138" r="14"/>'],
          hue, L, (32, 68, 118, 152), "its body", shine=(60, 88, 8, 5, -30))
    d.add(f'<ellipse cx="75" cy="108" rx="20" ry="22" fill="{light(hue)}"/>')
    solid(d, ['<circle cx="75" cy="48" r="32"/>'], hue, L, (43, 16, 107, 80), "its head", shine=(62, 32, 9, 5, -30))
    d.add(f'<ellipse cx="75" cy="60" rx="14" ry="10" fill="{light(hue)}"/>')
    d.add(f'<circle cx="63" cy="44" r="4.5" fill="{INK}"/><circle cx="87" cy="44" r="4.5" fill="{INK}"/>')
    d.add(f'<ellipse cx="75" cy="56" rx="5" ry="3.5" fill="{INK}"/>')
    line(d, "M 69 63 Q 75 68 81 63", L.inner * 0.7)
    bow(d, 75, 82, 11, it.accent, L)
    return (26, 4, 124, 156)


def hold_rod(d, it, L):
    d.comment("a fishing rod with a little fish on the line")
    line(d, "M 16 14 Q 14 60 22 96", L.inner * 0.7, INK)
    stick(d, 82, 178, 16, 12, 8, it.trim, L)
    part(d, '<circle cx="78" cy="130" r="13"/>', base(it.accent), L.inner)
    d.add(f'<circle cx="78" cy="130" r="4" fill="{INK}"/>')
    d.open('transform="translate(24 112) rotate(80)"')
    part(d, '<path d="M 10 0 L 24 -10 L 24 10 Z"/>', base(it.main), L.inner)
    part(d, '<ellipse cx="0" cy="0" rx="16" ry="11"/>', base(it.main), L.inner)
    d.add(f'<circle cx="-7" cy="-2" r="2.5" fill="{INK}"/>')
    d.close()
    return (0, 4, 100, 182)


def hold_candyfloss(d, it, L):
    stick(d, 75, 176, 75, 90, 8, "white", L)
    puffs = [f'<circle cx="{n(75 + 30 * math.cos(math.radians(a)))}" cy="{n(56 + 32 * math.sin(math.radians(a)))}" r="22"/>'
             for a in range(0, 360, 45)] + ['<circle cx="75" cy="56" r="34"/>']
    solid(d, puffs, it.main, L, (23, 2, 127, 110), it.what, shine=(56, 34, 12, 7, -30))
    line(d, "M 60 60 q 10 -10 20 0 M 80 80 q 10 -10 20 0", L.inner * 0.8, light(it.main))
    return (16, 0, 134, 180)


def hold_bubbles(d, it, L):
    stick(d, 75, 176, 75, 84, 8, it.trim, L)
    d.add(f'<circle cx="75" cy="64" r="20" fill="{light("sea")}" fill-opacity="0.4" stroke="{INK}" '
          f'stroke-width="{n(8 + 2 * L.inner)}"/>')
    d.add(f'<circle cx="75" cy="64" r="20" fill="none" stroke="{base(it.trim)}" stroke-width="8"/>')
    for x, y, r in ((38, 30, 18), (108, 22, 13), (24, 80, 11), (118, 70, 9), (70, 14, 8)):
        d.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{light("sea")}" fill-opacity="0.35" stroke="{INK}" '
              f'stroke-width="{n(L.inner * 0.8)}"/>')
        shine_at(d, x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.18, -35, 0.9)
    return (6, 0, 132, 180)


# --- accessories on the body (neck box 200 x 140) ---------------------------------------------------
# The chin crosses x 100 at y 38 and rises to y 24 at x 40 and 160; the head hides everything above
# it. The shoulders are at (40, 69) and (160, 69).

def neck_bowtie(d, it, L):
    wings = ['<path d="M 100 52 L 62 32 Q 50 52 62 74 Z"/>', '<path d="M 100 52 L 138 32 Q 150 52 138 74 Z"/>']
    solid(d, wings, it.main, L, (50, 32, 150, 74), it.what, pattern=pat(it))
    part(d, '<ellipse cx="100" cy="53" rx="13" ry="14"/>', base(it.main), L.inner)
    return (44, 26, 156, 80)


def neck_scarf(d, it, L):
    d.comment("the end hanging down")
    solid(d, ['<path d="M 112 50 L 150 54 L 152 118 Q 134 124 118 116 Z"/>'], it.main, L, (112, 50, 152, 124),
          pattern=pat(it))
    line(d, "M 122 124 v 6 M 132 125 v 6 M 142 124 v 6", L.inner, base(it.main))
    d.comment("round the neck")
    path = "M 34 28 Q 100 74 166 28"
    line(d, path, 30 + 2 * L.out, INK)
    line(d, path, 30, base(it.main))
    band = clip_of(d, '<path d="M 20 10 Q 100 96 180 10 L 180 50 Q 100 122 20 50 Z"/>')
    d.open(f'clip-path="url(#{band})"')
    d.add(f'<path d="{path}" fill="none" stroke="{WHITE}" stroke-width="30" stroke-dasharray="12 12"/>')
    d.close()
    part(d, '<ellipse cx="128" cy="56" rx="17" ry="15"/>', base(it.main), L.inner)
    return (14, 12, 176, 140)


def neck_medal(d, it, L):
    for path, hue in (("M 58 24 L 94 88", it.trim), ("M 142 24 L 106 88", it.accent)):
        line(d, path, 22 + 2 * L.inner, INK)
        line(d, path, 22, base(hue))
    solid(d, ['<circle cx="100" cy="102" r="28"/>'], it.main, L, (72, 74, 128, 130), it.what, shine=(88, 90, 8, 5, -30))
    part(d, f'<path d="{star_path(100, 103, 16, 7)}"/>', light(it.main), L.inner * 0.6)
    return (40, 12, 160, 138)


def neck_lei(d, it, L):
    pts = [(100 - 66 * math.cos(math.pi * i / 7), 26 + 60 * math.sin(math.pi * i / 7)) for i in range(8)]
    for i, (x, y) in enumerate(pts[:-1]):
        x2, y2 = pts[i + 1]
        part(d, f'<ellipse cx="{n((x + x2) / 2)}" cy="{n((y + y2) / 2 + 8)}" rx="9" ry="5" '
                f'transform="rotate({n(math.degrees(math.atan2(y2 - y, x2 - x)))} {n((x + x2) / 2)} {n((y + y2) / 2 + 8)})"/>',
             base("lime"), L.inner * 0.5)
    hues = it.opt.get("flowers", ("pink", "sun", "coral", "white", "pink", "sun", "coral", "white", "pink", "sun", "coral"))
    for (x, y), hue in zip(pts, hues):
        flower(d, x, y, 20, hue if hue != "white" else "sand", "sun" if hue != "sun" else "coral", L)
    return (12, 4, 188, 108)


def neck_pearls(d, it, L):
    for i in range(13):
        a = math.pi * i / 12
        x = 40 + 120 * i / 12
        y = 28 + 40 * math.sin(a)
        part(d, f'<circle cx="{n(x)}" cy="{n(y)}" r="7.5"/>', base(it.main) if it.main != "white" else WHITE, L.inner * 0.5)
        d.add(f'<circle cx="{n(x - 2.5)}" cy="{n(y - 2.5)}" r="2.2" fill="{WHITE}"/>')
    part(d, '<circle cx="100" cy="80" r="11"/>', base(it.accent), L.inner * 0.6)
    return (28, 16, 172, 96)


def neck_strap(d, it, L):
    """A strap over the pet's left shoulder down to a bag at its right hip."""
    path = "M 152 61 L 40 112"             # from the top of the left shoulder, where the arm's piece ends
    line(d, path, 16 + 2 * L.inner, INK)
    line(d, path, 16, base(it.trim))
    line(d, path, 2.5, deep(it.trim), ' stroke-dasharray="5 6" transform="translate(0 -2)"')
    d.comment("the bag")
    solid(d, ['<rect x="8" y="82" width="66" height="50" rx="14"/>'], it.main, L, (8, 82, 74, 132), it.what)
    solid(d, ['<path d="M 8 94 Q 8 82 22 82 L 60 82 Q 74 82 74 94 L 74 108 Q 41 118 8 108 Z"/>'], it.main,
          Lines(L.inner, L.inner), (8, 82, 74, 116), shine=(24, 88, 10, 4, -10))
    part(d, '<rect x="34" y="104" width="14" height="14" rx="4"/>', base(it.accent), L.inner * 0.6)
    return (0, 28, 184, 140)


def rosette(d, cx, cy, r, it, L):
    """A prize rosette centred on (cx, cy), ruffle radius r, with two ribbon tails below."""
    k = r / 30
    tails = [f'<path d="M {n(cx - 6 * k)} {n(cy + 8 * k)} L {n(cx - 20 * k)} {n(cy + 44 * k)} '
             f'L {n(cx - 9 * k)} {n(cy + 39 * k)} L {n(cx - 2 * k)} {n(cy + 48 * k)} Z"/>',
             f'<path d="M {n(cx + 6 * k)} {n(cy + 8 * k)} L {n(cx + 20 * k)} {n(cy + 44 * k)} '
             f'L {n(cx + 9 * k)} {n(cy + 39 * k)} L {n(cx + 2 * k)} {n(cy + 48 * k)} Z"/>']
    solid(d, tails, it.trim, Lines(L.inner, L.inner), (cx - 20 * k, cy + 8 * k, cx + 20 * k, cy + 48 * k))
    ruffle = [f'<circle cx="{n(cx + 20 * k * math.cos(math.radians(a)))}" '
              f'cy="{n(cy + 20 * k * math.sin(math.radians(a)))}" r="{n(10 * k)}"/>' for a in range(0, 360, 40)]
    solid(d, ruffle + [f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(20 * k)}"/>'], it.accent, Lines(L.inner, L.inner),
          (cx - r, cy - r, cx + r, cy + r), shine=(cx - 12 * k, cy - 14 * k, 8 * k, 4 * k, -30))
    part(d, f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(11 * k)}"/>', base(it.trim), L.inner * 0.6)
    part(d, f'<path d="{star_path(cx, cy + k, 7 * k, 3 * k)}"/>', WHITE, L.inner * 0.3)
    return (cx - r, cy - r, cx + r, cy + 48 * k + L.inner)


def neck_rosette(d, it, L):
    """A satin ribbon round the neck, its ends going under the chin, with a prize rosette hanging
    at the front."""
    d.comment("the ribbon round the neck")
    path = "M 36 26 Q 100 78 164 26"
    line(d, path, 16 + 2 * L.inner, INK)
    line(d, path, 16, base(it.main))
    line(d, "M 50 38 Q 100 70 150 38", 3.5, light(it.main), ' opacity="0.8" transform="translate(0 -3)"')
    d.comment("the rosette")
    x0, y0, x1, y1 = rosette(d, 100, 68, 30, it, L)
    return (24, 14, 176, y1)


# --- accessories on the arms -------------------------------------------------------------------

def arm_strap(d, it, L):
    """The satchel's strap passing over the top of the pet's left shoulder (upper arm box)."""
    path = "M 23 14 Q 38 -4 60 6"          # starts where the strap on the chest ends
    line(d, path, 16 + 2 * L.inner, INK)
    line(d, path, 16, base(it.trim))
    return (0, 0, 84, 40)


def arm_ribbon(d, it, L):
    """A ribbon band tied round the middle of the pet's left upper arm, with a little bow on its
    outer side (upper arm box 90 x 90: the arm is a bar from (31, 22) to (59, 68), 49 wide with
    its outline)."""
    path = "M 22 58 Q 47 51 67 32"           # across the arm, bowed down a little as if wrapped round it
    line(d, path, 12 + 2 * L.inner, INK)
    line(d, path, 12, base(it.main))
    line(d, "M 28 54 Q 46 49 60 37", 3, light(it.main), ' opacity="0.8"')
    d.comment("the bow")
    loops = ['<path d="M 68 31 C 58 20 64 10 72 16 Z"/>', '<path d="M 68 31 C 80 24 86 32 78 38 Z"/>']
    solid(d, loops, it.main, Lines(L.inner, L.inner), (58, 12, 86, 38))
    part(d, '<circle cx="68" cy="31" r="5"/>', base(it.accent), L.inner * 0.6)
    return (12, 6, 90, 66)


def arm_handbag(d, it, L):
    """A little purse on a strap round the left wrist, hanging at the paw's outer side (forearm box
    80 x 80). Of the forearm only the wrist shows, between the upper arm (over the box above y 44
    near the elbow at (33, 21)) and the paw (drawn over the box's bottom: a circle of radius 28.5
    round (51, 79)), so the strap goes round the wrist there and the purse tucks in behind the paw."""
    d.comment("the strap round the wrist")
    line(d, "M 20 56 Q 42 53 60 44", 6 + 2 * L.inner, INK)
    line(d, "M 20 56 Q 42 53 60 44", 6, base(it.trim))
    solid(d, ['<path d="M 52 30 Q 62.5 25 73 30 L 73 62 Q 62.5 67 52 62 Z"/>'], it.trim, Lines(L.inner * 1.2, L.inner),
          (52, 25, 73, 67), it.what, shine=(57, 46, 3, 6, 0))
    part(d, '<path d="M 52 30 Q 62.5 25 73 30 L 73 38 Q 62.5 45 52 38 Z"/>', deep(it.trim), L.inner * 0.5)
    part(d, '<circle cx="62.5" cy="41" r="4"/>', base(it.accent), L.inner * 0.5)
    return (12, 20, 78, 72)


# --- accessories on the face (face box 250 x 140) ----------------------------------------------------
# The eyes are at (77, 67) and (173, 67), 56 x 66 with their outline; the nose at (125, 89), the mouth
# at y 110; the head's outline runs down the box's left and right edges.

def face_sunglasses(d, it, L):
    line(d, "M 4 58 L 38 60 M 246 58 L 212 60", 8 + 2 * L.inner, INK)
    line(d, "M 4 58 L 38 60 M 246 58 L 212 60", 8, base(it.main))
    for x in (77, 173):
        d.add(f'<path d="{heart_path(x, 68, 41)}" fill="{deep(it.trim)}" fill-opacity="0.5"/>')
        d.add(f'<path d="M {x - 22} 52 L {x - 6} 38 M {x - 20} 70 L {x + 4} 48" fill="none" stroke="{WHITE}" '
              f'stroke-width="6" stroke-linecap="round" opacity="0.6"/>')
        d.add(f'<path d="{heart_path(x, 68, 41)}" fill="none" stroke="{INK}" stroke-width="{n(11 + 2 * L.inner)}" '
              f'stroke-linejoin="round"/>')
        d.add(f'<path d="{heart_path(x, 68, 41)}" fill="none" stroke="{base(it.main)}" stroke-width="11" '
              f'stroke-linejoin="round"/>')
    line(d, "M 114 54 Q 125 44 136 54", 9 + 2 * L.inner, INK)
    line(d, "M 114 54 Q 125 44 136 54", 9, base(it.main))
    return (0, 20, 250, 116)


def face_snorkel(d, it, L):
    d.comment("the snorkel, up the side of the head")
    path = "M 216 86 Q 232 86 234 64 L 236 22"
    line(d, path, 16 + 2 * L.inner, INK)
    line(d, path, 16, base(it.accent))
    part(d, '<rect x="226" y="8" width="20" height="20" rx="8"/>', base("coral"), L.inner)
    mask = "M 36 38 Q 36 22 58 22 L 192 22 Q 214 22 214 38 L 214 86 Q 214 104 190 104 L 150 104 Q 136 104 125 118 Q 114 104 100 104 L 60 104 Q 36 104 36 86 Z"
    line(d, "M 6 62 L 40 62 M 244 60 L 212 60", 10 + 2 * L.inner, INK)
    line(d, "M 6 62 L 40 62 M 244 60 L 212 60", 10, base(it.main))
    d.add(f'<path d="{mask}" fill="{light("sea")}" fill-opacity="0.4"/>')
    d.add(f'<path d="M 56 40 L 78 40 L 60 80 Z M 90 40 L 102 40 L 80 90 L 74 90 Z" fill="{WHITE}" opacity="0.55"/>')
    d.add(f'<path d="{mask}" fill="none" stroke="{INK}" stroke-width="{n(12 + 2 * L.inner)}" stroke-linejoin="round"/>')
    d.add(f'<path d="{mask}" fill="none" stroke="{base(it.main)}" stroke-width="12" stroke-linejoin="round"/>')
    d.add(f'<path d="M 50 30 L 120 30" fill="none" stroke="{light(it.main)}" stroke-width="4" stroke-linecap="round"/>')
    return (0, 0, 250, 126)


def face_starglasses(d, it, L):
    line(d, "M 4 58 L 36 60 M 246 58 L 214 60", 8 + 2 * L.inner, INK)
    line(d, "M 4 58 L 36 60 M 246 58 L 214 60", 8, base(it.main))
    for x in (77, 173):
        star = star_path(x, 70, 46, 28)
        d.add(f'<path d="{star}" fill="{light(it.trim)}" fill-opacity="0.2"/>')
        d.add(f'<path d="{star}" fill="none" stroke="{INK}" stroke-width="{n(10 + 2 * L.inner)}" stroke-linejoin="round"/>')
        d.add(f'<path d="{star}" fill="none" stroke="{base(it.main)}" stroke-width="10" stroke-linejoin="round"/>')
    line(d, "M 120 56 Q 125 50 130 56", 9 + 2 * L.inner, INK)
    line(d, "M 120 56 Q 125 50 130 56", 9, base(it.main))
    return (0, 6, 250, 124)


# --- the item tables ------------------------------------------------------------------------------
# Hats: one picture each, clothes/maozi/NNN.svg. kind: the drawing.

HATS = [
    Item("001", "a golden crown", hat_crown, "sun", trim="coral", accent="coral"),
    Item("002", "a pirate's hat", hat_tricorn, "denim", trim="sun", accent="coral"),
    Item("003", "a crown of flowers", hat_wreath, "lime", icon=icon_wreath),
    Item("004", "a swimming cap with goggles", hat_swimcap, "teal", trim="coral", pattern=("dots", "white", 30, 0.45)),
    Item("005", "a wizard's hat", hat_wizard, "sea", trim="sun", accent="sun", pattern=("stars", "white", 36, 0.9)),
    Item("006", "a party hat", hat_party, "pink", trim="white", accent="sun", pattern=("dots", "sun", 22)),
    Item("007", "a chef's hat", hat_chef, "white"),
    Item("008", "a baseball cap", hat_cap, "coral", trim="sea", accent="sun"),
    Item("009", "a cowboy hat", hat_cowboy, "caramel", trim="cocoa", accent="sun"),
    Item("010", "a magician's top hat", hat_tophat, "denim", trim="coral", accent="pink"),
    Item("011", "a big bow", hat_bow, "pink", pattern=("dots", "white", 24)),
    Item("012", "a woolly hat with a pompom", hat_beanie, "lime", trim="white", accent="coral",
         pattern=("stripes", "white", 13)),
    Item("013", "a straw sun hat", hat_sunhat, "sand", trim="pink", accent="coral", pattern=("checks", "#F3C676", 7)),
    Item("014", "a firefighter's helmet", hat_firehelmet, "coral", trim="sun"),
    Item("015", "a builder's hard hat", hat_hardhat, "sun", trim="coral"),
    Item("016", "a propeller cap", hat_propeller, "sea"),
    Item("017", "a viking helmet", hat_viking, "sun", trim="cream"),
    Item("018", "a unicorn's horn", hat_unicorn, "pink", trim="sun", accent="white"),
    Item("019", "a frog hat", hat_frog, "lime"),
    Item("020", "a jester's hat with bells", hat_jester, "coral", trim="sea", accent="sun"),
    Item("021", "a strawberry hat", hat_strawberry, "coral", trim="lime", pattern=("seeds", "#FFF1A8", 26)),
    Item("022", "a Santa hat", hat_santa, "coral", trim="white"),
    Item("023", "a bucket hat", hat_bucket, "teal", trim="lime"),
    Item("024", "a friendly octopus", hat_octopus, "pink", pattern=("dots", "#FFD0E8", 26, 0.8)),
    Item("025", "a headband with bouncy stars", hat_antennae, "sea", trim="lime", accent="sun"),
    Item("026", "a ship captain's cap", hat_captain, "white", trim="denim", accent="sun"),
]

# Clothes: kind names the drawing of each slot the outfit has pieces for (the catalogue says which):
#   body: "top" (a shirt cut from the tummy's shape) or "bib" (only a bib on straps);
#   arm (both arm slots): "short", "long", "strap", "armlet", "cuff", "bracer";
#   Bottoms: "shorts", "trousers", "skirt", "tennis", "tutu", "grass", "gown", "mermaid";
#   body_b: "cape", "coat", "wings", "dragon_wings", "tunic"; Bottoms_b: "gown", "fin".
# opt: neck (NECKS), hem, hem_style, collar (kind, hue), front (hue, pattern, depth: an open coat),
#   bib (hue, pattern, top), plate, panel, straps, seams, belt, buttons, zip, emblem
#   (kind, hue, x, y, size), badge, pocket, hemband, splashes, bow, shell; for sleeves cuff, stripe,
#   sleeve_pattern; for the lower part legs (hue), legs_pattern, length, cuffs, side_stripe, patch,
#   pockets, waistband, drawstring, frill; back (hue of a back layer), back_pattern, split.

CLOTHES = [
    Item("001", "a striped vest", {"body": "top"}, "white", trim="coral", pattern=("stripes", "coral", 12),
         opt={"neck": "scoop", "collar": ("round", "coral")}),
    Item("002", "a sailor suit", {"body": "top", "arm": "short", "Bottoms": "shorts"}, "white", trim="sea",
         accent="coral", opt={"collar": ("sailor", "sea"), "cuff": "sea", "legs": "sea", "hem": 150,
                              "buttons": [(100, 112), (100, 134)], "button_hue": "sea"}),
    Item("003", "dungarees", {"body": "top", "Bottoms": "trousers"}, "sun", trim="denim", accent="sun",
         pattern=("stripes", "coral", 10), opt={"bib": ("denim", None, 86), "legs": "denim", "cuffs": "sea", "hem": 150}),
    Item("004", "a raincoat", {"body": "top", "arm": "short", "body_b": "coat"}, "sun", trim="sun", accent="coral",
         opt={"hem": 184, "collar": ("puff", "sun"), "buttons": [(100, 66), (100, 102), (100, 138)],
              "pocket": "sun"}),
    Item("005", "a superhero suit with a cape", {"body": "top", "arm": "short", "body_b": "cape"}, "sea",
         trim="coral", accent="sun", opt={"cuff": "coral", "emblem": ("bolt", "sun", 100, 84, 26), "badge": "coral",
                                          "belt": "sun", "belt_y": 140, "back": "coral"}),
    Item("006", "a bee costume", {"body": "top", "body_b": "wings"}, "sun", pattern=("stripes", "#7E4A26", 20),
         opt={"hem": 172}),
    Item("007", "a princess dress", {"body": "top", "Bottoms": "gown", "Bottoms_b": "gown"}, "pink", accent="sun",
         opt={"neck": "heart", "hem": 140, "bow": ("coral", 126), "legs_pattern": ("stars", "white", 26, 0.85),
              "back": "coral", "emblem": ("heart", "sun", 100, 96, 12)}),
    Item("008", "a cosy jumper", {"body": "top", "arm": "long"}, "coral", trim="sun",
         opt={"neck": "high", "cuff": "sun", "hemband": "sun", "emblem": ("star", "white", 100, 92, 32),
              "collar": ("round", "sun")}),
    Item("009", "a basketball kit", {"body": "top", "Bottoms": "shorts"}, "sun", trim="sea", accent="sea",
         opt={"neck": "scoop", "collar": ("round", "sea"), "emblem": ("star", "sea", 100, 92, 28),
              "legs": "sea", "side_stripe": "sun", "hem": 150}),
    Item("010", "a pirate's coat", {"body": "top", "body_b": "coat", "Bottoms": "trousers"}, "coral", accent="sun",
         opt={"front": ("white", ("stripes", "sea", 8), 150), "belt": "cocoa", "belt_y": 134,
              "buttons": [(62, 86), (62, 112), (138, 86), (138, 112)], "split": True, "legs": "teal",
              "length": 100, "patch": "sun"}),
    Item("011", "a space suit", {"body": "top", "arm": "long"}, "white", trim="sea", accent="coral",
         opt={"cuff": "sea", "stripe": "coral", "panel": True, "collar": ("round", "sea"), "zip": 120}),
    Item("012", "a dragon costume", {"body": "top", "body_b": "dragon_wings"}, "lime", trim="sun",
         opt={"plate": "sun", "back": "teal", "hem": 178}),
    Item("013", "a football kit", {"body": "top", "arm": "short", "Bottoms": "shorts"}, "lime", trim="white",
         pattern=("vstripes", "white", 16), opt={"collar": ("round", "white"), "cuff": "white",
                                                 "emblem": ("star", "sun", 122, 64, 12), "legs": "white",
                                                 "side_stripe": "lime", "hem": 150}),
    Item("014", "a life jacket", {"body": "top"}, "coral", accent="sun",
         opt={"collar": ("puff", "coral"), "straps": (92, 130), "zip": 36, "hem": 172}),
    Item("015", "a ballet outfit", {"body": "top", "Bottoms": "tutu"}, "pink", trim="white",
         pattern=("stars", "white", 30, 0.6), opt={"neck": "scoop", "hem": 142}),
    Item("016", "a jungle outfit", {"body": "top", "arm": "strap", "body_b": "tunic", "Bottoms": "shorts"}, "sand",
         pattern=("spots", "#7E4A26", 42), opt={"neck": "oneshoulder", "hem": 172, "hem_style": "scallop",
                                                  "length": 76}),
    Item("017", "a waistcoat and shirt", {"body": "top"}, "teal", accent="sun",
         opt={"front": ("white", None, 150), "buttons": [(116, 104), (120, 130)], "bow": ("coral", 30),
              "pocket": "teal"}),
    Item("018", "a painter's apron", {"body": "bib"}, "white", accent="sun",
         opt={"bib": ("white", None, 56), "splashes": [(76, 124, 10, "coral"), (124, 104, 8, "sea"),
                                                       (96, 156, 11, "lime"), (130, 146, 8, "pink"),
                                                       (66, 92, 7, "sun")]}),
    Item("019", "blue jeans", {"Bottoms": "trousers"}, "denim",
         opt={"cuffs": "sea", "pockets": True, "waistband": "cocoa"}),
    Item("020", "star pyjamas", {"body": "top", "Bottoms": "trousers"}, "sea", pattern=("stars", "white", 34, 0.8),
         opt={"collar": ("pyjama", "white"), "buttons": [(100, 76), (100, 104), (100, 132)], "button_hue": "white",
              "cuffs": "white", "hem": 150}),
    Item("021", "a grass skirt", {"Bottoms": "grass"}, "lime", trim="pink"),
    Item("022", "a striped swimsuit", {"body": "top", "Bottoms": "shorts"}, "coral", pattern=("stripes", "white", 11),
         opt={"neck": "scoop", "length": 70, "seam": False, "hem": 150}),
    Item("023", "a tennis outfit", {"body": "top", "arm": "cuff", "Bottoms": "tennis"}, "white", trim="lime",
         accent="lime", opt={"collar": ("polo", "lime"), "band": "lime", "emblem": ("star", "lime", 138, 70, 10),
                               "hem": 150}),
    Item("024", "a cowboy's waistcoat", {"body": "top", "arm": "bracer", "Bottoms": "trousers"}, "cocoa",
         trim="cocoa", accent="sun", opt={"front": ("sand", ("checks", "coral", 9), 150),
                                          "emblem": ("star", "sun", 144, 94, 16), "legs": "denim",
                                          "side_stripe": "cocoa", "band": "cocoa", "hem": 155}),
    Item("025", "flowery shorts", {"Bottoms": "shorts"}, "teal", pattern=("flowers", "white", 28, 0.9),
         opt={"length": 88, "drawstring": True, "waistband": "teal"}),
    Item("026", "a mermaid costume", {"body": "top", "arm": "armlet", "Bottoms": "mermaid", "Bottoms_b": "fin"}, "teal",
         trim="pink", accent="pink", pattern=("scales", "#8AF0DF", 18),
         opt={"neck": "heart", "hem": 122, "collar": ("strap", "teal"), "shell": ("pink", 70), "back": "teal"}),
]

# Accessories: kind is the drawing (for one slot), or per slot for those with several pieces.

TOOLS = [
    Item("001", "a magic wand", hold_wand, "sun", trim="pink", accent="white"),
    Item("002", "heart sunglasses", face_sunglasses, "coral", trim="sea"),
    Item("003", "a balloon", hold_balloon, "coral"),
    Item("004", "a lollipop", hold_lollipop, "pink"),
    Item("005", "an ice cream", hold_icecream, "pink", trim="cream"),
    Item("006", "a sunflower", hold_sunflower, "sun"),
    Item("007", "an umbrella", hold_umbrella, "sea", trim="white"),
    Item("008", "a pinwheel", hold_pinwheel, "sun", trim="sand"),
    Item("009", "a magnifying glass", hold_magnifier, "sun"),
    Item("010", "a butterfly net", hold_net, "lime"),
    Item("011", "a tennis racket", hold_racket, "sea", trim="coral"),
    Item("012", "a little flag", hold_flag, "coral", trim="cocoa", accent="sun"),
    Item("013", "a snorkel mask", face_snorkel, "teal", accent="sun"),
    Item("014", "a satchel", {"arml1": arm_strap, "body": neck_strap}, "caramel", trim="cocoa", accent="sun"),
    Item("015", "a microphone", hold_microphone, "pink", trim="sea", accent="sun"),
    Item("016", "a teddy bear", hold_teddy, "caramel", accent="pink"),
    Item("017", "pearls and a handbag", {"arml2": arm_handbag, "body": neck_pearls}, "white", trim="pink",
         accent="coral", icon_offsets={"arml2": (-66, 26)}),
    Item("018", "star glasses", face_starglasses, "pink", trim="sun"),
    Item("019", "a bow tie", neck_bowtie, "coral", pattern=("dots", "white", 16)),
    Item("020", "a striped scarf", neck_scarf, "coral", pattern=("stripes", "white", 9)),
    Item("021", "a gold medal", neck_medal, "sun", trim="sea", accent="coral"),
    Item("022", "a prize rosette on a ribbon and a ribbon armband", {"arml1": arm_ribbon, "body": neck_rosette}, "pink",
         trim="sun", accent="coral", icon=neck_rosette),
    Item("023", "a fishing rod", hold_rod, "sun", trim="cocoa", accent="coral"),
    Item("024", "candy floss", hold_candyfloss, "pink"),
    Item("025", "a flower garland", neck_lei, "pink"),
    Item("026", "a bubble wand", hold_bubbles, "sea", trim="pink"),
]


# --- pieces and icons ---------------------------------------------------------------------------

CATALOGUE_SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "src", "state", "Catalogue.cpp")


def read_catalogue(path=CATALOGUE_SOURCE):
    """{"shangyi": {slot: [piece, ...]}, "peijian": {...}} from the rows of kClothRows and kToolRows."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    out = {}
    for folder, table in (("shangyi", "kClothRows"), ("peijian", "kToolRows")):
        m = re.search(table + r"\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
        if not m:
            raise ValueError(f"{path}: no {table} table")
        rows = re.findall(r'\{"(\w+)",\s*\{([^}]*)\}\}', m.group(1))
        out[folder] = {slot: re.findall(r'"([^"]+)"', pieces) for slot, pieces in rows}
    return out


def slot_box(folder, slot):
    """The box (BOX key) a catalogue slot folder is shown in."""
    if folder == "peijian" and slot == "body":
        return "neck"
    if folder == "shangyi" and slot in ("arml3", "armr3"):
        raise ValueError("a glove piece: no drawing for the paw box yet")
    return slot


def piece_drawer(folder, slot, it):
    """The function drawing item it's piece for a slot: f(doc, lines) -> bounds in the box."""
    if folder == "shangyi":
        kind = it.kind
        key = "arm" if slot.startswith("arm") else slot
        if key not in kind:
            raise ValueError(f"clothes {it.no} ({it.what}) has a {slot} piece but no {key} kind")
        if key == "arm":
            return lambda d, L: cl_sleeve(d, it, L, slot)
        fn = {"body": cl_body, "body_b": cl_back, "Bottoms": cl_bottoms, "Bottoms_b": cl_bottoms_back}[slot]
        return lambda d, L: fn(d, it, L)
    fn = it.kind.get(slot) if isinstance(it.kind, dict) else it.kind
    if fn is None:
        raise ValueError(f"accessory {it.no} ({it.what}) has a {slot} piece but no drawing for it")
    return lambda d, L: fn(d, it, L)


def item_pieces(catalogue):
    """[(list name, item, [(folder, slot, piece name), ...]), ...] for every row of the three tables."""
    out = [("hats", it, [("maozi", "maozi", it.no)]) for it in HATS]
    for name, folder, table in (("clothes", "shangyi", CLOTHES), ("accessories", "peijian", TOOLS)):
        rows = {it.no: it for it in table}
        pieces = {no: [] for no in rows}
        for slot, names in catalogue[folder].items():
            for piece in names:
                no = piece.split("_")[0]
                if no not in rows:
                    raise ValueError(f"{folder}/{slot}/{piece}: no {name} row {no}")
                pieces[no].append((folder, slot, piece))
        for no, it in rows.items():
            if not pieces[no]:
                raise ValueError(f"{name} {no} ({it.what}) has no piece in the catalogue")
            out.append((name, it, pieces[no]))
    return out


PLACES = {"maozi": "the hat", "neck": "round the neck", "face": "on the face", "body": "the top",
          "body_b": "behind the body", "Bottoms": "the lower part", "Bottoms_b": "behind the legs",
          "arml1": "on the left upper arm", "armr1": "on the right upper arm", "arml2": "on the left forearm",
          "armr2": "on the right forearm", "arml3": "held in a paw", "armr3": "held in a paw"}


def piece_svg(folder, slot, piece, it):
    box = "maozi" if folder == "maozi" else slot_box(folder, slot)
    w, h, _, _ = BOX[box]
    d = Doc(w, h, f"{it.what[0].upper() + it.what[1:]}: {PLACES[box]} ({w} x {h}, the slot's box).")
    draw = hat_drawer(it) if folder == "maozi" else piece_drawer(folder, slot, it)
    draw(d, PIECE_LINES)
    return d.svg()


def hat_drawer(it):
    """A hat's one drawing as a piece drawer."""
    return lambda d, L: it.kind(d, it, L)


ICON = 96
ICON_OUTLINE, ICON_INNER = 4.0, 2.6


def icon_svg(list_name, it, pieces):
    """The list icon: the item's pieces where the pet wears them, fitted into 96 x 96 with a shadow."""
    placed = []
    if it.icon:
        placed.append((0, None, lambda d, L: it.icon(d, it, L), it.icon(Doc(1, 1, ""), it, PIECE_LINES)))
    else:
        for folder, slot, piece in pieces:
            box = "maozi" if folder == "maozi" else slot_box(folder, slot)
            draw = hat_drawer(it) if folder == "maozi" else piece_drawer(folder, slot, it)
            bounds = draw(Doc(1, 1, ""), PIECE_LINES)
            placed.append((DRAW_ORDER.index(box), box, draw, bounds))
    placed.sort(key=lambda p: p[0])

    def corner(box):
        if box is None:
            return 0, 0
        _, _, bx, by = BOX[box]
        dx, dy = it.icon_offsets.get(box, (0, 0))
        return bx + dx, by + dy
    xs, ys = [], []
    for _, box, _, (x0, y0, x1, y1) in placed:
        bx, by = corner(box)
        xs += [bx + x0, bx + x1]
        ys += [by - y0, by - y1]
    fx0, fx1, fy0, fy1 = it.frame or (min(xs), max(xs), min(ys), max(ys))
    room = ICON - 14
    s = min(room / (fx1 - fx0), (room - 3) / (fy1 - fy0))
    ox = (ICON - (fx1 - fx0) * s) / 2
    oy = (ICON - 3 - (fy1 - fy0) * s) / 2
    L = Lines(ICON_OUTLINE / s, ICON_INNER / s)
    d = Doc(ICON, ICON, f"List icon of {it.what} ({list_name} {it.no}): its pieces as the pet wears them.")
    for order, box, draw, _ in placed:
        bx, by = corner(box)
        d.prefix = (box or "icon").lower().replace("_", "") + "-"
        d.comment(box or "the icon's own drawing")
        d.open(f'transform="translate({n(ox + (bx - fx0) * s)} {n(oy + (fy1 - by) * s)}) scale({round(s, 3)})"')
        draw(d, L)
        d.close()
    d.prefix = ""
    art = d.body
    d.body = []
    d.defs["shadow"] = ('<filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">'
                        f'<feFlood flood-color="{INK}" flood-opacity="0.3"/><feComposite in2="SourceAlpha" operator="in"/>'
                        '<feGaussianBlur stdDeviation="2"/></filter>')
    d.defs["art"] = '<g id="art">\n' + "\n".join("      " + a for a in art) + "\n    </g>"
    d.comment("soft shadow, then the item")
    d.add('<use href="#art" transform="translate(1 3)" filter="url(#shadow)"/>')
    d.add('<use href="#art"/>')
    return d.svg()


ICON_FOLDERS = {"hats": "classify002", "clothes": "classify003", "accessories": "classify004"}


def all_sources(catalogue=None):
    """{path under art/pictures: SVG text} for every picture this script writes."""
    catalogue = catalogue or read_catalogue()
    out = {}
    for list_name, it, pieces in item_pieces(catalogue):
        for folder, slot, piece in pieces:
            rel = f"{ROOT}/clothes/maozi/{piece}.svg" if folder == "maozi" else f"{ROOT}/clothes/{folder}/{slot}/{piece}.svg"
            out[rel] = piece_svg(folder, slot, piece, it)
        out[f"{ROOT}/{ICON_FOLDERS[list_name]}/icon/{it.no}.svg"] = icon_svg(list_name, it, pieces)
    return out


def main(argv):
    root = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                        "art", "pictures")
    check = "--check" in argv
    try:
        sources = all_sources()
    except (ValueError, KeyError, OSError) as e:
        print(f"wardrobe: error: {e}", file=sys.stderr)
        return 1
    return write_sources(sources, root, "art/pictures/", "wardrobe", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
