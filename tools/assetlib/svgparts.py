"""Drawing parts shared by the full-screen scenes: water, sea bed, bubbles, plants, sea creatures,
the six pets, the pointing hand. scenes.py composes them into SVG files.

A Scene collects what a picture needs: each part is defined once in <defs> (with the gradients it
uses) and placed with <use>, so the written SVG stays short and readable. Parts are drawn in their
own coordinates, centred on (0, 0) unless told otherwise, in the style of art/STYLE.md: ink outlines,
light from the top left, large eyes with a glint, pink cheeks.

Colours: PALETTE[hue] = (light, base, deep); INK is the outline colour.
"""
import re

INK = "#1D2B53"
WHITE = "#FFFFFF"
CHEEK = "#FF92C8"
PALETTE = {
    "sea": ("#8EDBFA", "#2FA4E7", "#1F6FC5"),
    "teal": ("#8AF0DF", "#22C4B5", "#0E9C95"),
    "sun": ("#FFF1A8", "#FFD43B", "#F2A516"),
    "coral": ("#FFB59E", "#FF7B5C", "#E8543F"),
    "pink": ("#FFD0E8", "#FF92C8", "#E85FA4"),
    "lime": ("#DDF7A6", "#A6E24A", "#6FBF2A"),
    "sand": ("#FFF3D6", "#FFE2A6", "#F3C676"),
    "dim": ("#C9D5E6", "#9FB3CE", "#7388A8"),
    "cocoa": ("#D9A273", "#A8683A", "#7E4A26"),
    "caramel": ("#FFE0B0", "#F0B463", "#D18E3C"),
    "cream": ("#FFFBF2", "#FFEBCF", "#F2D3A8"),
    "ash": ("#D6DDE8", "#AEB9CB", "#8592A8"),
}
W, H = 1363, 768          # full-screen scenes
SAFE_X0, SAFE_X1 = 170, 1193   # the columns a 4:3 screen shows


def light(hue):
    return PALETTE[hue][0]


def base(hue):
    return PALETTE[hue][1]


def deep(hue):
    return PALETTE[hue][2]


def n(v):
    """A coordinate written with at most one decimal."""
    v = round(v, 1)
    return str(int(v)) if v == int(v) else str(v)


class Scene:
    """One SVG being assembled: defs by id (in first-use order) and the drawing, back to front."""

    def __init__(self, width, height, title):
        self.width, self.height, self.title = width, height, title
        self.defs = {}
        self.body = []

    # --- defs ---------------------------------------------------------------------------------

    def define(self, ident, text):
        """Adds a <defs> entry once; answers its id."""
        if ident not in self.defs:
            self.defs[ident] = text
        return ident

    def grad(self, hue):
        """The round-body gradient of a hue: light at the top left, deep at the bottom right."""
        lt, bs, dp = PALETTE[hue]
        return "url(#" + self.define(
            "g-" + hue,
            f'<radialGradient id="g-{hue}" cx="0.35" cy="0.3" r="0.8">'
            f'<stop offset="0" stop-color="{lt}"/><stop offset="0.55" stop-color="{bs}"/>'
            f'<stop offset="1" stop-color="{dp}"/></radialGradient>') + ")"

    def blur(self, sd):
        ident = "blur" + n(sd).replace(".", "_")
        return "url(#" + self.define(
            ident, f'<filter id="{ident}" x="-30%" y="-30%" width="160%" height="160%">'
                   f'<feGaussianBlur stdDeviation="{n(sd)}"/></filter>') + ")"

    # --- drawing ------------------------------------------------------------------------------

    def comment(self, text):
        self.body.append(f"<!-- {text} -->")

    def add(self, text):
        self.body.append(text)

    def use(self, ident, x=0, y=0, s=1.0, flip=False, rot=0, extra=""):
        """Places a defined part at (x, y), scaled by s, mirrored left-right with flip."""
        t = f"translate({n(x)} {n(y)})"
        if rot:
            t += f" rotate({n(rot)})"
        if flip:
            t += f" scale({n(-s)} {n(s)})"
        elif s != 1:
            t += f" scale({n(s)})"
        self.body.append(f'<use href="#{ident}" transform="{t}"{(" " + extra) if extra else ""}/>')

    def svg(self, note):
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}">',
               f"  <!-- {self.title}",
               f"       {note} -->",
               "  <defs>"]
        for d in self.defs.values():
            out += _pretty(d, 2)
        out.append("  </defs>")
        for b in self.body:
            out += _pretty(b, 1)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def _pretty(markup, depth):
    """One element per line, children indented. Parts hold only elements and comments, no text."""
    tokens = re.findall(r"<!--.*?-->|<[^>]+>", markup)
    lines = []
    for t in tokens:
        if t.startswith("</"):
            depth -= 1
            lines.append("  " * depth + t)
        elif t.startswith("<!--") or t.endswith("/>"):
            lines.append("  " * depth + t)
        else:
            lines.append("  " * depth + t)
            depth += 1
    return lines


# --- small drawing helpers ----------------------------------------------------------------------

def eye(x, y, r=10, look=(0, 1.5)):
    """A white eye with an ink rim, a big pupil looking by `look`, and a glint at its top left."""
    px, py = x + look[0], y + look[1]
    pr = r * 0.68
    return (f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(r * 0.9)}" ry="{n(r * 1.1)}" fill="{WHITE}" '
            f'stroke="{INK}" stroke-width="{n(max(2, r * 0.3))}"/>'
            f'<circle cx="{n(px)}" cy="{n(py)}" r="{n(pr)}" fill="{INK}"/>'
            f'<circle cx="{n(px - pr * 0.38)}" cy="{n(py - pr * 0.42)}" r="{n(pr * 0.38)}" fill="{WHITE}"/>')


def eyes(dx, y, r=10):
    """A pair of eyes at (±dx, y), pupils turned slightly towards each other."""
    return eye(-dx, y, r, (r * 0.12, r * 0.15)) + eye(dx, y, r, (-r * 0.12, r * 0.15))


def cheeks(dx, y, rx=7, ry=4.5):
    return (f'<ellipse cx="{n(-dx)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" fill="{CHEEK}" opacity="0.6"/>'
            f'<ellipse cx="{n(dx)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" fill="{CHEEK}" opacity="0.6"/>')


def smile(y, w=9, depth=8, sw=3.5):
    """An open happy mouth: ink with a pink tongue."""
    return (f'<path d="M {n(-w)} {n(y)} Q 0 {n(y + depth * 2)} {n(w)} {n(y)} Z" fill="{INK}" '
            f'stroke="{INK}" stroke-width="{n(sw)}" stroke-linejoin="round"/>'
            f'<ellipse cx="0" cy="{n(y + depth * 0.85)}" rx="{n(w * 0.5)}" ry="{n(depth * 0.35)}" fill="{CHEEK}"/>')


def grin(y, w=8, sw=3.5):
    """A closed smile line."""
    return (f'<path d="M {n(-w)} {n(y)} Q 0 {n(y + w * 0.9)} {n(w)} {n(y)}" fill="none" stroke="{INK}" '
            f'stroke-width="{n(sw)}" stroke-linecap="round"/>')


