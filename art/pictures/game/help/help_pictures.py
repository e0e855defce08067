#!/usr/bin/env python3
"""Writes the help pictures of the mini-games' help dialog (hlep.json) as SVG sources here.

  art/pictures/game/help/help_pictures.py          (re)write every picture whose text changed
  art/pictures/game/help/help_pictures.py --check  only report the ones that are out of date

courseNNN.svg (600 x 400) shows, without words, what the child does in game NNN: the game's
setting, the thing to tap, flick or drag, the pointing hand and arrows. npcNNN.svg (270 x 380) is
the park's attendant (the pink octopus in a sea-blue cap and a bow tie who greets the visitors at
the gate) pointing at the course picture and holding that game's power-up. The pictures share the
creatures, pets and props of tools/assetlib/svgparts.py, so they are composed here; the written
SVGs are ordinary sources that the pictures step rasterises. After changing this script or
svgparts.py run it, then `tools/make-assets pictures`.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from assetlib import scenes as S  # noqa: E402
from assetlib import svgparts as P  # noqa: E402

NOTE = "Written by art/pictures/game/help/help_pictures.py from the parts in svgparts.py: edit those, not this file."
CW, CH = 600, 400      # a course picture
NW, NH = 270, 380      # an attendant picture
INK, WHITE = P.INK, P.WHITE
n = P.n


# --- the frame every course picture shares ------------------------------------------------------

def course(title, draw):
    """A course picture: draw(sc) paints the scene; it is clipped to a rounded window with a white
    rim and an ink outline."""
    sc = P.Scene(CW, CH, title)
    sc.define("window", f'<clipPath id="window"><rect x="6" y="6" width="{CW - 12}" height="{CH - 12}" rx="34"/></clipPath>')
    sc.add('<g clip-path="url(#window)">')
    draw(sc)
    sc.add("</g>")
    sc.comment("the window's rim")
    sc.add(f'<rect x="9" y="9" width="{CW - 18}" height="{CH - 18}" rx="31" fill="none" stroke="{WHITE}" '
           f'stroke-width="6" opacity="0.8"/>')
    sc.add(f'<rect x="5" y="5" width="{CW - 10}" height="{CH - 10}" rx="35" fill="none" stroke="{INK}" stroke-width="6"/>')
    return sc.svg(NOTE)


def sea(sc, sand_y=330, seed=0, rays=(60, 250, 440)):
    """Water, sunbeams, a far reef and the sand: the back of an underwater course picture."""
    P.water(sc)
    P.light_rays(sc, rays, 0.12)
    P.far_reef(sc, sand_y - 50, seed=seed)
    P.sea_bed(sc, sand_y, 10, pebbles=False)


def hand(sc, x, y, s=0.6, rot=-20):
    """The pointing hand, its fingertip at (x, y)."""
    sc.use(P.pointing_hand(sc), x, y, s, rot=rot)


def round_button(sc, x, y, r, hue, symbol):
    """A small round game button drawn into a course picture (the slide's arrows)."""
    sc.add(f'<g transform="translate({n(x)} {n(y)})">'
           f'<circle cy="4" r="{r + 2}" fill="{INK}" opacity="0.3"/>'
           f'<circle r="{r}" fill="{sc.grad(hue)}" stroke="{INK}" stroke-width="4"/>'
           f'<ellipse cx="-4" cy="{n(-r * 0.5)}" rx="{n(r * 0.6)}" ry="{n(r * 0.28)}" fill="{WHITE}" opacity="0.5"/>'
           f'<path d="{symbol}" fill="{WHITE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round" '
           f'paint-order="stroke"/></g>')


def swim_ring(sc, hue="coral"):
    """A striped ring lying flat, seen at an angle, centred on (0, 0), about 130 wide: the back
    half is drawn by ring_back, the front half by ring_front, so something can sit inside."""
    back = sc.define(f"ring-back-{hue}", (
        f'<g id="ring-back-{hue}"><path d="M -58 0 A 58 20 0 0 1 58 0" fill="none" stroke="{INK}" stroke-width="30"/>'
        f'<path d="M -58 0 A 58 20 0 0 1 58 0" fill="none" stroke="{P.deep(hue)}" stroke-width="22"/></g>'))
    front = sc.define(f"ring-front-{hue}", (
        f'<g id="ring-front-{hue}"><path d="M -58 0 A 58 20 0 0 0 58 0" fill="none" stroke="{INK}" stroke-width="30"/>'
        f'<path d="M -58 0 A 58 20 0 0 0 58 0" fill="none" stroke="{P.base(hue)}" stroke-width="22"/>'
        f'<path d="M -58 0 A 58 20 0 0 0 58 0" fill="none" stroke="{WHITE}" stroke-width="22" '
        f'stroke-dasharray="14 22" stroke-dashoffset="4"/>'
        f'<path d="M -44 8 A 50 14 0 0 0 0 16" fill="none" stroke="{WHITE}" stroke-width="4" opacity="0.7" '
        f'stroke-linecap="round"/></g>'))
    return back, front


def bubble_with(sc, x, y, r, what):
    """A big bubble carrying a coin or a clock (the bonus bubbles of the games)."""
    if what == "coin":
        sc.use(P.coin(sc), x, y, r / 34)
    else:
        sc.use(clock(sc), x, y, r / 40)
    sc.add(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{P.light("sea")}" fill-opacity="0.2" '
           f'stroke="{WHITE}" stroke-width="4"/>'
           f'<path d="M {n(x - r * 0.7)} {n(y - r * 0.15)} A {n(r * 0.75)} {n(r * 0.75)} 0 0 1 {n(x - r * 0.2)} '
           f'{n(y - r * 0.7)}" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')


def clock(sc):
    """The friendly alarm clock of the game's clock.png, radius about 24."""
    return sc.define("clock", (
        '<g id="clock">'
        f'<path d="M -13 15 L -17 22 M 13 15 L 17 22" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M -26 -12 A 10 10 0 0 1 -10 -24 Z M 26 -12 A 10 10 0 0 0 10 -24 Z" fill="{P.base("sun")}" '
        f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<circle r="20" fill="{sc.grad("coral")}" stroke="{INK}" stroke-width="3.5"/>'
        f'<circle r="14.5" fill="{WHITE}" stroke="{INK}" stroke-width="2.5"/>'
        f'<path d="M 0 0 L -5 -6 M 0 0 L 6 -7" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
        f'<path d="M -4 6 Q 0 9 4 6" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
        '</g>'))


def beach_ball(sc):
    """A striped ball, radius 30."""
    return sc.define("ball", (
        '<g id="ball">'
        f'<circle r="30" fill="{WHITE}" stroke="{INK}" stroke-width="4.5"/>'
        f'<path d="M 0 -30 C -22 -14 -22 14 0 30 C -8 14 -8 -14 0 -30 Z" fill="{P.base("coral")}"/>'
        f'<path d="M 0 -30 C 22 -14 22 14 0 30 C 8 14 8 -14 0 -30 Z" fill="{P.base("sea")}"/>'
        f'<path d="M -30 0 C -16 -10 -8 -10 0 -30 M 30 0 C 16 10 8 10 0 30" fill="none" stroke="{P.base("sun")}" '
        f'stroke-width="7"/>'
        f'<circle r="30" fill="none" stroke="{INK}" stroke-width="4.5"/>'
        + P.shine(-12, -14, 10, 5) + '</g>'))


def water_ball(sc):
    """The water fight's ball: a clear blue sphere of water, radius 22."""
    return sc.define("waterball", (
        '<g id="waterball">'
        f'<circle r="22" fill="{sc.grad("sea")}" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M -12 -8 A 13 13 0 0 1 -2 -15" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>'
        f'<circle cx="8" cy="8" r="3" fill="{WHITE}" opacity="0.7"/></g>'))


def dotted(sc, d, width=5, colour=WHITE, op=0.9):
    sc.add(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
           f'stroke-dasharray="0.1 {width * 2.6:.1f}" opacity="{op}"/>')


# --- the eight courses --------------------------------------------------------------------------

def course_clams(sc):
    """Clam game: the fish hides in a clam, the clams swap places, tap the clam with the fish."""
    sea(sc, 300, seed=3)
    sc.comment("three clams on the sand: the left one open with the clownfish in it")
    for x in (130, 300, 470):
        P.shadow(sc, x, 318, 70, 10)
    sc.add('<g transform="translate(130 312) scale(0.92)">')
    sc.use(P.clam(sc, "pink", True, pearl=False))
    sc.use(P.fish(sc, "coral"), 4, -70, 0.95)
    sc.add("</g>")
    sc.use(P.clam(sc, "pink", False), 300, 312, 0.92)
    sc.use(P.clam(sc, "pink", False), 470, 312, 0.92)
    sc.comment("the swap: the fish's clam travels to the right")
    P.arrow(sc, "M 160 150 C 230 70 370 70 438 150", (442, 156), 62, hue="coral", width=16)
    sc.use(P.sparkle(sc, "sun"), 300, 60, 0.7)
    sc.comment("tap the clam the fish went to")
    P.tap_rings(sc, 470, 250, 34)
    hand(sc, 486, 262, 0.62, -18)
    P.bubbles(sc, [(60, 80, 12), (80, 46, 8), (560, 70, 10)])


def course_slide(sc):
    """Slide game: steer left and right with the arrows, dodge the monsters, catch coins and clocks."""
    sc.define("slide-water", (
        '<linearGradient id="slide-water" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.light("sea")}"/><stop offset="1" stop-color="{P.base("sea")}"/>'
        '</linearGradient>'))
    P.water(sc, P.light("teal"), P.base("teal"), P.deep("teal"))
    P.light_rays(sc, (40, 300, 480), 0.12)
    sc.comment("the slide, seen from behind, its far end near the top: three lanes")
    sc.add(f'<path d="M 240 10 H 360 L 560 400 H 40 Z" fill="{P.base("sand")}" stroke="{INK}" stroke-width="5" '
           f'stroke-linejoin="round"/>')
    sc.add(f'<path d="M 252 10 H 348 L 528 400 H 72 Z" fill="url(#slide-water)"/>')
    sc.add(f'<path d="M 284 12 L 220 400 M 316 12 L 380 400" fill="none" stroke="{WHITE}" stroke-width="4" '
           f'stroke-dasharray="14 14" opacity="0.8"/>')
    sc.comment("a crab comes up the middle lane; a coin bubble up the left one")
    sc.use(P.crab(sc), 302, 120, 0.42)
    bubble_with(sc, 226, 170, 26, "coin")
    sc.comment("the pet rides in its ring and moves to the left lane")
    back, front = swim_ring(sc, "coral")
    sc.use(back, 300, 330, 0.9)
    sc.use(P.pet(sc, "monkey", "cheer"), 300, 268, 0.72)
    sc.use(front, 300, 330, 0.9)
    P.arrow(sc, "M 248 312 C 206 298 188 266 186 232", (186, 228), -93, hue="sun", width=13)
    sc.comment("the two arrow buttons; the hand taps the left one")
    round_button(sc, 76, 318, 38, "sea", "M 10 -16 L -14 0 L 10 16 Z")
    round_button(sc, 524, 318, 38, "sea", "M -10 -16 L 14 0 L -10 16 Z")
    P.tap_rings(sc, 76, 318, 42)
    hand(sc, 92, 326, 0.52, -30)


def course_bubbles(sc):
    """Bubble shooting: tap the bubbles the octopuses blow; bubbles with coins and clocks are best."""
    sea(sc, 340, seed=5)
    sc.comment("two octopuses blowing bubbles from the sides")
    sc.use(P.octopus(sc, "pink"), 70, 300, 0.55)
    sc.use(P.octopus(sc, "coral"), 530, 300, 0.55, flip=True)
    sc.comment("rising bubbles, a coin bubble and a clock bubble")
    P.bubbles(sc, [(130, 230, 20), (330, 140, 18), (460, 200, 22), (420, 270, 14), (300, 50, 14), (110, 80, 12),
                   (520, 60, 10)])
    bubble_with(sc, 200, 150, 36, "coin")
    bubble_with(sc, 400, 90, 30, "clock")
    sc.comment("the bubble gun at the bottom shoots at the tapped bubble")
    dotted(sc, "M 280 300 L 214 190", 7, P.light("sun"))
    sc.add(f'<g transform="translate(300 372) rotate(-31)">'
           f'<rect x="-22" y="-86" width="44" height="86" rx="18" fill="{sc.grad("sea")}" stroke="{INK}" stroke-width="5"/>'
           f'<rect x="-28" y="-96" width="56" height="24" rx="12" fill="{sc.grad("sun")}" stroke="{INK}" stroke-width="5"/>'
           f'<path d="M -10 -70 V -14" stroke="{WHITE}" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
           f'</g>'
           f'<path d="M 240 400 C 240 340 360 340 360 400 Z" fill="{sc.grad("lime")}" stroke="{INK}" stroke-width="5"/>'
           + P.shine(272, 360, 16, 6, -15))
    P.tap_rings(sc, 200, 150, 42)
    hand(sc, 214, 164, 0.56, -38)


def course_polo(sc):
    """Water polo: flick the ball up into the goal through a gap between the floating planks."""
    P.water(sc)
    P.light_rays(sc, (80, 300, 480), 0.1)
    sc.comment("the goal: two posts, a bar and the net")
    sc.add(f'<rect x="130" y="40" width="340" height="116" fill="{WHITE}" fill-opacity="0.25"/>')
    sc.add(f'<path d="M 164 40 V 156 M 198 40 V 156 M 232 40 V 156 M 266 40 V 156 M 300 40 V 156 M 334 40 V 156 '
           f'M 368 40 V 156 M 402 40 V 156 M 436 40 V 156 M 130 70 H 470 M 130 100 H 470 M 130 130 H 470" '
           f'stroke="{WHITE}" stroke-width="3" opacity="0.7"/>')
    sc.add(P.limb("M 130 160 V 40 H 470 V 160", WHITE, 14, 4))
    sc.comment("the water line, and the row of floating planks on it; one has dived, leaving a gap")
    sc.add(f'<path d="M 0 178 Q 75 168 150 178 T 300 178 T 450 178 T 600 178" fill="none" stroke="{P.light("sea")}" '
           f'stroke-width="5" stroke-linecap="round" opacity="0.8"/>')
    for x in (130, 232, 436):
        sc.add(f'<rect x="{x}" y="160" width="90" height="34" rx="14" fill="{sc.grad("sand")}" stroke="{INK}" '
               f'stroke-width="4.5"/><path d="M {x + 14} 170 H {x + 76}" stroke="{WHITE}" stroke-width="4" '
               f'stroke-linecap="round" opacity="0.7"/>')
    sc.add(f'<ellipse cx="379" cy="186" rx="42" ry="9" fill="none" stroke="{WHITE}" stroke-width="4" opacity="0.8"/>')
    sc.use(P.sparkle(sc, "sun"), 379, 110, 0.8)
    sc.use(P.sparkle(sc, "pink"), 330, 80, 0.5)
    sc.comment("flick the ball up: the finger's swipe, the ball and the way it flies")
    P.arrow(sc, "M 296 270 C 316 236 346 210 368 194", (371, 191), -40, hue="lime", width=15)
    sc.use(beach_ball(sc), 280, 300, 1.1)
    dotted(sc, "M 350 390 L 352 330", 7)
    hand(sc, 352, 318, 0.5, 0)
    P.bubbles(sc, [(70, 240, 14), (90, 300, 9), (520, 260, 12)])


def course_water_fight(sc):
    """Water fight: swipe up to throw water balls at the lobsters popping out of the holes."""
    sea(sc, 220, seed=7, rays=(60, 300))
    sc.comment("five holes in a row across the pool")
    for x in (70, 185, 300, 415, 530):
        sc.use(S.octopus_hole(sc), x, 220, 0.5)
    sc.comment("a crab pops out of the middle hole")
    sc.define("above-hole-w", '<clipPath id="above-hole-w"><path d="M 230 0 H 370 V 220 C 370 236 230 236 230 220 Z"/></clipPath>')
    sc.add('<g clip-path="url(#above-hole-w)">')
    sc.use(P.crab(sc), 300, 176, 0.6)
    sc.add("</g>")
    sc.use("hole-front", 300, 220, 0.5)
    sc.comment("a time bubble over another hole")
    bubble_with(sc, 530, 172, 26, "clock")
    sc.comment("the water ball flying at the crab")
    P.arrow(sc, "M 262 330 C 270 290 282 250 292 214", (293, 210), -80, hue="sun", width=14)
    sc.use(water_ball(sc), 272, 276, 0.9)
    sc.comment("the pet holds the next water ball; swipe up to throw")
    P.shadow(sc, 140, 396, 60, 8)
    sc.use(P.pet(sc, "dog", "cheer"), 140, 300, 0.8)
    sc.use(water_ball(sc), 89, 296, 1.1)
    dotted(sc, "M 400 392 L 404 330", 7)
    hand(sc, 404, 320, 0.5, 0)


def course_pedals(sc):
    """Floating pedals: tap the pedal ahead to hop onto it; mind the gaps and the cracked pedals."""
    sc.define("river", (
        '<linearGradient id="river" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.light("teal")}"/><stop offset="1" stop-color="{P.base("sea")}"/>'
        '</linearGradient>'))
    sc.add(f'<rect width="{CW}" height="{CH}" fill="url(#river)"/>')
    sc.add(f'<g fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.5">'
           f'<path d="M 40 60 q 20 -8 40 0 M 520 140 q 20 -8 40 0 M 40 270 q 20 -8 40 0 M 500 330 q 20 -8 40 0"/></g>')
    pedal = sc.define("pedal", (
        '<g id="pedal">'
        f'<ellipse cy="8" rx="62" ry="24" fill="{INK}" opacity="0.25"/>'
        f'<ellipse rx="60" ry="24" fill="{sc.grad("lime")}" stroke="{INK}" stroke-width="5"/>'
        f'<ellipse cy="-4" rx="42" ry="13" fill="{P.light("lime")}" opacity="0.6"/></g>'))
    cracked = sc.define("pedal-cracked", (
        '<g id="pedal-cracked">'
        f'<use href="#pedal"/>'
        f'<path d="M -20 -16 L -6 -2 L -14 8 L 2 18 M 18 -18 L 10 -4 L 22 6" fill="none" stroke="{INK}" '
        f'stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/></g>'))
    sc.comment("three rows of pedals in three columns; one place is empty, one pedal cracked")
    for x, y, kind in ((150, 80, "p"), (300, 80, "c"), (450, 80, "p"),
                       (150, 196, "p"), (300, 196, "gap"), (450, 196, "p"),
                       (300, 330, "p")):
        if kind == "gap":
            sc.add(f'<ellipse cx="{x}" cy="{y}" rx="44" ry="14" fill="none" stroke="{WHITE}" stroke-width="4" opacity="0.7"/>')
            continue
        sc.use(cracked if kind == "c" else pedal, x, y, 0.9)
    sc.comment("a coin bubble on the right pedal")
    bubble_with(sc, 450, 168, 24, "coin")
    sc.comment("tap the pedal up to the left: the pet hops onto it")
    P.tap_rings(sc, 150, 196, 30)
    sc.use(P.pet(sc, "cat", "cheer"), 300, 262, 0.6)
    P.arrow(sc, "M 266 236 C 240 150 190 130 160 160", (157, 164), 128, hue="sun", width=13)
    hand(sc, 140, 214, 0.5, 24)


def course_whack(sc):
    """Whack the octopus: tap the octopuses as they pop up to bop them with the hammer."""
    sea(sc, 170, seed=9, rays=(80, 340))
    sc.comment("two rows of holes in the sand")
    for x, y in ((120, 230), (300, 230), (480, 230), (120, 340), (300, 340), (480, 340)):
        sc.use(S.octopus_hole(sc), x, y, 0.62)
    sc.comment("an octopus pops out of the middle hole, another peeks from the front row")
    sc.define("above-hole-k", '<clipPath id="above-hole-k"><path d="M 230 0 H 370 V 230 C 370 248 230 248 230 230 Z"/></clipPath>')
    sc.add('<g clip-path="url(#above-hole-k)">')
    sc.use(P.octopus(sc, "pink"), 300, 200, 0.72)
    sc.add("</g>")
    sc.use("hole-front", 300, 230, 0.62)
    sc.define("above-hole-k2", '<clipPath id="above-hole-k2"><path d="M 50 0 H 190 V 340 C 190 358 50 358 50 340 Z"/></clipPath>')
    sc.add('<g clip-path="url(#above-hole-k2)">')
    sc.use(P.octopus(sc, "coral"), 120, 338, 0.45)
    sc.add("</g>")
    sc.use("hole-front", 120, 340, 0.62)
    sc.comment("a coin bubble over the right hole")
    bubble_with(sc, 480, 196, 26, "coin")
    sc.comment("the toy hammer swings down onto the octopus: bonk!")
    sc.add(f'<path d="M 120 60 C 150 40 200 40 236 64" fill="none" stroke="{WHITE}" stroke-width="6" '
           f'stroke-linecap="round" stroke-dasharray="2 14" opacity="0.9"/>')
    sc.add('<g transform="translate(150 150) rotate(62) scale(0.5)">')
    sc.use(P.toy_hammer(sc))
    sc.add("</g>")
    sc.add(f'<path d="{P.star_path(262, 100, 22, 10, 8)}" fill="{P.light("sun")}" stroke="{INK}" stroke-width="3" '
           f'stroke-linejoin="round"/>')
    sc.comment("tap the octopus")
    P.tap_rings(sc, 322, 142, 28)
    hand(sc, 332, 144, 0.48, -66)


def course_boats(sc):
    """Bumper boats: pull back from your boat and let go to shoot it into the crab boats."""
    sc.comment("the walled pool")
    P.water(sc, P.light("sea"), P.base("sea"), P.deep("sea"))
    sc.add(f'<rect x="-10" y="-10" width="{CW + 20}" height="{CH + 20}" fill="none" stroke="{P.base("sand")}" stroke-width="60"/>')
    sc.add(f'<rect x="20" y="20" width="{CW - 40}" height="{CH - 40}" rx="26" fill="none" stroke="{INK}" stroke-width="5"/>')
    sc.add(f'<g fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.45">'
           f'<path d="M 90 90 q 20 -8 40 0 M 300 60 q 20 -8 40 0 M 480 320 q 20 -8 40 0 M 330 300 q 20 -8 40 0"/></g>')
    back, front = swim_ring(sc, "teal")
    cback, cfront = swim_ring(sc, "coral")
    sc.comment("a crab boat and a coin boat sailing in")
    sc.use(cback, 460, 122, 0.85)
    sc.use(P.crab(sc), 460, 112, 0.4)
    sc.use(cfront, 460, 122, 0.85)
    sc.use(back, 505, 262, 0.6)
    sc.use(P.coin(sc), 505, 246, 0.9)
    sc.use(front, 505, 262, 0.6)
    sc.comment("the player's boat: the tortoise in its ring; pull back from it and let go")
    sc.use(back, 240, 236, 0.9)
    sc.use(P.pet(sc, "tortoise", "cheer"), 240, 184, 0.52)
    sc.use(front, 240, 236, 0.9)
    dotted(sc, "M 226 250 L 160 318", 7, WHITE)
    hand(sc, 150, 326, 0.5, 40)
    P.arrow(sc, "M 290 200 C 330 170 370 150 400 138", (404, 136), -22, hue="sun", width=15)
    sc.use(P.sparkle(sc, "sun"), 430, 62, 0.7)


COURSES = [course_clams, course_slide, course_bubbles, course_polo, course_water_fight, course_pedals,
           course_whack, course_boats]


# --- the attendant ------------------------------------------------------------------------------

def attendant(sc, x, y, s=1.0):
    """The park's attendant: its waist at (x, y); head, cap and bow tie above, tentacles below.
    The arms are drawn by the caller (they hold the game's props)."""
    pink = sc.grad("pink")
    sc.comment("the attendant's tentacles on the ground")
    legs = ("M -40 -6 C -66 8 -84 24 -74 40 C -68 48 -58 44 -60 36 M -16 0 C -22 22 -34 38 -26 50 C -20 56 -12 52 "
            "-14 46 M 16 0 C 22 22 34 38 26 50 C 20 56 12 52 14 46 M 40 -6 C 66 8 84 24 74 40 C 68 48 58 44 60 36")
    sc.add(f'<g transform="translate({n(x)} {n(y)}) scale({n(s)})">'
           f'<ellipse cx="4" cy="54" rx="80" ry="9" fill="{INK}" opacity="0.25" filter="{sc.blur(4)}"/>'
           f'<path d="{legs}" fill="none" stroke="{INK}" stroke-width="29" stroke-linecap="round" stroke-linejoin="round"/>'
           f'<path d="{legs}" fill="none" stroke="{P.base("pink")}" stroke-width="20" stroke-linecap="round" '
           f'stroke-linejoin="round"/>'
           f'<g fill="{P.light("pink")}"><circle cx="-62" cy="14" r="3.5"/><circle cx="-76" cy="32" r="3.5"/>'
           f'<circle cx="-24" cy="28" r="3.5"/><circle cx="24" cy="28" r="3.5"/><circle cx="62" cy="14" r="3.5"/>'
           f'<circle cx="76" cy="32" r="3.5"/></g>')
    sc.comment("the head with its face")
    sc.add(f'<path d="M -58 -4 C -74 -60 -50 -128 0 -128 C 50 -128 74 -60 58 -4 C 30 8 -30 8 -58 -4 Z" fill="{pink}" '
           f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
           + P.shine(-28, -98, 20, 10) +
           f'<g fill="{P.deep("pink")}" opacity="0.55"><circle cx="32" cy="-104" r="6"/><circle cx="46" cy="-86" r="4"/>'
           f'<circle cx="-44" cy="-78" r="4"/></g>'
           f'<g transform="translate(0 -60)">{P.eyes(22, 0, 14)}</g>'
           + P.cheeks(42, -38, 9, 6) + P.smile(-34, 13, 8, 3.5))
    sc.comment("the cap and the bow tie")
    sc.add(f'<g transform="translate(2 -120)">'
           f'<path d="M -34 -6 L -30 -34 Q -29 -40 -22 -41 H 22 Q 29 -40 30 -34 L 34 -6 Z" fill="{sc.grad("sea")}" '
           f'stroke="{INK}" stroke-linejoin="round" stroke-width="4.5"/>'
           f'<rect x="-35" y="-16" width="70" height="11" rx="5" fill="{WHITE}" stroke="{INK}" stroke-width="3.5"/>'
           f'<path d="M -38 -4 Q 0 -12 44 -2 Q 46 6 36 6 Q 0 2 -36 6 Q -44 4 -38 -4 Z" fill="{P.deep("sea")}" '
           f'stroke="{INK}" stroke-linejoin="round" stroke-width="4"/>'
           f'<path d="{P.star_path(0, -27, 8.5, 4)}" fill="{sc.grad("sun")}" stroke="{INK}" stroke-width="2.5" '
           f'stroke-linejoin="round"/>' + P.shine(-18, -32, 7, 3.5, -20) + '</g>'
           f'<g transform="translate(0 6)">'
           f'<path d="M 0 0 C -10 -14 -24 -12 -24 0 C -24 12 -10 14 0 0 Z M 0 0 C 10 -14 24 -12 24 0 C 24 12 10 14 0 0 Z" '
           f'fill="{sc.grad("sun")}" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
           f'<circle r="6.5" fill="{P.deep("sun")}" stroke="{INK}" stroke-width="3.5"/></g>'
           '</g>')


def tentacle(sc, d, x, y, s):
    """An arm of the attendant along path data d (in its own space, the shoulder at (0, 0))."""
    sc.add(f'<g transform="translate({n(x)} {n(y)}) scale({n(s)})">'
           f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="27" stroke-linecap="round" stroke-linejoin="round"/>'
           f'<path d="{d}" fill="none" stroke="{P.base("pink")}" stroke-width="18" stroke-linecap="round" '
           f'stroke-linejoin="round"/></g>')


# The pointing arm: from the right shoulder up and out to the right, the tip curled up.
POINT = "M 0 0 C 20 -4 36 -16 46 -38 C 50 -48 58 -50 62 -44"
# The holding arm: from the left shoulder out to the left and up, where it holds the prop.
HOLD = "M 0 0 C -22 -4 -38 -18 -44 -40"


def prop_magnifier(sc):
    """The clam game's magic glass."""
    sc.add(f'<path d="M 12 14 L 32 38" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
           f'<path d="M 12 14 L 32 38" stroke="{P.base("coral")}" stroke-width="8" stroke-linecap="round"/>'
           f'<circle r="22" fill="{P.light("sea")}" fill-opacity="0.6" stroke="{INK}" stroke-width="11"/>'
           f'<circle r="22" fill="none" stroke="{P.base("coral")}" stroke-width="5"/>'
           f'<path d="M -12 -4 A 13 13 0 0 1 -3 -13" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round"/>')


def prop_shield(sc):
    """The slide's bubble shield."""
    sc.add(f'<path d="M 0 -30 C 12 -22 22 -22 30 -24 C 32 4 20 22 0 32 C -20 22 -32 4 -30 -24 C -22 -22 -12 -22 0 -30 Z" '
           f'fill="{sc.grad("sea")}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<path d="{P.star_path(0, 0, 13, 6)}" fill="{sc.grad("sun")}" stroke="{INK}" stroke-width="3" '
           f'stroke-linejoin="round"/>' + P.shine(-12, -14, 8, 4))


def prop_wand(sc):
    """The bubble game's magic wand with bubbles."""
    sc.add(f'<path d="M 0 0 L 20 34" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
           f'<path d="M 0 0 L 20 34" stroke="{P.base("sun")}" stroke-width="6" stroke-linecap="round"/>'
           f'<circle cx="-4" cy="-8" r="16" fill="none" stroke="{INK}" stroke-width="11"/>'
           f'<circle cx="-4" cy="-8" r="16" fill="{WHITE}" fill-opacity="0.25" stroke="{P.base("pink")}" stroke-width="5"/>')
    P.bubbles(sc, [(-28, -44, 10), (-6, -62, 7), (-34, -74, 5)])


def prop_ball(sc):
    sc.use(beach_ball(sc), 0, -6, 0.9)


def prop_water(sc):
    sc.use(water_ball(sc), 0, -6, 1.25)


def prop_ring(sc):
    """The pedal game's life ring."""
    sc.add(f'<circle r="26" fill="none" stroke="{INK}" stroke-width="24"/>'
           f'<circle r="26" fill="none" stroke="{P.base("coral")}" stroke-width="15"/>'
           f'<circle r="26" fill="none" stroke="{WHITE}" stroke-width="15" stroke-dasharray="13.6 27.2"/>'
           f'<path d="M -18 -16 A 24 24 0 0 1 -4 -25" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" '
           f'opacity="0.8"/>')


def prop_hammer(sc):
    sc.add('<g transform="translate(16 30) rotate(-20) scale(0.42)">')
    sc.use(P.toy_hammer(sc))
    sc.add("</g>")


def prop_wheel(sc):
    """The bumper boats' steering wheel."""
    spokes = "".join(f'M 0 0 L {n(30 * math.cos(math.radians(a)))} {n(30 * math.sin(math.radians(a)))} ' for a in range(0, 360, 60))
    knobs = "".join(f'<circle cx="{n(34 * math.cos(math.radians(a)))}" cy="{n(34 * math.sin(math.radians(a)))}" r="5.5"/>'
                    for a in range(0, 360, 60))
    sc.add(f'<path d="{spokes}" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
           f'<path d="{spokes}" stroke="{P.deep("sand")}" stroke-width="4" stroke-linecap="round"/>'
           f'<g fill="{P.base("sand")}" stroke="{INK}" stroke-width="3">{knobs}</g>'
           f'<circle r="25" fill="none" stroke="{INK}" stroke-width="13"/>'
           f'<circle r="25" fill="none" stroke="{P.base("sand")}" stroke-width="6"/>'
           f'<circle r="8" fill="{sc.grad("coral")}" stroke="{INK}" stroke-width="3.5"/>')


PROPS = [prop_magnifier, prop_shield, prop_wand, prop_ball, prop_water, prop_ring, prop_hammer, prop_wheel]


def npc(i):
    prop = PROPS[i]
    sc = P.Scene(NW, NH, f"The park's attendant explains game {i + 1}: it points at the picture beside it "
                         f"and holds the game's power-up ({prop.__doc__.strip().rstrip('.') if prop.__doc__ else prop.__name__[5:]}).")
    sc.comment("a soft bubble of light behind")
    sc.add(f'<circle cx="135" cy="206" r="126" fill="{WHITE}" opacity="0.3"/>')
    P.bubbles(sc, [(36, 70, 11), (230, 52, 13), (250, 90, 7)])
    x, y, s = 132, 288, 1.1
    sc.comment("the arm holding the prop, behind the head")
    tentacle(sc, HOLD, x - 48 * s, y - 14 * s, s)
    attendant(sc, x, y, s)
    sc.comment("the arm pointing at the picture beside it")
    tentacle(sc, POINT, x + 48 * s, y - 14 * s, s)
    sc.comment("the prop")
    sc.add(f'<g transform="translate({n(x - 48 * s - 44 * s)} {n(y - 14 * s - 40 * s - 8)})">')
    prop(sc)
    sc.add("</g>")
    sc.use(P.sparkle(sc, "sun"), 244, 150, 0.6)
    return sc.svg(NOTE)


def all_sources():
    """{file name in this folder: SVG text} for every picture this script writes."""
    out = {}
    for i, fn in enumerate(COURSES, 1):
        out[f"course{i:03d}.svg"] = course(fn.__doc__.strip(), fn)
    for i in range(len(PROPS)):
        out[f"npc{i + 1:03d}.svg"] = npc(i)
    return out


def main(argv):
    return P.write_sources(all_sources(), HERE, "art/pictures/game/help/", "help pictures", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
