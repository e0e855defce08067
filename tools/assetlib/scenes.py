#!/usr/bin/env python3
"""Writes the full-screen scenes and the app icon as SVG sources under art/pictures/.

  tools/assetlib/scenes.py          (re)write every scene SVG whose text changed
  tools/assetlib/scenes.py --check  only report the ones that are out of date

The thirteen loading curtains, the three first-time help pictures and the app icon share their
creatures, pets and props, so they are composed here from the parts in svgparts.py instead of
being copied by hand sixteen times. The SVGs are committed like every other source and the
pictures step rasterises them; it also refuses to run while one of them is out of date with this
script. Every scene keeps what matters inside the middle 1024 columns (x 170-1193), which is all
a 4:3 screen shows; the outer strips are scenery for 16:9 screens.
"""
import math
import os
import sys

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from assetlib import svgparts as P  # noqa: E402

NOTE = "Written by tools/assetlib/scenes.py from the parts in svgparts.py: edit those, not this file."


def setting(sc, sand_y=650, seed=0, rays=(260, 540, 820, 1100)):
    """Water, sunbeams, a distant reef and the sand: the back of every underwater scene."""
    P.water(sc)
    P.light_rays(sc, rays)
    P.far_reef(sc, sand_y - 90, seed=seed)
    P.far_reef(sc, sand_y - 40, colour=P.deep("teal"), op=0.3, seed=seed + 3)
    P.sea_bed(sc, sand_y)


def edge_plants(sc, sand_y, left=("teal", "coral"), right=("coral", "lime")):
    """Seaweed and coral in the outer strips, framing the picture on wide screens."""
    sc.comment("plants at the edges")
    sc.use(P.seaweed(sc, left[0]), 60, sand_y + 20, 1.3)
    sc.use(P.coral_tree(sc, left[1]), 140, sand_y + 30, 1.0)
    sc.use(P.coral_tree(sc, right[0]), 1230, sand_y + 30, 1.1, flip=True)
    sc.use(P.seaweed(sc, right[1]), 1310, sand_y + 25, 1.2, flip=True)


# --- the thirteen loading curtains ---------------------------------------------------------------

def curtain_bubbles(sc):
    """Loading curtain 1: the monkey floats inside a giant bubble among rising bubbles."""
    setting(sc, 650, seed=1)
    edge_plants(sc, 650)
    P.bubble_column(sc, 300, 640, 80, seed=2, size=1.4)
    P.bubble_column(sc, 1040, 640, 60, seed=5, size=1.5)
    sc.use(P.fish(sc, "coral"), 380, 470, 1.0)
    sc.use(P.fish(sc, "sun"), 960, 520, 0.9, flip=True)
    sc.comment("the monkey in its bubble")
    sc.use(P.pet(sc, "monkey", "cheer"), 681, 300, 1.75)
    P.big_bubble(sc, 681, 350, 210)
    P.bubbles(sc, [(420, 190, 46), (950, 160, 56), (470, 560, 30), (900, 580, 38), (230, 330, 28),
                   (1130, 330, 32), (430, 80, 20), (1000, 60, 24), (681, 640, 18), (560, 610, 12)])
    sc.use(P.coral_mound(sc, "pink"), 760, 690, 0.7)
    sc.use(P.shell(sc, "pink"), 480, 700)
    sc.use(P.starfish(sc, "coral"), 900, 700, 0.8, rot=12)


def curtain_fish_school(sc):
    """Loading curtain 2: the dog paddles in its swim ring while a school of fish goes by."""
    setting(sc, 660, seed=4)
    edge_plants(sc, 660, left=("lime", "pink"), right=("sun", "teal"))
    sc.comment("a school of fish swimming in a wave")
    hues = ("coral", "sun", "pink", "lime", "teal", "sun", "coral", "pink", "sea", "lime", "sun")
    for i, hue in enumerate(hues):
        x = 230 + i * 88
        y = 190 + 60 * ((i % 4) - 1.5) * (1 if i % 2 else -1) + (i % 3) * 20
        sc.use(P.fish(sc, hue if hue != "sea" else "coral"), x, y, 0.8 + (i % 3) * 0.12)
    sc.use(P.pet(sc, "dog", "swim"), 660, 390, 1.85)
    P.bubble_column(sc, 880, 620, 400, seed=1, size=0.9)
    P.bubbles(sc, [(250, 480, 30), (1120, 460, 26), (470, 560, 18)])
    sc.use(P.starfish(sc, "sun"), 360, 700, 0.9, rot=-10)
    sc.use(P.shell(sc, "coral"), 1000, 705, 1.1)
    sc.use(P.shell(sc, "pink"), 1060, 720, 0.8)


