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


if __name__ == "__main__":
    unittest.main()
