"""The scene-file step (tools/assetlib/scenes_json.py): the committed scene files are what their
sources make, the loading curtain holds what the game looks up in it, and sources the loader would
misread are refused.

Run: python3 -m unittest test_scenes_json (from tests/tools; ctest does this).
"""
import json
import os
import struct
import sys
import tomllib
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from assetlib import scenes_json  # noqa: E402


def shipped(rel):
    return os.path.isfile(os.path.join(ASSETS, rel))


def png_size(rel):
    with open(os.path.join(ASSETS, rel), "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", rel
    return struct.unpack(">II", head[16:24])


class SceneFilesTest(unittest.TestCase):
    def test_committed_scene_files_are_what_their_sources_make(self):
        paths = scenes_json.sources(os.path.join(ROOT, "art"))
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(source=os.path.basename(path)):
                with open(path, "rb") as f:
                    out, text = scenes_json.render(tomllib.load(f), shipped)
                with open(os.path.join(ASSETS, out), encoding="utf-8") as f:
                    self.assertEqual(f.read(), text,
                                     f"assets/{out} is stale: run tools/make-assets scenefiles")

    def test_loading_curtain_has_thirteen_hidden_centred_pictures(self):
        with open(os.path.join(ASSETS, "game/json/loading.json"), encoding="utf-8") as f:
            doc = json.load(f)
        self.assertNotIn("textures", doc, "the curtain pictures are plain files, not sheet frames")
        root = doc["widgetTree"]
        self.assertEqual(root["classname"], "Panel")
        self.assertEqual((root["options"]["width"], root["options"]["height"]), (1024, 768))
        # Children are placed from the root's anchor point: it must stay the centre.
        anchor = (root["options"].get("anchorPointX", 0.5), root["options"].get("anchorPointY", 0.5))
        self.assertEqual(anchor, (0.5, 0.5))
        children = root["children"]
        self.assertEqual([c["options"]["name"] for c in children], [f"layer{n:03}" for n in range(1, 14)])
        for n, child in enumerate(children, 1):
            with self.subTest(layer=n):
                o = child["options"]
                self.assertEqual(child["classname"], "ImageView")
                self.assertIs(o["visible"], False)
                self.assertEqual((o.get("x", 0), o.get("y", 0)), (0, 0))
                self.assertEqual((o.get("anchorPointX", 0.5), o.get("anchorPointY", 0.5)), (0.5, 0.5))
                self.assertEqual(o["fileNameData"]["path"], f"game/loading/loading{n:03}.png")
                self.assertEqual(png_size(o["fileNameData"]["path"]), (1363, 768))
                self.assertNotIn("children", child)

    def test_sources_the_loader_would_misread_are_refused(self):
        picture = "game/loading/loading001.png"

        def source(root_extra=None, **child):
            widget = {"classname": "Panel", **(root_extra or {}),
                      "children": [{"classname": "ImageView", "fileNameData": picture, **child}]}
            return {"file": "game/json/t.json", "widget": widget}

        cases = [
            ("misspelt option", source(fileName=picture), r"ImageView has no option 'fileName'"),
            ("option of another kind", source(clipAble=True), r"ImageView has no option 'clipAble'"),
            ("wrong type", source(visible="no"), r"visible must be a bool"),
            ("picture not shipped", source(fileNameData="game/loading/none.png"),
             r"none\.png is not under assets/"),
            ("name on the root", source({"name": "curtain"}), r"never registered"),
            ("name used twice", source(repeat="1..2", name="layer"), r"'layer' is already used"),
            ("kind the loader skips", source(classname="CheckBox"), r"classname must be one of"),
            ("backwards range", source(repeat="13..1", name="l{n}"), r"repeat must be a range"),
            ("unknown fill-in", source(repeat="1..2", name="l{m}"), r"cannot fill in 'l\{m\}'"),
            ("output outside assets", {**source(), "file": "../t.json"}, r"file must be a \.json path"),
        ]
        for what, src, message in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(scenes_json.SourceError, message):
                    scenes_json.render(src, shipped)

    def test_repeat_fills_in_the_number_and_keeps_order(self):
        src = {"file": "game/json/t.json", "widget": {"classname": "Panel", "children": [
            {"classname": "Label", "name": "title", "text": "{not filled outside a repeat}"},
            {"classname": "ImageView", "repeat": "9..11", "name": "pic{n:03}", "ZOrder": 2,
             "fileNameData": "game/loading/loading0{n:02}.png"},
        ]}}
        _, text = scenes_json.render(src, shipped)
        children = json.loads(text)["widgetTree"]["children"]
        self.assertEqual(children[0]["options"]["text"], "{not filled outside a repeat}")
        made = [(c["options"]["name"], c["options"]["fileNameData"]["path"]) for c in children[1:]]
        self.assertEqual(made, [(f"pic{n:03}", f"game/loading/loading{n:03}.png") for n in (9, 10, 11)])


def animated(frames, widget=None, **animation):
    """A source with one picture "pic" (options from widget) animated by the given keyframes."""
    pic = {"classname": "ImageView", "name": "pic", "fileNameData": "game/loading/loading001.png", **(widget or {})}
    return {"file": "game/json/t.json", "widget": {"classname": "Panel", "children": [pic]},
            "animation": [{"name": "a", **animation, "node": [{"name": "pic", "frames": frames}]}]}


class KeyframeAnimationTest(unittest.TestCase):
    def test_keyframes_are_written_in_full_from_the_widget_s_own_values(self):
        # The loader sets every property of a keyframe, so one that only turns the picture must
        # still carry its place, scale and opacity, or the picture would jump to the parent's anchor.
        src = animated([{"frame": 0, "rotation": -5}, {"frame": 20, "rotation": 5, "tween": "sine-in-out"},
                        {"frame": 30, "x": 9, "scale": 2, "opacity": 0, "tween": [0.2, 0, 0.4, 1]}],
                       widget={"x": 120, "y": -40, "scaleX": 0.5, "scaleY": 0.75, "opacity": 200, "rotation": 3},
                       loop=True, unittime=0.05)
        _, text = scenes_json.render(src, shipped)
        made = json.loads(text)["animation"]["actionlist"]
        self.assertEqual([(a["name"], a["loop"], a["unittime"]) for a in made], [("a", True, 0.05)])
        node = made[0]["actionnodelist"][0]
        self.assertEqual(node["name"], "pic")
        keys = [(f["frameid"], f["positionx"], f["positiony"], f["rotation"], f["scalex"], f["scaley"], f["opacity"],
                 f["tweenType"], f.get("tweenParameter")) for f in node["actionframelist"]]
        self.assertEqual(keys, [
            (0, 120, -40, -5, 0.5, 0.75, 200, 0, None),
            (20, 120, -40, 5, 0.5, 0.75, 200, 3, None),
            (30, 9, -40, 3, 2, 2, 0, -1, [0, 0, 0.2, 0, 0.4, 1, 1, 1]),
        ])

    def test_each_animated_node_gets_a_tag_of_its_own(self):
        # Playing an animation stops the node's action of the same tag: two animations of one node
        # must not share a tag, or one would stop the other.
        src = animated([{"frame": 0}, {"frame": 10, "y": 5}])
        src["animation"].append({"name": "b", "node": [{"name": "pic", "frames": [{"frame": 4, "opacity": 9}]}]})
        _, text = scenes_json.render(src, shipped)
        tags = [n["ActionTag"] for a in json.loads(text)["animation"]["actionlist"] for n in a["actionnodelist"]]
        self.assertEqual(len(set(tags)), 2)
        self.assertTrue(all(t >= scenes_json.FIRST_TAG for t in tags))

    def test_animations_the_loader_would_misread_are_refused(self):
        cases = [
            ("node not in the file", {**animated([{"frame": 0}]), "animation": [
                {"name": "a", "node": [{"name": "nobody", "frames": [{"frame": 0}]}]}]}, r"no widget .* 'nobody'"),
            ("frames going back", animated([{"frame": 10}, {"frame": 5}]), r"not before the keyframe above"),
            ("unknown tween", animated([{"frame": 0, "tween": "wobble"}]), r"unknown tween 'wobble'"),
            ("misspelt field", animated([{"frame": 0, "positionx": 3}]), r"unknown field\(s\) positionx"),
            ("scale given twice", animated([{"frame": 0, "scale": 1, "scaleX": 2}]), r"not both"),
            ("opacity out of range", animated([{"frame": 0, "opacity": 300}]), r"opacity must be an int in 0\.\.255"),
            ("no nodes", {**animated([{"frame": 0}]), "animation": [{"name": "a", "node": []}]}, r"animates no node"),
            ("name used twice", {**animated([{"frame": 0}]), "animation": [
                {"name": "a", "node": [{"name": "pic", "frames": [{"frame": 0}]}]},
                {"name": "a", "node": [{"name": "pic", "frames": [{"frame": 1}]}]}]}, r"already used"),
        ]
        for what, src, message in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(scenes_json.SourceError, message):
                    scenes_json.render(src, shipped)


class ParkMapTest(unittest.TestCase):
    """assets/game/json/map.json holds every node the park looks up, of the kind it needs."""

    TIMED = (1, 2, 3, 4, 6, 7, 9, 10)   # the attractions with stars

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ASSETS, "game/json/map.json"), encoding="utf-8") as f:
            cls.doc = json.load(f)
        cls.root = cls.doc["widgetTree"]
        cls.top = {c["options"]["name"]: c for c in cls.root.get("children", []) if "name" in c["options"]}

    def node(self, name, kind):
        """A named direct child of the root of the given kind (the park places skeletons, visitors
        and fireworks in the map's own space, so they must all be children of the root)."""
        self.assertIn(name, self.top, f"{name} is not a child of the map's root")
        self.assertEqual(self.top[name]["classname"], kind, name)
        return self.top[name]["options"]

    def test_the_map_covers_the_screen_at_its_smallest_zoom(self):
        # At zoom 0.37 and position (-40, -40) the map still covers a 4:3 screen's 1024 x 768 points.
        o = self.root["options"]
        self.assertEqual((o.get("anchorPointX"), o.get("anchorPointY")), (0, 0), "children are measured from a corner")
        self.assertGreaterEqual(o["width"] * 0.37 - 40, 1024)
        self.assertGreaterEqual(o["height"] * 0.37 - 40, 768)
        ground = self.node("ground", "ImageView")
        w, h = png_size(ground["fileNameData"]["path"])
        self.assertGreaterEqual(w * ground.get("scaleX", 1), o["width"])
        self.assertGreaterEqual(h * ground.get("scaleY", 1), o["height"])

    def test_attractions_have_a_place_a_touch_area_and_their_stars(self):
        for n in range(1, 12):
            key = f"facility{n:03}"
            with self.subTest(key):
                place = self.node(key, "ImageView")
                rect = self.node(key + "_rect", "Panel")
                # The area is a box measured from its bottom-left corner round the drawn attraction,
                # which the dress-up room's skeleton draws 120 left of and 150 below its place.
                dx, dy = (-120, -150) if n == 11 else (0, 0)
                x, y = place["x"] + dx, place["y"] + dy
                self.assertEqual((rect.get("anchorPointX"), rect.get("anchorPointY")), (0, 0))
                self.assertLess(rect["x"], x)
                self.assertGreater(rect["x"] + rect["width"], x)
                self.assertLess(rect["y"], y)
                self.assertGreater(rect["y"] + rect["height"], y + 150)
                self.assertLess(place.get("ZOrder", 0), 500, "fireworks are drawn at 500")
                stars = [self.top.get(f"{key}_star{i}") for i in (1, 2, 3)]
                if n not in self.TIMED:
                    self.assertEqual(stars, [None] * 3, "no game of its own, no stars")
                    continue
                for i, star in enumerate(stars, 1):
                    o = self.node(f"{key}_star{i}", "ImageView")
                    path = o["fileNameData"]["path"]
                    stem, ext = os.path.splitext(path)
                    # The lit picture is the name with "_L" before the extension, found after
                    # cutting from the last "_" of the file name: the unlit name has none.
                    self.assertNotIn("_", os.path.basename(stem), path)
                    self.assertTrue(shipped(stem + "_L" + ext), f"{stem}_L{ext} is not shipped")
                    self.assertGreater(o["y"], y, "the stars are above the attraction")

    def test_gate_water_chests_walks_and_the_red_pennant(self):
        self.node("gate", "ImageView")
        self.node("gate_rect", "Panel")
        for name in ("water1_1", "water1_2", "water2_1", "water2_2"):
            self.node(name, "ImageView")
        for n in range(1, 9):
            self.node(f"chest{n:03}", "ImageView")
        for n in (1, 2, 3):
            start, end = self.node(f"man{n}_start", "ImageView"), self.node(f"man{n}_end", "ImageView")
            self.assertGreater(abs(end["x"] - start["x"]), 300, "a walk worth its five seconds")
        red = self.node("red", "ImageView")
        self.assertEqual(red["fileNameData"]["path"], "game/map/red/001.png")
        for n in (2, 3, 4):
            self.assertTrue(shipped(f"game/map/red/{n:03}.png"))

    def test_every_animation_is_a_loop_the_park_can_start(self):
        # The park starts all of them once (playAllAnimation) and never again: each must loop.
        animations = self.doc["animation"]["actionlist"]
        self.assertTrue(animations)
        for a in animations:
            with self.subTest(a["name"]):
                self.assertIs(a["loop"], True)
                self.assertTrue(a["actionnodelist"])


if __name__ == "__main__":
    unittest.main()