def curtain_coral_garden(sc):
    """Loading curtain 3: the cat waves from a garden of bright coral."""
    setting(sc, 640, seed=7)
    sc.comment("the coral garden")
    for x, hue, s, flip in ((60, "pink", 1.4, False), (230, "sun", 1.2, True), (390, "coral", 1.0, False),
                            (960, "lime", 1.1, True), (1120, "pink", 1.3, False), (1300, "coral", 1.4, True)):
        sc.use(P.coral_tree(sc, hue), x, 660, s, flip=flip)
    for x, hue, s in ((300, "teal", 0.9), (1040, "coral", 1.0), (520, "lime", 0.7), (860, "sun", 0.75)):
        sc.use(P.coral_mound(sc, hue), x, 680, s)
    sc.use(P.seaweed(sc, "teal"), 470, 660, 1.0)
    sc.use(P.seaweed(sc, "lime"), 900, 660, 1.1, flip=True)
    P.shadow(sc, 681, 700, 90)
    sc.use(P.pet(sc, "cat", "wave"), 681, 500, 1.7)
    sc.use(P.fish(sc, "sun"), 420, 260, 1.0)
    sc.use(P.fish(sc, "pink"), 980, 200, 0.9, flip=True)
    sc.use(P.fish(sc, "lime"), 900, 330, 0.7, flip=True)
    sc.use(P.starfish(sc, "coral"), 600, 720, 0.8, rot=-15)
    sc.use(P.starfish(sc, "sun"), 770, 725, 0.7, rot=20)
    P.bubbles(sc, [(560, 180, 24), (590, 130, 14), (610, 95, 9), (800, 150, 20), (300, 150, 30)])


def curtain_turtle_ride(sc):
    """Loading curtain 4: the rabbit rides on the back of a big friendly sea turtle."""
    setting(sc, 670, seed=10)
    edge_plants(sc, 670, left=("teal", "sun"), right=("pink", "teal"))
    sc.comment("a trail of bubbles behind the turtle")
    P.bubbles(sc, [(250, 420, 14), (210, 390, 20), (170, 440, 12), (290, 380, 10), (150, 360, 26)])
    sc.use(P.pet(sc, "rabbit", "cheer"), 640, 250, 1.3)
    sc.use(P.sea_turtle(sc), 610, 430, 1.55)
    sc.use(P.fish(sc, "coral"), 1060, 220, 0.9, flip=True)
    sc.use(P.fish(sc, "sun"), 1110, 300, 0.7, flip=True)
    sc.use(P.fish(sc, "pink"), 300, 170, 0.8)
    sc.use(P.coral_mound(sc, "pink"), 380, 700, 0.8)
    sc.use(P.shell(sc, "sun"), 900, 715)
    sc.use(P.starfish(sc, "pink"), 1000, 718, 0.8, rot=15)
    P.bubbles(sc, [(900, 120, 30), (500, 90, 18), (1180, 520, 22)])


def curtain_water_slide(sc):
    """Loading curtain 5: the raccoon whooshes down a curly water slide into a splash."""
    setting(sc, 660, seed=13)
    sc.comment("the tower the slide starts from")
    sc.add(P.limb("M 150 150 V 680 M 250 150 V 680", P.base("sand"), 22, 5))
    sc.add(P.limb("M 150 260 H 250 M 150 380 H 250 M 150 500 H 250 M 150 620 H 250", P.deep("sand"), 12, 4))
    sc.add(f'<rect x="120" y="120" width="160" height="36" rx="14" fill="{sc.grad("coral")}" stroke="{P.INK}" '
           f'stroke-width="5"/>')
    sc.add(f'<path d="M 140 120 V 86 Q 200 40 260 86 V 120" fill="{sc.grad("sun")}" stroke="{P.INK}" '
           f'stroke-width="5" stroke-linejoin="round"/>')
    sc.comment("the slide: posts, then the tube with its stripe")
    for x, top in ((420, 300), (690, 420), (930, 500)):
        sc.add(P.limb(f"M {x} {top} V 680", P.base("sand"), 24, 5))
    d = "M 250 150 C 470 120 560 230 460 310 C 370 380 450 480 650 440 C 850 400 920 540 1070 590"
    sc.add(P.limb(d, P.base("teal"), 70, 6))
    sc.add(f'<path d="{d}" fill="none" stroke="{P.light("teal")}" stroke-width="22" stroke-linecap="round" '
           f'transform="translate(-4 -14)"/>')
    sc.add(f'<path d="{d}" fill="none" stroke="{P.WHITE}" stroke-width="8" stroke-linecap="round" '
           f'stroke-dasharray="2 60" transform="translate(-4 -14)"/>')
    sc.comment("the pool at the bottom, and the splash")
    sc.add(f'<ellipse cx="1110" cy="650" rx="170" ry="44" fill="{sc.grad("coral")}" stroke="{P.INK}" stroke-width="6"/>'
           f'<ellipse cx="1110" cy="642" rx="140" ry="28" fill="{P.light("sea")}" stroke="{P.INK}" stroke-width="4"/>')
    P.splash(sc, 1110, 640, 1.1)
    P.bubbles(sc, [(1180, 470, 22), (1240, 520, 14), (1010, 480, 16), (1120, 420, 12)])
    sc.use(P.pet(sc, "raccoon", "cheer"), 720, 340, 1.15, rot=-12)
    sc.comment("speed lines")
    sc.add(f'<path d="M 560 300 q -40 -20 -80 -6 M 570 340 q -50 -10 -90 10 M 580 370 q -40 0 -70 20" '
           f'fill="none" stroke="{P.WHITE}" stroke-width="7" stroke-linecap="round" opacity="0.9"/>')
    sc.use(P.fish(sc, "sun"), 960, 220, 0.9, flip=True)
    sc.use(P.fish(sc, "coral"), 620, 140, 0.8)
    sc.use(P.seaweed(sc, "lime"), 50, 680, 1.3)
    sc.use(P.coral_tree(sc, "pink"), 1320, 690, 1.1, flip=True)
    sc.use(P.starfish(sc, "coral"), 560, 715, 0.8, rot=-10)