def limb(d, colour, width, outline=3.5):
    """A thick rounded stroke (an arm, a branch) with an ink outline around it."""
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{n(width + 2 * outline)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{n(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def shine(cx, cy, rx, ry, rot=-30, op=0.6):
    return (f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" transform="rotate({n(rot)} '
            f'{n(cx)} {n(cy)})" fill="{WHITE}" opacity="{op}"/>')


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    """A star polygon as path data (draw it with a round join for soft points)."""
    import math
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{n(cx + r * math.cos(a))} {n(cy + r * math.sin(a))}")
    return "M " + " L ".join(pts) + " Z"


# --- the setting: water, light, sea bed ---------------------------------------------------------

def water(sc, top="#8EDBFA", mid="#2FA4E7", bottom="#1F6FC5"):
    """Opaque water filling the picture: bright under the surface, deeper below."""
    sc.define("water", f'<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">'
                       f'<stop offset="0" stop-color="{top}"/><stop offset="0.5" stop-color="{mid}"/>'
                       f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    sc.comment("water")
    sc.add(f'<rect width="{sc.width}" height="{sc.height}" fill="url(#water)"/>')


def light_rays(sc, xs=(260, 520, 800, 1080), op=0.13):
    """Soft beams of sunlight slanting down from the surface (light from the top left)."""
    sc.comment("sunbeams from the surface")
    rays = []
    for x in xs:
        rays.append(f'<path d="M {n(x - 60)} -10 L {n(x + 40)} -10 L {n(x + 260)} {sc.height} '
                    f'L {n(x + 60)} {sc.height} Z"/>')
    sc.add(f'<g fill="{WHITE}" opacity="{op}" filter="{sc.blur(8)}">' + "".join(rays) + "</g>")
    sc.add(f'<path d="M 0 0 H {sc.width} V 30 Q {sc.width * 0.75} 48 {sc.width / 2} 30 Q {sc.width * 0.25} 12 0 34 Z" '
           f'fill="{WHITE}" opacity="0.25"/>')


def far_reef(sc, y=560, colour="#1F6FC5", op=0.35, seed=0):
    """Pale bumps of a distant reef along the horizon, without outlines; seed varies their rhythm."""
    sc.comment("distant reef")
    d = f"M 0 {y} "
    x, k = -40, seed
    while x < sc.width + 40:
        step = 90 + (k * 53) % 110
        hgt = 30 + (k * 37) % 70
        d += f"C {n(x + step * 0.1)} {n(y - hgt)} {n(x + step * 0.9)} {n(y - hgt)} {n(x + step)} {y} "
        x += step
        k += 1
    d += f"V {sc.height} H 0 Z"
    sc.add(f'<path d="{d}" fill="{colour}" opacity="{op}"/>')


def sea_bed(sc, y=640, wave=18, pebbles=True):
    """Sand along the bottom with a soft wavy top, pebbles and a few ridges."""
    sc.define("sandfill", f'<linearGradient id="sandfill" x1="0" y1="0" x2="0" y2="1">'
                          f'<stop offset="0" stop-color="{light("sand")}"/><stop offset="0.4" '
                          f'stop-color="{base("sand")}"/><stop offset="1" stop-color="{deep("sand")}"/>'
                          f'</linearGradient>')
    w, h = sc.width, sc.height
    sc.comment("sand")
    d = f"M -10 {y} "
    for i in range(8):
        x0 = -10 + i * (w + 20) / 8
        x1 = x0 + (w + 20) / 8
        d += f"Q {n((x0 + x1) / 2)} {n(y - wave if i % 2 == 0 else y + wave * 0.6)} {n(x1)} {y} "
    d += f"V {h + 10} H -10 Z"
    sc.add(f'<path d="{d}" fill="url(#sandfill)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    if pebbles:
        bits = []
        for i in range(14):
            px = 40 + (i * 97) % (w - 60)
            py = y + 30 + (i * 53) % max(20, (h - y - 40))
            bits.append(f'<ellipse cx="{px}" cy="{n(py)}" rx="{6 + i % 4 * 2}" ry="{4 + i % 3}" '
                        f'fill="{deep("sand")}"/>')
            bits.append(f'<path d="M {px + 40} {n(py + 12)} q 12 -8 24 0" fill="none" stroke="{deep("sand")}" '
                        f'stroke-width="3" stroke-linecap="round"/>')
        sc.add("<g>" + "".join(bits) + "</g>")


# --- small things -------------------------------------------------------------------------------

def bubble(sc):
    """A soap-clear bubble of radius 10: white rim, faint fill, a curved glint."""
    return sc.define("bubble", (
        '<g id="bubble">'
        f'<circle r="10" fill="{WHITE}" fill-opacity="0.18" stroke="{WHITE}" stroke-width="2.2" stroke-opacity="0.95"/>'
        f'<path d="M -6 -2 A 6 6 0 0 1 -1 -6.5" fill="none" stroke="{WHITE}" stroke-width="2.4" stroke-linecap="round"/>'
        f'<circle cx="4" cy="4" r="1.6" fill="{WHITE}" opacity="0.8"/>'
        '</g>'))


def big_bubble(sc, x, y, r):
    """A large bubble drawn at its size (its rim stays thin): a creature can float inside it."""
    sc.comment("a big bubble")
    sc.add(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{light("sea")}" fill-opacity="0.22" '
           f'stroke="{WHITE}" stroke-width="6"/>'
           f'<path d="M {n(x - r * 0.72)} {n(y - r * 0.22)} A {n(r * 0.76)} {n(r * 0.76)} 0 0 1 {n(x - r * 0.25)} '
           f'{n(y - r * 0.7)}" fill="none" stroke="{WHITE}" stroke-width="10" stroke-linecap="round" opacity="0.9"/>'
           f'<circle cx="{n(x - r * 0.08)}" cy="{n(y - r * 0.8)}" r="5" fill="{WHITE}" opacity="0.9"/>'
           f'<path d="M {n(x + r * 0.55)} {n(y + r * 0.55)} A {n(r * 0.8)} {n(r * 0.8)} 0 0 0 {n(x + r * 0.78)} '
           f'{n(y + r * 0.1)}" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round" opacity="0.6"/>')


def splash(sc, x, y, s=1.0):
    """Water jumping up where something lands: round drops flying out and a foamy crown."""
    sc.comment("splash")
    drops = ""
    for dx, dy, r, a in ((-70, -60, 12, -40), (-30, -95, 14, -15), (20, -105, 13, 10), (64, -70, 12, 38),
                         (96, -30, 9, 60), (-100, -20, 9, -62)):
        drops += (f'<path d="M 0 {-2 * r} C {n(r * 0.5)} {n(-r * 1.2)} {r} {n(-r * 0.4)} {r} {n(r * 0.2)} '
                  f'A {r} {r} 0 0 1 {-r} {n(r * 0.2)} C {-r} {n(-r * 0.4)} {n(-r * 0.5)} {n(-r * 1.2)} 0 {-2 * r} Z" '
                  f'transform="translate({n(dx)} {n(dy)}) rotate({a})" fill="{light("sea")}" stroke="{INK}" '
                  f'stroke-width="3.5" stroke-linejoin="round"/>')
    crown = ("M -110 10 C -100 -30 -80 -40 -70 -10 C -60 -50 -30 -60 -20 -16 C -10 -60 30 -64 30 -14 "
             "C 44 -54 80 -44 76 -8 C 96 -30 118 -16 112 10 Z")
    sc.add(f'<g transform="translate({n(x)} {n(y)}) scale({n(s)})">{drops}'
           f'<path d="{crown}" fill="{WHITE}" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round"/>'
           f'<path d="M -80 4 q 20 -10 40 0 M 0 0 q 24 -10 48 2" fill="none" stroke="{light("sea")}" '
           f'stroke-width="4" stroke-linecap="round"/></g>')


def bubbles(sc, items):
    """items: (x, y, radius) of each bubble."""
    b = bubble(sc)
    sc.comment("bubbles")
    for x, y, r in items:
        sc.use(b, x, y, r / 10)


def bubble_column(sc, x, y_bottom, y_top, seed=0, size=1.0):
    """A wobbly column of rising bubbles, smaller near the bottom."""
    items = []
    y = y_bottom
    k = seed
    while y > y_top:
        r = (5 + ((k * 7) % 9)) * size * (1.2 - 0.6 * (y - y_top) / max(1, y_bottom - y_top))
        items.append((x + ((k * 23) % 30) - 15, y, r))
        y -= r * 2.6 + 10
        k += 1
    bubbles(sc, items)


def seaweed(sc, hue="teal"):
    """A tall swaying seaweed strand, rooted at (0, 0), about 200 high."""
    d = "M 0 0 C -20 -40 20 -70 0 -110 C -18 -145 14 -170 4 -200"
    leaf = "M 0 -60 q 26 -8 30 -30 M 0 -120 q -26 -6 -28 -30 M 2 -160 q 20 -2 24 -22"
    return sc.define("weed-" + hue, (
        f'<g id="weed-{hue}">' + limb(d, base(hue), 16, 3) + limb(leaf, base(hue), 10, 3) +
        f'<path d="{d}" fill="none" stroke="{light(hue)}" stroke-width="4" stroke-linecap="round" '
        f'transform="translate(-3 0)" opacity="0.7"/></g>'))


def coral_tree(sc, hue="coral"):
    """Branching coral, rooted at (0, 0), about 180 high, with round light tips."""
    d = ("M 0 0 V -60 M 0 -60 C -6 -84 -36 -88 -44 -116 M -40 -104 C -60 -104 -72 -114 -78 -134 "
         "M -44 -116 C -46 -130 -40 -144 -36 -154 M 0 -60 C 6 -90 40 -90 46 -138 M 40 -104 C 58 -104 70 -112 76 -128 "
         "M 0 -76 C -4 -110 8 -140 2 -176 M 2 -140 C 16 -148 22 -156 22 -168")
    tips = "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{light(hue)}" stroke="{INK}" stroke-width="3.5"/>'
                   for x, y in ((-78, -134), (-36, -154), (46, -138), (76, -128), (2, -176), (22, -168)))
    return sc.define("coral-" + hue, (
        f'<g id="coral-{hue}">' + limb(d, base(hue), 20, 4) +
        f'<path d="M -5 -6 V -58 C -12 -80 -38 -86 -46 -106 M -5 -80 C -9 -110 2 -140 -3 -166" fill="none" '
        f'stroke="{light(hue)}" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
        f'<path d="M 5 -8 V -56 M 10 -74 C 20 -92 40 -96 44 -126" fill="none" stroke="{deep(hue)}" '
        f'stroke-width="4" stroke-linecap="round" opacity="0.7"/>' + tips + "</g>"))


def coral_mound(sc, hue="pink"):
    """A round brain coral sitting on (0, 0), about 140 wide."""
    return sc.define("mound-" + hue, (
        f'<g id="mound-{hue}">'
        f'<path d="M -70 0 C -74 -60 -30 -80 0 -80 C 30 -80 74 -60 70 0 Z" fill="{sc.grad(hue)}" '
        f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        f'<path d="M -50 -14 q 10 -30 30 -34 q 20 -4 24 14 M -10 -10 q 10 -20 30 -22 q 16 0 24 -20 '
        f'M -40 -50 q 20 -14 44 -12" fill="none" stroke="{deep(hue)}" stroke-width="5" stroke-linecap="round"/>'
        + shine(-28, -58, 18, 8) + "</g>"))


def shell(sc, hue="pink"):
    """A scallop shell lying on the sand, about 50 wide, centred on its hinge at (0, 0)."""
    return sc.define("shell-" + hue, (
        f'<g id="shell-{hue}" stroke="{INK}" stroke-linejoin="round" stroke-linecap="round">'
        f'<path d="M 0 4 L -26 -14 C -26 -40 26 -40 26 -14 Z" fill="{sc.grad(hue)}" stroke-width="3.5"/>'
        f'<path d="M 0 2 L -14 -30 M 0 2 L 0 -34 M 0 2 L 14 -30" fill="none" stroke="{deep(hue)}" stroke-width="2.5"/>'
        f'<path d="M -8 4 H 8 L 5 10 H -5 Z" fill="{base(hue)}" stroke-width="3"/></g>'))


def starfish(sc, hue="sun"):
    """A smiling five-armed starfish, about 80 across."""
    return sc.define("starfish-" + hue, (
        f'<g id="starfish-{hue}">'
        f'<path d="{star_path(0, 0, 40, 18)}" fill="{sc.grad(hue)}" stroke="{INK}" stroke-width="4.5" '
        f'stroke-linejoin="round"/>' + eyes(7, -4, 5) + grin(5, 5, 2.5) + cheeks(13, 4, 4, 3) +
        f'<g fill="{light(hue)}"><circle cx="0" cy="-26" r="2.5"/><circle cx="-24" cy="-6" r="2.5"/>'
        f'<circle cx="24" cy="-6" r="2.5"/><circle cx="-14" cy="20" r="2.5"/><circle cx="14" cy="20" r="2.5"/></g>'
        "</g>"))


def fish(sc, hue):
    """A round little fish facing right, about 90 long, with a striped body and a smile."""
    lt, bs, dp = PALETTE[hue]
    return sc.define("fish-" + hue, (
        f'<g id="fish-{hue}" stroke="{INK}" stroke-linejoin="round" stroke-linecap="round">'
        f'<path d="M -26 0 L -46 -18 Q -38 0 -46 18 Z" fill="{dp}" stroke-width="4"/>'
        f'<path d="M -6 -20 Q 4 -38 20 -20 Z" fill="{dp}" stroke-width="4"/>'
        f'<ellipse cx="0" cy="0" rx="32" ry="23" fill="{sc.grad(hue)}" stroke-width="4.5"/>'
        f'<path d="M -8 -21 Q -16 0 -8 21" fill="none" stroke="{WHITE}" stroke-width="6" opacity="0.85"/>'
        f'<path d="M -4 6 q 8 6 14 -2" fill="none" stroke="{dp}" stroke-width="3"/>'
        + shine(-8, -12, 12, 5, -20, 0.5) + eye(14, -5, 8, (1.5, 1)) +
        f'<path d="M 22 9 Q 26 12 29 8" fill="none" stroke-width="2.5"/>'
        f'<ellipse cx="14" cy="9" rx="4" ry="2.5" fill="{CHEEK}" stroke="none" opacity="0.7"/></g>'))


def jellyfish(sc, hue="pink"):
    """A friendly jellyfish, dome at (0, 0), about 90 wide and 150 tall."""
    tent = "".join(f'<path d="M {x} 18 q {8 if i % 2 else -8} 24 0 46 q {-8 if i % 2 else 8} 22 0 48" />'
                   for i, x in enumerate((-28, -12, 4, 20)))
    return sc.define("jelly-" + hue, (
        f'<g id="jelly-{hue}">'
        f'<g fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round">{tent}</g>'
        f'<g fill="none" stroke="{light(hue)}" stroke-width="5" stroke-linecap="round">{tent}</g>'
        f'<path d="M -44 16 C -48 -44 48 -44 44 16 Q 33 26 22 16 Q 11 26 0 16 Q -11 26 -22 16 Q -33 26 -44 16 Z" '
        f'fill="{sc.grad(hue)}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        + shine(-20, -16, 14, 7) + eyes(12, -2, 7) + grin(9, 5, 3) + cheeks(24, 6, 5, 3.5) + "</g>"))


def sea_turtle(sc):
    """A big sea turtle swimming right, shell centred at (0, 0), about 300 long."""
    flipper = lambda d: f'<path d="{d}" fill="{sc.grad("lime")}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    plates = ""
    for x, y, r in ((0, -30, 24), (-50, -10, 20), (50, -10, 20), (-24, 24, 20), (26, 24, 20)):
        plates += (f'<path d="M {x - r} {y} L {x - r / 2} {n(y - r * 0.85)} L {x + r / 2} {n(y - r * 0.85)} '
                   f'L {x + r} {y} L {x + r / 2} {n(y + r * 0.85)} L {x - r / 2} {n(y + r * 0.85)} Z" '
                   f'fill="{light("teal")}" opacity="0.55"/>')
    return sc.define("turtle", (
        '<g id="turtle">'
        + flipper("M -60 30 C -110 40 -130 80 -120 90 C -90 90 -60 70 -40 50 Z")
        + flipper("M 50 40 C 70 90 110 110 124 100 C 120 70 90 50 70 30 Z")
        + flipper("M -80 -30 C -130 -50 -150 -20 -140 -8 C -120 -4 -100 -8 -84 -10 Z")
        + f'<path d="M 96 -20 C 120 -50 170 -44 176 -10 C 180 18 150 30 120 20 C 104 14 96 4 96 -20 Z" '
        f'fill="{sc.grad("lime")}" stroke="{INK}" stroke-width="5"/>'
        + f'<g transform="translate(146 -8)">{eye(4, -6, 11, (2, 1))}'
        f'<path d="M 8 12 Q 18 18 26 8" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
        f'<ellipse cx="-10" cy="12" rx="7" ry="4.5" fill="{CHEEK}" opacity="0.6"/></g>'
        + f'<path d="M -106 20 C -110 -70 96 -80 110 18 C 80 40 -80 44 -106 20 Z" fill="{sc.grad("teal")}" '
        f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        + plates
        + f'<path d="M -110 20 C -80 50 84 46 112 18" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
        + f'<path d="M -104 22 C -70 46 76 44 108 20 C 80 64 -76 62 -104 22 Z" fill="{base("sand")}" stroke="{INK}" stroke-width="4"/>'
        + shine(-40, -40, 36, 10, -12, 0.5) + "</g>"))


def octopus(sc, hue="pink"):
    """A waving octopus, head centred at (0, -40), tentacles curling round below; about 220 wide."""
    tent = ("M -40 10 C -70 30 -90 10 -96 36 M -22 20 C -34 60 -70 60 -60 90 M 0 24 C 0 60 -16 80 4 100 "
            "M 22 20 C 34 60 70 60 60 90 M 40 10 C 70 30 90 -20 104 -40")
    suckers = "".join(f'<circle cx="{x}" cy="{y}" r="3.5"/>' for x, y in
                      ((-80, 26), (-50, 64), (-2, 70), (48, 64), (80, 10), (94, -22)))
    return sc.define("octopus-" + hue, (
        f'<g id="octopus-{hue}">' + limb(tent, base(hue), 20, 4.5) +
        f'<g fill="{light(hue)}">{suckers}</g>'
        f'<path d="M -56 14 C -70 -40 -44 -96 0 -96 C 44 -96 70 -40 56 14 C 30 30 -30 30 -56 14 Z" '
        f'fill="{sc.grad(hue)}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        + shine(-26, -66, 20, 10) + eyes(19, -26, 14) + smile(-4, 12, 8, 3.5) + cheeks(38, -6, 9, 6) +
        f'<g fill="{deep(hue)}" opacity="0.6"><circle cx="28" cy="-70" r="5"/><circle cx="40" cy="-54" r="3.5"/>'
        f'<circle cx="-40" cy="-48" r="3.5"/></g></g>'))


def crab(sc):
    """A cheerful crab, body centred at (0, 0), claws up; about 170 wide."""
    legs = "M -34 14 L -62 30 L -70 48 M -30 22 L -50 44 M 34 14 L 62 30 L 70 48 M 30 22 L 50 44"
    return sc.define("crab", (
        '<g id="crab">' + limb(legs, base("coral"), 9, 3) +
        limb("M -36 -6 C -56 -20 -64 -40 -58 -56 M 36 -6 C 56 -20 64 -40 58 -56", base("coral"), 11, 3.5) +
        f'<path d="M -58 -50 C -84 -58 -84 -92 -62 -96 L -58 -78 L -44 -90 C -36 -72 -40 -54 -58 -50 Z" '
        f'fill="{sc.grad("coral")}" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round"/>'
        f'<path d="M 58 -50 C 84 -58 84 -92 62 -96 L 58 -78 L 44 -90 C 36 -72 40 -54 58 -50 Z" '
        f'fill="{sc.grad("coral")}" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round"/>'
        + limb("M -14 -24 V -44 M 14 -24 V -44", base("coral"), 6, 3) +
        f'<ellipse cx="0" cy="4" rx="46" ry="30" fill="{sc.grad("coral")}" stroke="{INK}" stroke-width="5"/>'
        + shine(-18, -12, 14, 6) + eye(-14, -48, 9) + eye(14, -48, 9) + smile(6, 9, 6, 3) +
        cheeks(28, 6, 7, 4.5) + "</g>"))


def clam(sc, hue="pink", open_=True, pearl=True):
    """A clam with a face, sitting on (0, 0), about 150 wide and 110 tall. Open, its lid tips back
    and shows a pearl; shut, it smiles from under its lid."""
    ident = f"clam-{hue}-{'open' if open_ else 'shut'}"
    o = f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"'
    lip = "Q 52 -34 36 -44 Q 18 -34 0 -44 Q -18 -34 -36 -44 Q -52 -34 -72 -44"
    ridges = (f'<path d="M -44 -50 Q -36 -80 -16 -92 M 0 -50 V -98 M 44 -50 Q 36 -80 16 -92" fill="none" '
              f'stroke="{deep(hue)}" stroke-width="4" stroke-linecap="round"/>')
    # the bowl: a deep lower shell that carries the face
    bowl = (f'<path d="M -72 -44 C -74 0 -40 10 0 10 C 40 10 74 0 72 -44 {lip} Z" fill="{sc.grad(hue)}" {o}/>'
            f'<path d="M -60 -16 Q 0 8 60 -16" fill="none" stroke="{deep(hue)}" stroke-width="3.5" '
            f'stroke-linecap="round" opacity="0.8"/>')
    face = eyes(20, -24, 11) + grin(-8, 9, 3.5) + cheeks(40, -12, 7, 4.5)
    if open_:
        inner = f'<ellipse cx="0" cy="-46" rx="64" ry="16" fill="{deep(hue)}" {o}/>'
        pearl_svg = (f'<circle cx="0" cy="-58" r="18" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>'
                     f'<circle cx="-6" cy="-64" r="6" fill="{light("sea")}"/>') if pearl else ""
        lid = (f'<g transform="rotate(-24 -70 -46)">'
               f'<path d="M -72 -46 C -72 -120 72 -120 72 -46 {lip.replace("-44", "-46").replace("-34", "-38")} Z" '
               f'fill="{sc.grad(hue)}" {o}/>{ridges}{shine(-30, -88, 20, 8)}</g>')
        return sc.define(ident, f'<g id="{ident}">{lid}{inner}{pearl_svg}{bowl}{face}</g>')
    lid = (f'<path d="M -72 -44 C -72 -118 72 -118 72 -44 {lip} Z" fill="{sc.grad(hue)}" {o}/>'
           f'{ridges}{shine(-30, -86, 20, 8)}')
    return sc.define(ident, f'<g id="{ident}">{lid}{bowl}{face}</g>')


def whale(sc):
    """A big friendly whale swimming left, about 420 long, spout at the top."""
    return sc.define("whale", (
        '<g id="whale">'
        f'<path d="M 150 -10 C 190 -40 230 -70 250 -60 C 240 -30 230 -10 200 10 C 230 30 240 50 250 80 '
        f'C 220 84 180 50 150 30 Z" fill="{sc.grad("sea")}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M -180 10 C -190 -80 -90 -120 10 -116 C 110 -112 170 -60 160 20 C 150 80 60 100 -40 96 '
        f'C -130 92 -176 70 -180 10 Z" fill="{sc.grad("sea")}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M -172 36 C -140 80 40 110 140 56 C 110 94 10 100 -50 96 C -120 92 -160 72 -172 36 Z" '
        f'fill="{light("sea")}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        f'<path d="M -150 58 q 90 36 200 24 M -120 76 q 80 20 150 12" fill="none" stroke="{base("sea")}" '
        f'stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M -20 40 C 0 70 40 90 60 80 C 50 60 20 40 0 30 Z" fill="{base("sea")}" stroke="{INK}" '
        f'stroke-width="5" stroke-linejoin="round"/>'
        + shine(-70, -84, 60, 16, -10, 0.5) + eye(-110, -20, 16, (-3, 2)) +
        f'<path d="M -168 16 Q -140 40 -104 30" fill="none" stroke="{INK}" stroke-width="4.5" stroke-linecap="round"/>'
        f'<ellipse cx="-128" cy="14" rx="12" ry="7" fill="{CHEEK}" opacity="0.6"/>'
        f'<path d="M -40 -116 C -50 -150 -76 -160 -88 -170 M -40 -116 C -36 -150 -20 -164 -6 -176" '
        f'fill="none" stroke="{WHITE}" stroke-width="9" stroke-linecap="round"/>'
        '</g>'))


def seahorse(sc, hue="sun"):
    """A seahorse facing left, about 150 tall, centred on its belly; its tail curls at the bottom."""
    shapes = ('<circle cx="2" cy="-46" r="19"/>'
              '<path d="M -34 -49 Q -36 -43 -34 -37 L 0 -38 V -51 Z"/>'
              '<path d="M -10 -34 C -16 -20 -16 -6 -10 10 C -4 26 20 30 26 10 C 30 -6 26 -26 16 -36 Z"/>')
    return sc.define("seahorse-" + hue, (
        f'<g id="seahorse-{hue}">'
        + limb("M 4 24 C 0 46 2 62 18 66 C 30 68 34 54 24 50 C 18 48 14 54 18 58", base(hue), 13, 4)
        + f'<path d="M 22 -30 q 22 6 16 26 q 10 6 2 22 q -10 -6 -14 -10 Z" fill="{deep(hue)}" stroke="{INK}" '
        f'stroke-width="4" stroke-linejoin="round"/>'
        f'<path d="M 8 -64 l 4 -14 l 8 10 l 6 -8 l 2 14 Z" fill="{deep(hue)}" stroke="{INK}" stroke-width="4" '
        f'stroke-linejoin="round"/>'
        f'<g stroke="{INK}" stroke-width="9" stroke-linejoin="round" fill="{INK}">{shapes}</g>'
        f'<g fill="{sc.grad(hue)}">{shapes}</g>'
        f'<path d="M -8 -10 q 14 2 22 -4 M -8 2 q 14 4 24 -2 M -4 14 q 12 4 22 -4" fill="none" stroke="{deep(hue)}" '
        f'stroke-width="3" stroke-linecap="round"/>' + shine(-6, -56, 9, 4) + eye(2, -46, 9, (-1.5, 1)) +
        f'<ellipse cx="-12" cy="-34" rx="5" ry="3.5" fill="{CHEEK}" opacity="0.7"/></g>'))


def puffer(sc):
    """A round, happy pufferfish with soft spikes, about 110 across."""
    spikes = "".join(
        f'<path d="M 0 -44 L 6 -58 L 12 -42 Z" transform="rotate({a})"/>' for a in range(0, 360, 30))
    return sc.define("puffer", (
        '<g id="puffer">'
        f'<path d="M -44 0 L -64 -16 Q -58 0 -64 16 Z" fill="{deep("sun")}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        f'<g fill="{deep("sun")}" stroke="{INK}" stroke-width="3" stroke-linejoin="round">{spikes}</g>'
        f'<circle r="46" fill="{sc.grad("sun")}" stroke="{INK}" stroke-width="5"/>'
        f'<path d="M -30 20 C -10 40 20 40 36 22 C 20 44 -14 44 -30 20 Z" fill="{WHITE}" opacity="0.7"/>'
        + shine(-18, -26, 16, 8) + eyes(16, -8, 11) + smile(12, 8, 6, 3) + cheeks(32, 10, 7, 4.5) +
        "</g>"))


def pointing_hand(sc):
    """A big white cartoon hand pointing up with its index finger; the fingertip is at (0, 0), the
    sea-blue cuff at the bottom, about 150 tall. Rotate it to point elsewhere (rot=180 points down)."""
    shapes = ('<rect x="-13" y="0" width="26" height="84" rx="13"/>'
              '<rect x="-18" y="52" width="70" height="68" rx="26"/>'
              '<rect x="8" y="48" width="24" height="34" rx="12"/>'
              '<rect x="28" y="54" width="24" height="34" rx="12"/>'
              '<path d="M -8 100 L -36 72" stroke-width="26" stroke-linecap="round"/>')
    return sc.define("hand", (
        '<g id="hand">'
        f'<rect x="-22" y="112" width="78" height="34" rx="12" fill="{sc.grad("sea")}" stroke="{INK}" stroke-width="6"/>'
        f'<path d="M -14 124 H 48" stroke="{light("sea")}" stroke-width="5" stroke-linecap="round"/>'
        f'<g fill="{INK}" stroke="{INK}" stroke-width="12" stroke-linejoin="round">'
        + shapes.replace('stroke-width="26"', 'stroke-width="38"') + '</g>'
        f'<g fill="{WHITE}" stroke="{WHITE}" stroke-width="0">' + shapes + '</g>'
        f'<g fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round">'
        f'<path d="M 12 80 Q 20 86 30 80 M 32 86 Q 40 92 50 86 M -2 108 Q 14 112 26 106"/></g>'
        f'<path d="M 7 14 V 44" stroke="{light("dim")}" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="M -7 4 Q 0 -2 7 4 V 12 Q 0 16 -7 12 Z" fill="{light("pink")}"/>'
        '</g>'))


def toy_hammer(sc):
    """A squeaky toy mallet held at an angle; the handle's end is at (0, 0). About 170 long."""
    return sc.define("hammer", (
        f'<g id="hammer" stroke="{INK}" stroke-linejoin="round">'
        f'<rect x="-9" y="-150" width="18" height="150" rx="9" fill="{sc.grad("sun")}" stroke-width="5"/>'
        f'<rect x="-48" y="-196" width="96" height="54" rx="24" fill="{sc.grad("coral")}" stroke-width="6"/>'
        f'<rect x="-52" y="-190" width="16" height="42" rx="8" fill="{light("coral")}" stroke-width="4"/>'
        f'<rect x="36" y="-190" width="16" height="42" rx="8" fill="{deep("coral")}" stroke-width="4"/>'
        + shine(-12, -182, 20, 6, 0, 0.6) + "</g>"))


def tap_rings(sc, x, y, r=40):
    """Rings spreading from a tap point."""
    sc.comment("tap rings")
    sc.add(f'<g fill="none" stroke="{WHITE}" stroke-linecap="round">'
           f'<circle cx="{x}" cy="{y}" r="{r}" stroke-width="8" opacity="0.9"/>'
           f'<circle cx="{x}" cy="{y}" r="{n(r * 1.6)}" stroke-width="6" opacity="0.55"/>'
           f'<circle cx="{x}" cy="{y}" r="{n(r * 2.2)}" stroke-width="4" opacity="0.3"/></g>')


def arrow(sc, d, end, angle, hue="sun", width=22):
    """A fat arrow along path data d, ending at `end` where its head points at `angle` degrees
    (0 = right, 90 = down). Outline first (shaft and head in thick ink), then the colour."""
    hw = width * 1.25
    tri = f"M {n(hw * 1.6)} 0 L {n(-hw * 0.4)} {n(-hw * 1.3)} L {n(-hw * 0.4)} {n(hw * 1.3)} Z"
    at = f'transform="translate({n(end[0])} {n(end[1])}) rotate({n(angle)})"'
    sc.add(f'<g stroke-linecap="round" stroke-linejoin="round">'
           f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + 10}"/>'
           f'<path d="{tri}" {at} fill="{INK}" stroke="{INK}" stroke-width="10"/>'
           f'<path d="{d}" fill="none" stroke="{base(hue)}" stroke-width="{width}"/>'
           f'<path d="{tri}" {at} fill="{base(hue)}"/>'
           f'<path d="{d}" fill="none" stroke="{light(hue)}" stroke-width="{n(width * 0.28)}" '
           f'transform="translate(-1 -{n(width * 0.22)})" opacity="0.9"/></g>')


def sparkle(sc, hue="sun"):
    """A four-pointed twinkle, about 40 across."""
    return sc.define("sparkle-" + hue, (
        f'<path id="sparkle-{hue}" d="M 0 -20 Q 3 -3 20 0 Q 3 3 0 20 Q -3 3 -20 0 Q -3 -3 0 -20 Z" '
        f'fill="{light(hue)}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'))


def coin(sc):
    """A gold coin with a star, radius 24."""
    return sc.define("coin", (
        '<g id="coin">'
        f'<circle r="24" fill="{deep("sun")}" stroke="{INK}" stroke-width="4"/>'
        f'<circle cy="-1.5" r="19" fill="{sc.grad("sun")}" stroke="{deep("sun")}" stroke-width="2.5"/>'
        f'<path d="{star_path(0, -1.5, 10, 4.5)}" fill="{deep("sun")}" stroke="{deep("sun")}" stroke-width="2" '
        f'stroke-linejoin="round"/>' + shine(-8, -11, 7, 3.5, -35, 0.8) + "</g>"))


# --- the six pets -------------------------------------------------------------------------------
# Each pet is a head (centred at (0, 0), radius about 40) and a body below it; the whole figure
# stands about 150 tall with the feet near y = 104. pet(sc, kind, pose) defines it once per pose.

PETS = ("monkey", "dog", "cat", "rabbit", "tortoise", "raccoon")
PET_FUR = {"monkey": "cocoa", "dog": "caramel", "cat": "caramel", "rabbit": "cream",
           "tortoise": "lime", "raccoon": "ash"}


def _outline(sw=4.5):
    return f'stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"'


def pet_head(sc, kind):
    """The head of one pet, centred at (0, 0)."""
    ident = "head-" + kind
    if ident in sc.defs:
        return ident
    g = sc.grad(PET_FUR[kind])
    cream = sc.grad("cream")
    o = _outline()
    parts = []
    if kind == "monkey":
        parts += [f'<circle cx="-42" cy="2" r="14" fill="{g}" {o}/><circle cx="-42" cy="2" r="7.5" fill="{base("cream")}"/>',
                  f'<circle cx="42" cy="2" r="14" fill="{g}" {o}/><circle cx="42" cy="2" r="7.5" fill="{base("cream")}"/>',
                  f'<circle r="40" fill="{g}" {o}/>',
                  f'<path d="M -4 -39 C -6 -52 8 -56 12 -46 C 6 -50 2 -46 4 -39" fill="{base("cocoa")}" {_outline(3.5)}/>',
                  f'<path d="M 0 -12 C -10 -28 -34 -24 -31 -2 C -34 14 -20 33 0 33 C 20 33 34 14 31 -2 '
                  f'C 34 -24 10 -28 0 -12 Z" fill="{cream}" {_outline(3.5)}/>',
                  eyes(13, -3, 10), f'<circle cx="-3.5" cy="11" r="2" fill="{INK}"/><circle cx="3.5" cy="11" r="2" fill="{INK}"/>',
                  smile(17, 10, 6, 3), cheeks(22, 14, 6, 4), shine(-22, -26, 10, 5)]
    elif kind == "dog":
        parts += [f'<circle r="40" fill="{g}" {o}/>',
                  f'<ellipse cx="14" cy="-8" rx="15" ry="14" fill="{base("cocoa")}" opacity="0.9"/>',
                  f'<path d="M -26 -32 C -50 -40 -62 -6 -54 18 C -50 30 -36 28 -34 14 C -32 0 -30 -16 -26 -32 Z" fill="{sc.grad("cocoa")}" {o}/>',
                  f'<path d="M 26 -32 C 50 -40 62 -6 54 18 C 50 30 36 28 34 14 C 32 0 30 -16 26 -32 Z" fill="{sc.grad("cocoa")}" {o}/>',
                  f'<ellipse cx="0" cy="17" rx="21" ry="15" fill="{cream}" {_outline(3.5)}/>',
                  eyes(14, -7, 10), f'<ellipse cx="0" cy="9" rx="7.5" ry="5.5" fill="{INK}"/><circle cx="-2.5" cy="7.5" r="2" fill="{WHITE}"/>',
                  f'<path d="M 0 14 V 19 M -8 19 Q -4 25 0 19 Q 4 25 8 19" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>',
                  f'<path d="M -5 23 Q -5 33 0 33 Q 5 33 5 23 Z" fill="{CHEEK}" {_outline(2.5)}/>',
                  cheeks(25, 10, 6, 4), shine(-20, -26, 11, 5)]
    elif kind == "cat":
        parts += [f'<path d="M -38 -14 L -33 -52 Q -31 -58 -25 -54 L -6 -36 Z" fill="{g}" {o}/>',
                  f'<path d="M 38 -14 L 33 -52 Q 31 -58 25 -54 L 6 -36 Z" fill="{g}" {o}/>',
                  f'<path d="M -30 -22 L -28 -44 L -15 -33 Z" fill="{light("pink")}"/><path d="M 30 -22 L 28 -44 L 15 -33 Z" fill="{light("pink")}"/>',
                  f'<ellipse rx="42" ry="37" fill="{g}" {o}/>',
                  f'<path d="M -9 -34 L -7 -24 M 0 -36 V -25 M 9 -34 L 7 -24" fill="none" stroke="{deep("caramel")}" stroke-width="4.5" stroke-linecap="round"/>',
                  f'<ellipse cx="0" cy="16" rx="16" ry="11" fill="{cream}"/>',
                  eyes(15, -3, 10),
                  f'<path d="M -4 9 H 4 L 0 13.5 Z" fill="{CHEEK}" {_outline(2.5)}/>',
                  f'<path d="M 0 14 V 17 M -8 17 Q -4 22 0 17 Q 4 22 8 17" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>',
                  f'<path d="M -20 12 L -46 7 M -20 17 L -46 19 M 20 12 L 46 7 M 20 17 L 46 19" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"/>',
                  cheeks(26, 10, 6, 4), shine(-22, -20, 11, 5)]
    elif kind == "rabbit":
        ear = lambda x, r: (f'<g transform="rotate({r} {x} -30)"><ellipse cx="{x}" cy="-66" rx="13" ry="32" fill="{g}" {o}/>'
                            f'<ellipse cx="{x}" cy="-62" rx="6" ry="22" fill="{light("pink")}"/></g>')
        parts += [ear(-16, -10), ear(16, 12),
                  f'<circle r="40" fill="{g}" {o}/>',
                  eyes(14, -4, 10),
                  f'<ellipse cx="0" cy="9" rx="5" ry="3.5" fill="{base("pink")}" {_outline(2.5)}/>',
                  f'<path d="M -5 19 h 10 v 7 q 0 3 -3 3 h -4 q -3 0 -3 -3 Z M 0 19 v 9" fill="{WHITE}" {_outline(2.2)}/>',
                  f'<path d="M 0 12 V 17 M -9 16 Q -4.5 21 0 17 Q 4.5 21 9 16" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>',
                  cheeks(24, 11, 6.5, 4.5), shine(-20, -24, 11, 5)]
    elif kind == "tortoise":
        parts += [f'<ellipse rx="37" ry="35" fill="{g}" {o}/>',
                  f'<g fill="{deep("lime")}" opacity="0.6"><circle cx="-14" cy="-24" r="4"/><circle cx="0" cy="-29" r="3"/><circle cx="14" cy="-24" r="4"/></g>',
                  eyes(13, -5, 10), smile(12, 12, 6, 3), cheeks(24, 10, 6, 4),
                  f'<g fill="{INK}"><circle cx="-3" cy="5" r="1.6"/><circle cx="3" cy="5" r="1.6"/></g>',
                  shine(-18, -20, 10, 5)]
    elif kind == "raccoon":
        parts += [f'<path d="M -36 -16 C -42 -36 -38 -52 -26 -52 C -18 -50 -12 -42 -10 -34 Z" fill="{g}" {o}/>',
                  f'<path d="M 36 -16 C 42 -36 38 -52 26 -52 C 18 -50 12 -42 10 -34 Z" fill="{g}" {o}/>',
                  f'<path d="M -30 -24 C -32 -36 -30 -44 -25 -44 C -20 -42 -18 -38 -17 -33 Z" fill="{deep("ash")}"/>',
                  f'<path d="M 30 -24 C 32 -36 30 -44 25 -44 C 20 -42 18 -38 17 -33 Z" fill="{deep("ash")}"/>',
                  f'<ellipse rx="43" ry="38" fill="{g}" {o}/>',
                  f'<path d="M 0 -2 C -14 -14 -36 -16 -42 2 C -34 26 -14 34 0 34 C 14 34 34 26 42 2 C 36 -16 14 -14 0 -2 Z" fill="{light("cream")}"/>',
                  f'<path d="M -40 -6 C -34 -22 -14 -20 0 -8 C 14 -20 34 -22 40 -6 C 36 10 18 12 0 4 C -18 12 -36 10 -40 -6 Z" fill="{INK}"/>',
                  f'<path d="M -26 -20 Q -16 -26 -8 -20 M 26 -20 Q 16 -26 8 -20" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round"/>',
                  eye(-15, -4, 10, (1.2, 1.5)).replace(f'stroke="{INK}"', f'stroke="{WHITE}"', 1),
                  eye(15, -4, 10, (-1.2, 1.5)).replace(f'stroke="{INK}"', f'stroke="{WHITE}"', 1),
                  f'<ellipse cx="0" cy="12" rx="6.5" ry="4.5" fill="{INK}"/><circle cx="-2" cy="10.5" r="1.6" fill="{WHITE}"/>',
                  smile(18, 8, 5, 3), cheeks(27, 15, 6, 4), shine(-22, -26, 10, 4)]
    return sc.define(ident, f'<g id="{ident}">' + "".join(parts) + "</g>")


def pet(sc, kind, pose="cheer"):
    """A whole pet: head at (0, 0), body below, feet near y = 104.
    pose: "cheer" (both arms up), "wave" (one arm up, one down), "swim" (arms forward, in a swim
    ring), "sit" (arms down)."""
    ident = f"pet-{kind}-{pose}"
    if ident in sc.defs:
        return ident
    head = pet_head(sc, kind)
    fur = PET_FUR[kind]
    g = sc.grad(fur)
    hand_col = base("cream") if kind in ("monkey", "raccoon") else base(fur)
    if kind == "raccoon":
        hand_col = base("ash")
    parts = []
    # tail (behind everything)
    tails = {
        "monkey": limb("M 20 84 C 60 96 70 60 54 50 C 44 44 38 56 48 60", base("cocoa"), 9, 3.5),
        "dog": limb("M 22 80 C 40 78 46 66 44 56", base("caramel"), 11, 3.5),
        "cat": limb("M 22 86 C 56 90 64 60 50 44", base("caramel"), 11, 3.5),
        "rabbit": f'<circle cx="22" cy="90" r="10" fill="{WHITE}" {_outline(4)}/>',
        "raccoon": (limb("M 18 84 C 50 92 68 70 66 46", base("ash"), 20, 4) +
                    f'<path d="M 44 86 l 8 -10 M 60 72 l 8 -4 M 64 56 h 10" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'),
        "tortoise": "",
    }
    parts.append(tails[kind])
    if kind == "tortoise":
        # the shell on its back shows round the body: a teal dome with plates and a sandy rim
        parts.append(f'<ellipse cx="0" cy="64" rx="44" ry="42" fill="{base("sand")}" {_outline(5)}/>'
                     f'<ellipse cx="0" cy="62" rx="37" ry="36" fill="{sc.grad("teal")}" {_outline(3.5)}/>'
                     f'<g fill="none" stroke="{deep("teal")}" stroke-width="3.5" stroke-linejoin="round">'
                     f'<path d="M -36 50 L -27 40 L -30 28 M 36 50 L 27 40 L 30 28 M -36 80 L -27 86 L -24 96 '
                     f'M 36 80 L 27 86 L 24 96"/></g>')
    ring_back = ring_front = ""
    if pose == "swim":
        ring_back = (f'<path d="M -44 74 A 44 15 0 0 1 44 74" fill="none" stroke="{INK}" stroke-width="22"/>'
                     f'<path d="M -44 74 A 44 15 0 0 1 44 74" fill="none" stroke="{base("coral")}" stroke-width="14"/>')
        ring_front = (f'<path d="M -44 74 A 44 15 0 0 0 44 74" fill="none" stroke="{INK}" stroke-width="22"/>'
                      f'<path d="M -44 74 A 44 15 0 0 0 44 74" fill="none" stroke="{base("coral")}" stroke-width="14"/>'
                      f'<path d="M -44 74 A 44 15 0 0 0 44 74" fill="none" stroke="{WHITE}" stroke-width="14" '
                      f'stroke-dasharray="14 18" stroke-dashoffset="6"/>'
                      f'<path d="M -30 80 A 40 12 0 0 0 10 89" fill="none" stroke="{WHITE}" stroke-width="3" opacity="0.7" stroke-linecap="round"/>')
    parts.append(ring_back)
    # legs
    parts.append(limb("M -13 88 L -16 102 M 13 88 L 16 102", base(fur), 13, 3.5))
    feet = base("cream") if kind in ("monkey", "rabbit") else base(fur)
    parts.append(f'<ellipse cx="-19" cy="104" rx="12" ry="7.5" fill="{feet}" {_outline(3.5)}/>'
                 f'<ellipse cx="19" cy="104" rx="12" ry="7.5" fill="{feet}" {_outline(3.5)}/>')
    # arms by pose
    arms = {
        "cheer": "M -20 50 C -40 46 -56 30 -63 4 M 20 50 C 40 46 56 30 63 4",
        "wave": "M -20 52 C -32 60 -38 70 -40 80 M 20 50 C 40 46 56 30 63 4",
        "swim": "M -20 54 C -34 58 -44 64 -52 70 M 20 54 C 34 58 44 64 52 70",
        "sit": "M -20 52 C -32 60 -38 70 -40 80 M 20 52 C 32 60 38 70 40 80",
    }[pose]
    hands = {
        "cheer": ((-64, 0), (64, 0)), "wave": ((-40, 83), (64, 0)),
        "swim": ((-55, 71), (55, 71)), "sit": ((-40, 83), (40, 83)),
    }[pose]
    parts.append(limb(arms, base(fur), 12, 3.5))
    for hx, hy in hands:
        parts.append(f'<circle cx="{hx}" cy="{hy}" r="8.5" fill="{hand_col}" {_outline(3.5)}/>')
    # torso and tummy
    if kind == "tortoise":
        parts.append(f'<ellipse cx="0" cy="66" rx="26" ry="30" fill="{sc.grad("lime")}" {_outline(4.5)}/>'
                     f'<ellipse cx="0" cy="70" rx="17" ry="22" fill="{base("sand")}" {_outline(3)}/>'
                     f'<path d="M -16 62 H 16 M -17 74 H 17 M -13 85 H 13" stroke="{deep("sand")}" stroke-width="3" stroke-linecap="round"/>')
    else:
        parts.append(f'<ellipse cx="0" cy="66" rx="26" ry="30" fill="{g}" {_outline(4.5)}/>'
                     f'<ellipse cx="0" cy="72" rx="16" ry="19" fill="{base("cream")}"/>')
    parts.append(ring_front)
    parts.append(f'<use href="#{head}"/>')
    return sc.define(ident, f'<g id="{ident}">' + "".join(p for p in parts if p) + "</g>")


def shadow(sc, x, y, rx, ry=None, op=0.25):
    """A soft ink shadow on the ground under a figure."""
    sc.add(f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry or rx * 0.18)}" fill="{INK}" '
           f'opacity="{op}" filter="{sc.blur(5)}"/>')


def write_sources(sources, folder, shown, name, check):
    """The command line of a picture writer: writes each {relative path: SVG text} of sources
    under folder when its text changed (with check, only lists the files that are out of date).
    shown is how paths are printed ("art/pictures/"). Answers the exit status: 1 when checking
    found stale files, else 0."""
    import os
    stale = 0
    for rel, text in sources.items():
        path = os.path.join(folder, rel)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if same:
            continue
        stale += 1
        if check:
            print(f"out of date: {shown}{rel}")
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {shown}{rel}")
    print(f"{name}: {len(sources)} pictures, {stale} {'out of date' if check else 'written'}")
    return 1 if check and stale else 0