def curtain_jellyfish(sc):
    """Loading curtain 6: the tortoise dances with a ring of jellyfish."""
    setting(sc, 660, seed=16)
    edge_plants(sc, 660, left=("lime", "coral"), right=("pink", "lime"))
    sc.comment("jellyfish round the tortoise")
    for x, y, hue, s in ((380, 170, "pink", 1.2), (560, 100, "sun", 0.9), (800, 110, "lime", 1.0),
                         (990, 190, "pink", 1.1), (300, 390, "coral", 0.8), (1060, 400, "sun", 0.85)):
        sc.use(P.jellyfish(sc, hue), x, y, s)
    P.shadow(sc, 681, 705, 80)
    sc.use(P.pet(sc, "tortoise", "cheer"), 681, 470, 1.75)
    sc.use(P.sparkle(sc, "sun"), 520, 330, 0.9)
    sc.use(P.sparkle(sc, "pink"), 850, 300, 0.8)
    P.bubbles(sc, [(470, 500, 18), (900, 520, 22), (700, 200, 14), (620, 240, 10)])
    sc.use(P.shell(sc, "pink"), 420, 710)
    sc.use(P.coral_mound(sc, "teal"), 960, 690, 0.7)


def bumper_boat(sc, hue):
    """A round inflatable bumper boat, in two parts so that a pet can sit in it: "boat-<hue>-back"
    (the far side of the tube and the dark inside) and "boat-<hue>" (the tub and the near side of
    the tube). Centred on the tube's middle, about 220 wide."""
    ring = "M -96 0 A 96 26 0 0 {sweep} 96 0"
    sc.define(f"boat-{hue}-back", (
        f'<g id="boat-{hue}-back">' + P.limb(ring.format(sweep=1), P.base(hue), 30, 5) +
        f'<ellipse cx="0" cy="2" rx="80" ry="16" fill="{P.deep(hue)}"/></g>'))
    ident = "boat-" + hue
    return sc.define(ident, (
        f'<g id="{ident}">'
        f'<path d="M -90 8 C -86 86 86 86 90 8 Z" fill="{sc.grad(hue)}" stroke="{P.INK}" stroke-width="5" '
        f'stroke-linejoin="round"/>'
        f'<path d="M -70 46 Q 0 70 70 46" fill="none" stroke="{P.deep(hue)}" stroke-width="5" stroke-linecap="round"/>'
        + P.limb(ring.format(sweep=0), P.base(hue), 30, 5) +
        f'<path d="M -96 0 A 96 26 0 0 0 96 0" fill="none" stroke="{P.WHITE}" stroke-width="30" '
        f'stroke-dasharray="20 34" stroke-dashoffset="10"/>'
        f'<path d="M -80 14 A 90 22 0 0 0 -20 25" fill="none" stroke="{P.WHITE}" stroke-width="5" '
        f'stroke-linecap="round" opacity="0.8"/></g>'))


def curtain_bumper_boats(sc):
    """Loading curtain 7: the dog, the cat and the monkey bump about in round boats."""
    setting(sc, 650, seed=19)
    edge_plants(sc, 650, left=("teal", "pink"), right=("sun", "teal"))
    for x, y, pet, hue, rot in ((380, 440, "dog", "coral", -6), (681, 350, "cat", "sun", 4),
                                (980, 450, "monkey", "lime", 8)):
        sc.comment(f"the {pet} in a {hue} boat")
        P.shadow(sc, x, 700, 110, 16, 0.2)
        sc.add(f'<g transform="translate({x} {y}) rotate({rot})">')
        boat = bumper_boat(sc, hue)
        sc.use(boat + "-back", 0, 40, 1.1)
        sc.use(P.pet(sc, pet, "cheer"), 0, -60, 1.25)
        sc.use(boat, 0, 40, 1.1)
        sc.add("</g>")
    sc.comment("bump! sparkles where the boats meet")
    sc.use(P.sparkle(sc, "sun"), 530, 420, 1.1)
    sc.use(P.sparkle(sc, "sun"), 835, 430, 1.0)
    P.bubbles(sc, [(530, 600, 20), (840, 610, 16), (250, 250, 26), (1120, 240, 30), (681, 110, 22)])
    sc.use(P.fish(sc, "pink"), 300, 140, 0.8)
    sc.use(P.fish(sc, "teal"), 1060, 120, 0.8, flip=True)


def curtain_pearl(sc):
    """Loading curtain 8: the raccoon finds a big clam with a pearl and a heap of gold coins."""
    setting(sc, 630, seed=22)
    edge_plants(sc, 630, left=("lime", "sun"), right=("pink", "teal"))
    P.shadow(sc, 681, 690, 160)
    sc.use(P.clam(sc, "pink", True), 681, 670, 1.8)
    sc.comment("gold coins heaped round the clam")
    for x, y, s in ((470, 700, 1.2), (520, 720, 1.1), (440, 730, 1.0), (880, 705, 1.2), (930, 728, 1.0),
                    (845, 735, 1.1), (560, 745, 0.9), (800, 748, 0.9)):
        sc.use(P.coin(sc), x, y, s)
    sc.use(P.pet(sc, "raccoon", "cheer"), 1000, 450, 1.3)
    sc.use(P.sparkle(sc, "sun"), 600, 400, 1.3)
    sc.use(P.sparkle(sc, "sun"), 760, 380, 0.9)
    sc.use(P.sparkle(sc, "pink"), 690, 330, 0.7)
    sc.use(P.fish(sc, "sun"), 340, 300, 1.0)
    sc.use(P.fish(sc, "coral"), 420, 200, 0.75)
    P.bubbles(sc, [(681, 260, 18), (700, 200, 12), (668, 160, 8), (300, 460, 28), (1150, 200, 30)])


def curtain_octopus(sc):
    """Loading curtain 9: a big friendly octopus gives the rabbit a high five."""
    setting(sc, 660, seed=25)
    edge_plants(sc, 660, left=("coral", "lime"), right=("teal", "pink"))
    sc.use(P.octopus(sc, "pink"), 820, 420, 1.75)
    P.shadow(sc, 470, 705, 70)
    sc.use(P.pet(sc, "rabbit", "wave"), 470, 510, 1.6, flip=True)
    sc.use(P.sparkle(sc, "sun"), 600, 285, 1.2)
    P.bubbles(sc, [(640, 150, 22), (660, 110, 14), (1020, 160, 26), (300, 200, 30), (350, 140, 14)])
    sc.use(P.fish(sc, "sun"), 260, 330, 0.8)
    sc.use(P.starfish(sc, "coral"), 640, 715, 0.8, rot=10)
    sc.use(P.shell(sc, "sun"), 1020, 712)


def curtain_whale(sc):
    """Loading curtain 10: a smiling whale sails by, and the tortoise rides the bubbles it blows."""
    setting(sc, 680, seed=28)
    edge_plants(sc, 680, left=("teal", "pink"), right=("coral", "lime"))
    sc.use(P.whale(sc), 720, 300, 1.25)
    sc.comment("bubbles from the whale's spout")
    P.bubbles(sc, [(600, 90, 24), (640, 50, 16), (560, 40, 12), (700, 70, 10)])
    sc.use(P.pet(sc, "tortoise", "swim"), 400, 500, 1.3)
    P.bubble_column(sc, 400, 680, 620, seed=4, size=0.8)
    sc.use(P.fish(sc, "coral"), 980, 560, 0.9, flip=True)
    sc.use(P.fish(sc, "sun"), 1060, 610, 0.7, flip=True)
    sc.use(P.fish(sc, "lime"), 240, 200, 0.8)
    sc.use(P.coral_mound(sc, "sun"), 760, 700, 0.8)
    sc.use(P.shell(sc, "pink"), 600, 722)


def curtain_seahorses(sc):
    """Loading curtain 11: seahorses bob through a seaweed meadow round the cat in its swim ring."""
    setting(sc, 650, seed=31)
    sc.comment("the seaweed meadow")
    for x, hue, s, flip in ((50, "teal", 1.5, False), (160, "lime", 1.2, True), (300, "teal", 1.0, False),
                            (420, "lime", 0.8, True), (950, "teal", 0.9, False), (1080, "lime", 1.2, True),
                            (1200, "teal", 1.4, False), (1320, "lime", 1.3, True)):
        sc.use(P.seaweed(sc, hue), x, 670, s, flip=flip)
    for x, y, hue, s in ((360, 300, "sun", 1.2), (980, 250, "pink", 1.3), (1060, 470, "lime", 0.9),
                         (260, 520, "coral", 0.9)):
        sc.use(P.seahorse(sc, hue), x, y, s, flip=x > 681)
    sc.use(P.pet(sc, "cat", "swim"), 681, 360, 1.6)
    P.bubbles(sc, [(600, 180, 16), (620, 140, 10), (760, 170, 20), (500, 450, 22), (860, 470, 18)])
    sc.use(P.starfish(sc, "sun"), 560, 705, 0.9, rot=-8)
    sc.use(P.starfish(sc, "pink"), 820, 715, 0.75, rot=18)
    sc.use(P.shell(sc, "coral"), 690, 718)


def curtain_parade(sc):
    """Loading curtain 12: all six pets cheer in a row on the sand, with fish and sparkles."""
    setting(sc, 640, seed=34)
    edge_plants(sc, 640, left=("lime", "coral"), right=("pink", "teal"))
    sc.comment("the six pets")
    poses = ("cheer", "wave", "cheer", "wave", "cheer", "wave")
    for i, kind in enumerate(P.PETS):
        x = 250 + i * 172
        y = 480 - (20 if i % 2 else 0)
        P.shadow(sc, x, y + 170 * 1.2 - 18, 56)
        sc.use(P.pet(sc, kind, poses[i]), x, y, 1.2)
    for x, y, hue in ((330, 180, "sun"), (680, 140, "pink"), (1030, 180, "sun"), (500, 250, "lime"),
                      (860, 250, "coral")):
        sc.use(P.sparkle(sc, hue), x, y, 1.0)
    sc.use(P.fish(sc, "coral"), 200, 120, 0.8)
    sc.use(P.fish(sc, "lime"), 1180, 110, 0.8, flip=True)
    P.bubbles(sc, [(420, 110, 20), (940, 100, 24), (600, 70, 12), (760, 60, 14)])


def curtain_puffer_crab(sc):
    """Loading curtain 13: the dog plays with a puffed-up pufferfish and a dancing crab."""
    setting(sc, 650, seed=37)
    edge_plants(sc, 650, left=("teal", "sun"), right=("lime", "pink"))
    sc.use(P.puffer(sc), 420, 300, 1.9)
    P.shadow(sc, 681, 705, 70)
    sc.use(P.pet(sc, "dog", "cheer"), 681, 510, 1.6)
    P.shadow(sc, 960, 740, 90, 14)
    sc.use(P.crab(sc), 960, 690, 1.2)
    sc.use(P.sparkle(sc, "sun"), 820, 460, 0.9)
    sc.use(P.sparkle(sc, "sun"), 560, 470, 0.7)
    sc.use(P.fish(sc, "pink"), 950, 200, 0.9, flip=True)
    sc.use(P.fish(sc, "teal"), 1040, 300, 0.7, flip=True)
    P.bubbles(sc, [(560, 180, 18), (590, 140, 12), (800, 120, 26), (250, 520, 22), (1130, 480, 20)])
    sc.use(P.shell(sc, "pink"), 500, 712)
    sc.use(P.starfish(sc, "coral"), 1160, 705, 0.7, rot=-12)


CURTAINS = (curtain_bubbles, curtain_fish_school, curtain_coral_garden, curtain_turtle_ride,
            curtain_water_slide, curtain_jellyfish, curtain_bumper_boats, curtain_pearl,
            curtain_octopus, curtain_whale, curtain_seahorses, curtain_parade, curtain_puffer_crab)


# --- first-time help --------------------------------------------------------------------------

def target_bubble(sc):
    """A glowing bubble holding a gold star: the thing to tap in the general help."""
    ident = "target"
    return sc.define(ident, (
        f'<g id="{ident}">'
        f'<circle r="86" fill="{P.WHITE}" opacity="0.25" filter="{sc.blur(10)}"/>'
        f'<path d="{P.star_path(0, 4, 52, 24)}" fill="{sc.grad("sun")}" stroke="{P.INK}" stroke-width="6" '
        f'stroke-linejoin="round"/>' + P.eyes(11, 0, 7) + P.grin(11, 6, 3) +
        f'<circle r="74" fill="{P.WHITE}" fill-opacity="0.15" stroke="{P.WHITE}" stroke-width="6"/>'
        f'<path d="M -50 -28 A 56 56 0 0 1 -20 -54" fill="none" stroke="{P.WHITE}" stroke-width="8" '
        f'stroke-linecap="round"/></g>'))


def explain_general(sc):
    """First-time help: tap the glowing things to play, and win coins and stars."""
    setting(sc, 660, seed=40)
    edge_plants(sc, 660)
    P.shadow(sc, 400, 705, 80)
    sc.use(P.pet(sc, "monkey", "cheer"), 400, 480, 1.6)
    sc.comment("the target, the hand tapping it, and what a tap wins")
    sc.use(target_bubble(sc), 840, 370, 1.0)
    P.tap_rings(sc, 840, 370, 90)
    sc.use(P.pointing_hand(sc), 880, 420, 1.15, rot=-25)
    P.arrow(sc, "M 500 330 C 560 230 660 220 720 280", (724, 286), 50)
    sc.comment("rewards: a coin and a star pop out")
    sc.use(P.coin(sc), 1010, 230, 1.5)
    sc.add(f'<path d="{P.star_path(1080, 330, 34, 16)}" fill="{sc.grad("sun")}" stroke="{P.INK}" '
           f'stroke-width="5" stroke-linejoin="round"/>')
    P.arrow(sc, "M 930 300 Q 960 260 980 250", (982, 248), -40, hue="lime", width=14)
    sc.use(P.sparkle(sc, "sun"), 1090, 200, 0.9)
    sc.use(P.sparkle(sc, "pink"), 960, 440, 0.7)
    P.bubbles(sc, [(600, 520, 20), (640, 470, 12), (250, 200, 26), (700, 120, 18)])


def clownfish(sc):
    """The clam game's clownfish facing right, centred on (0, 0), about 130 long: a round coral body
    with three white bands outlined in ink, a striped tail, a big eye, a cheek and a smile (as the
    fish of the game's own skeleton)."""
    body = "M -44 0 C -44 -24 -20 -32 4 -32 C 30 -32 48 -18 48 0 C 48 19 30 32 4 32 C -20 32 -44 24 -44 0 Z"
    sc.define("clownfish-body", f'<clipPath id="clownfish-body"><path d="{body}"/></clipPath>')
    o = f'stroke="{P.INK}" stroke-linejoin="round" stroke-linecap="round"'
    return sc.define("clownfish", (
        '<g id="clownfish">'
        f'<path d="M -40 0 C -52 -8 -64 -26 -78 -24 C -72 -10 -72 10 -78 24 C -64 26 -52 8 -40 0 Z" '
        f'fill="{P.base("coral")}" {o} stroke-width="4.5"/>'
        f'<path d="M -70 -17 C -65 -6 -65 6 -70 17" fill="none" stroke="{P.WHITE}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M -18 -29 C -14 -47 14 -47 21 -29 Z" fill="{P.deep("coral")}" {o} stroke-width="4"/>'
        f'<path d="M -16 29 C -13 42 6 42 10 29 Z" fill="{P.deep("coral")}" {o} stroke-width="3.5"/>'
        f'<path d="{body}" fill="{sc.grad("coral")}"/>'
        f'<g clip-path="url(#clownfish-body)" fill="{P.WHITE}" stroke="{P.INK}" stroke-width="3">'
        '<path d="M 13 -38 Q 5 0 13 38 L 24 38 Q 16 0 24 -38 Z"/>'
        '<path d="M -15 -38 Q -23 0 -15 38 L -5 38 Q -13 0 -5 -38 Z"/>'
        '<path d="M -42 -38 Q -50 0 -42 38 L -34 38 Q -42 0 -34 -38 Z"/></g>'
        f'<path d="{body}" fill="none" {o} stroke-width="5"/>'
        + P.shine(-8, -21, 13, 5, -14, 0.55) + P.eye(32, -6, 9, (1.5, 1)) +
        f'<ellipse cx="30" cy="13" rx="5.5" ry="3.5" fill="{P.CHEEK}" opacity="0.7"/>'
        f'<path d="M 37 9 Q 41 14 46 8" fill="none" stroke="{P.INK}" stroke-width="3" stroke-linecap="round"/></g>'))


def explain_clams(sc):
    """First-time help for the clam game: see the clownfish in its clam, follow that clam while the
    clams swap, then tap it."""
    setting(sc, 560, seed=43)
    edge_plants(sc, 560, left=("lime", "pink"), right=("coral", "teal"))
    sc.comment("three clams in a row; the left one is open and shows the clownfish")
    for x in (400, 681, 962):
        P.shadow(sc, x, 620, 130, 18)
    sc.add('<g transform="translate(400 610) scale(1.6)">')
    sc.use(P.clam(sc, "pink", True, pearl=False))
    sc.use(clownfish(sc), 4, -62, 0.76)
    sc.add("</g>")
    sc.use(P.clam(sc, "pink", False), 681, 610, 1.6)
    sc.use(P.clam(sc, "pink", False), 962, 610, 1.6)
    sc.comment("the swap: the fish's clam jumps over to the right, the right one slides back under")
    P.arrow(sc, "M 430 300 C 520 150 820 150 910 330", (914, 338), 66, hue="coral", width=22)
    P.arrow(sc, "M 900 690 C 800 740 560 740 470 694", (463, 690), 200, hue="teal", width=13)
    sc.comment("tap the clam the fish went to")
    sc.add(f'<circle cx="962" cy="530" r="130" fill="{P.WHITE}" opacity="0.3" filter="{sc.blur(10)}"/>')
    P.tap_rings(sc, 962, 500, 56)
    sc.use(P.pointing_hand(sc), 976, 512, 1.2, rot=-18)
    sc.use(P.sparkle(sc, "sun"), 1090, 400, 0.9)
    sc.use(P.sparkle(sc, "sun"), 830, 420, 0.6)
    sc.use(P.sparkle(sc, "pink"), 320, 380, 0.7)
    P.bubbles(sc, [(250, 200, 22), (280, 150, 14), (1130, 170, 20), (1100, 120, 12)])


def octopus_hole(sc):
    """A hole in the sand, seen at an angle: dark inside with a sandy rim; the front half of the
    rim is the separate part "hole-front" so a creature can stand in the hole."""
    sc.define("hole-front", (
        f'<path id="hole-front" d="M -96 0 C -96 40 96 40 96 0 C 96 18 -96 18 -96 0 Z" fill="{P.base("sand")}" '
        f'stroke="{P.INK}" stroke-width="5" stroke-linejoin="round"/>'))
    return sc.define("hole", (
        f'<g id="hole"><ellipse rx="104" ry="36" fill="{P.deep("sand")}" stroke="{P.INK}" stroke-width="5"/>'
        f'<ellipse cy="2" rx="82" ry="24" fill="{P.INK}" opacity="0.85"/></g>'))


def octopus_in_hole(sc, ident, hue, x, y, s, hole_s=1.0):
    """An octopus standing in the hole at (x, y): clipped at the hole's middle line, the hole's
    front rim drawn over it."""
    n = P.n
    half, dip = 120 * max(s, hole_s), 30 * hole_s
    sc.define(ident, f'<clipPath id="{ident}"><path d="M {n(x - half)} 0 H {n(x + half)} V {n(y)} '
                     f'C {n(x + half)} {n(y + dip)} {n(x - half)} {n(y + dip)} {n(x - half)} {n(y)} Z"/></clipPath>')
    sc.add(f'<g clip-path="url(#{ident})">')
    sc.use(P.octopus(sc, hue), x, y - 32 * s, s)
    sc.add("</g>")
    sc.use("hole-front", x, y, hole_s)


def bonk(sc, x, y, r):
    """The star burst where the hammer lands."""
    sc.add(f'<path d="{P.star_path(x, y, r, r * 0.55, 8)}" fill="{P.light("sun")}" stroke="{P.INK}" '
           f'stroke-width="5" stroke-linejoin="round"/>'
           f'<path d="{P.star_path(x, y, r * 0.55, r * 0.3, 8)}" fill="{P.WHITE}"/>')


def explain_octopus(sc):
    """First-time help for whack-the-octopus: tap an octopus when it pops up, and the toy hammer bops it."""
    setting(sc, 400, seed=46, rays=(300, 700, 1100))
    sc.comment("nine holes in the sand, three rows, the far ones a little smaller")
    rows = [(476, 0.8, (450, 681, 912)), (584, 0.9, (425, 681, 937)), (700, 1.0, (400, 681, 962))]
    for y, s, xs in rows:
        for x in xs:
            sc.use(octopus_hole(sc), x, y, s)
    sc.comment("a coin bubble rises from a far hole")
    sc.use(P.coin(sc), 912, 424, 1.3)
    sc.add(f'<circle cx="912" cy="424" r="44" fill="{P.light("sea")}" fill-opacity="0.2" stroke="{P.WHITE}" '
           f'stroke-width="5"/><path d="M 882 418 A 33 33 0 0 1 903 392" fill="none" stroke="{P.WHITE}" '
           f'stroke-width="6" stroke-linecap="round"/>')
    sc.comment("a small octopus peeks from a front hole")
    octopus_in_hole(sc, "above-hole2", "coral", 400, 700, 0.8)
    sc.comment("the octopus popping up from the middle hole")
    octopus_in_hole(sc, "above-hole", "pink", 681, 584, 1.3, 0.9)
    sc.comment("the toy hammer swings down on its head: a bonk and swoosh lines behind it")
    bonk(sc, 684, 412, 78)
    sc.use(P.toy_hammer(sc), 507, 211, 1.2, rot=140)
    cx, cy = 507, 211
    for r, a0, a1 in ((176, -4, 30), (206, -12, 28), (236, -4, 30)):
        x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
        sc.add(f'<path d="M {P.n(x0)} {P.n(y0)} A {r} {r} 0 0 1 {P.n(x1)} {P.n(y1)}" fill="none" '
               f'stroke="{P.WHITE}" stroke-width="9" stroke-linecap="round" opacity="0.9"/>')
    sc.comment("the hand taps the octopus")
    P.tap_rings(sc, 744, 470, 40)
    sc.use(P.pointing_hand(sc), 754, 478, 1.1, rot=-32)
    sc.use(P.sparkle(sc, "sun"), 560, 330, 0.8)
    sc.use(P.sparkle(sc, "pink"), 800, 350, 0.7)
    sc.use(P.fish(sc, "sun"), 1060, 170, 0.8, flip=True)
    P.bubbles(sc, [(250, 330, 18), (1180, 120, 24), (1150, 80, 14), (800, 110, 20)])


EXPLAIN = {"explain": explain_general, "explain_1": explain_clams, "explain_2": explain_octopus}


# --- the app icon ---------------------------------------------------------------------------

def app_icon():
    """The game's icon: the monkey's happy face inside a bubble, on the sea."""
    sc = P.Scene(256, 256, "App icon: the monkey's happy face in a bubble, on a rounded square of sea.")
    sc.define("icon-sea", (
        '<linearGradient id="icon-sea" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.light("sea")}"/><stop offset="0.6" stop-color="{P.base("sea")}"/>'
        f'<stop offset="1" stop-color="{P.deep("sea")}"/></linearGradient>'))
    sc.define("icon-clip", '<clipPath id="icon-clip"><rect x="6" y="6" width="244" height="244" rx="56"/></clipPath>')
    sc.comment("the sea, with sunbeams and sand, inside the rounded square")
    sc.add('<g clip-path="url(#icon-clip)">')
    sc.add('<rect width="256" height="256" fill="url(#icon-sea)"/>')
    sc.add(f'<g fill="{P.WHITE}" opacity="0.18"><path d="M 40 0 H 80 L 150 256 H 110 Z"/>'
           f'<path d="M 150 0 H 175 L 230 256 H 205 Z"/></g>')
    sc.add(f'<path d="M 0 214 Q 64 196 128 212 Q 192 228 256 206 V 256 H 0 Z" fill="{P.base("sand")}" '
           f'stroke="{P.INK}" stroke-width="5"/>')
    sc.add("</g>")
    sc.add(f'<rect x="6" y="6" width="244" height="244" rx="56" fill="none" stroke="{P.INK}" stroke-width="8"/>')
    sc.comment("the monkey, in a big bubble")
    sc.add(f'<circle cx="128" cy="124" r="96" fill="{P.light("sea")}" opacity="0.55"/>')
    sc.add('<g transform="translate(128 134) scale(1.55)">' f'<use href="#{P.pet_head(sc, "monkey")}"/></g>')
    sc.add(f'<circle cx="128" cy="124" r="96" fill="{P.WHITE}" fill-opacity="0.1" stroke="{P.WHITE}" stroke-width="7"/>')
    sc.add(f'<path d="M 60 92 A 74 74 0 0 1 96 50" fill="none" stroke="{P.WHITE}" stroke-width="11" stroke-linecap="round"/>')
    sc.add(f'<circle cx="108" cy="42" r="6" fill="{P.WHITE}"/>')
    sc.comment("little bubbles")
    sc.use(P.bubble(sc), 220, 90, 1.1)
    sc.use(P.bubble(sc), 232, 56, 0.7)
    sc.use(P.bubble(sc), 36, 180, 0.9)
    return sc.svg(NOTE)


def scene_svg(fn, title):
    sc = P.Scene(P.W, P.H, title)
    fn(sc)
    return sc.svg(NOTE)


def all_sources():
    """{path under art/pictures: SVG text} for every picture this script writes."""
    out = {}
    for i, fn in enumerate(CURTAINS, 1):
        out[f"game/loading/loading{i:03d}.svg"] = scene_svg(fn, fn.__doc__.strip())
    for name, fn in EXPLAIN.items():
        out[f"game/common/{name}.svg"] = scene_svg(fn, fn.__doc__.strip())
    out["appIcon.svg"] = app_icon()
    return out


def main(argv):
    root = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                        "art", "pictures")
    return P.write_sources(all_sources(), root, "art/pictures/", "scenes", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
