"""The property-list node step (tools/assetlib/plists.py): the committed node files are what their
sources make, the output is the form the node reader takes, and sources it would misread are
refused.

Run: python3 -m unittest test_plists (from tests/tools).
"""
import os
import sys
import tomllib
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from assetlib import plists  # noqa: E402


def shipped(rel):
    return os.path.isfile(os.path.join(ASSETS, rel))


def anything(rel):
    return True


def leaves(dict_element):
    """A plist <dict> element as a Python dict: nested dicts as dicts, leaves as (tag, text)."""
    out, items = {}, list(dict_element)
    for key, value in zip(items[::2], items[1::2]):
        out[key.text] = leaves(value) if value.tag == "dict" else (value.tag, value.text or "")
    return out


def parse(text):
    return leaves(ET.fromstring(text).find("dict"))


class PlistNodesTest(unittest.TestCase):
    def test_committed_node_files_are_what_their_sources_make(self):
        found = plists.sources(os.path.join(ROOT, "art"))
        self.assertTrue(found)
        for path, rel in found:
            with self.subTest(source=rel):
                with open(path, "rb") as f:
                    out, text = plists.render(tomllib.load(f), rel, shipped)
                with open(os.path.join(ASSETS, out), encoding="utf-8") as f:
                    self.assertEqual(f.read(), text, f"assets/{out} is stale: run tools/make-assets plists")

    def test_values_are_written_as_the_reader_reads_them(self):
        source = {
            "filename": "card.png", "scale": 1.25, "visible": False,
            "subSprite": {
                "second": {"index": 1, "filename": "b.png", "position": [10, -2.5], "opacity": 128},
                "first": {"index": 0, "filename": "", "newAnchorPoint": [0, 1], "rotation": -90},
                "third": {"filename": "c.png"},
            },
            "rects": {"hit": {"position": [0, 0], "size": [40.5, 20]}},
        }
        out, text = plists.render(source, "ui/card", anything)
        self.assertEqual(out, "ui/card.plist")
        doc = parse(text)
        self.assertEqual(doc["filename"], ("string", "card.png"))
        self.assertEqual(doc["scale"], ("real", "1.25"))
        self.assertEqual(doc["visible"], ("false", ""))
        # Entries keep the source's order (the reader gives an entry without an index its place).
        self.assertEqual(list(doc["subSprite"]), ["second", "first", "third"])
        self.assertNotIn("index", doc["subSprite"]["third"])
        self.assertEqual(doc["subSprite"]["second"],
                         {"index": ("integer", "1"), "filename": ("string", "b.png"),
                          "position": ("string", "{10,-2.5}"), "opacity": ("integer", "128")})
        self.assertEqual(doc["subSprite"]["first"]["filename"], ("string", ""))
        self.assertEqual(doc["subSprite"]["first"]["newAnchorPoint"], ("string", "{0,1}"))
        self.assertEqual(doc["rects"]["hit"]["size"], ("string", "{40.5,20}"))

    def test_sources_the_reader_would_misread_are_refused(self):
        two = lambda a, b: {"subSprite": {"a": a, "b": b}}
        cases = {
            "unknown key": {"filename": "x.png", "positon": [1, 2]},
            "unknown sub-sprite key": {"subSprite": {"a": {"tag": 3}}},
            "index past the end": two({"index": 2}, {}),
            "index used twice": two({"index": 1}, {}),
            "negative index": two({"index": -1}, {}),
            "point of one number": {"position": [3]},
            "point as text": {"position": "{1,2}"},
            "visible as text": {"visible": "false"},
            "opacity too big": {"opacity": 300},
            "rectangle without size": {"rects": {"r": {"position": [0, 0]}}},
            "subSprite not a table of tables": {"subSprite": {"a": 1}},
        }
        for what, source in cases.items():
            with self.subTest(what):
                with self.assertRaises(plists.SourceError):
                    plists.render(source, "x", anything)

    def test_a_picture_must_be_shipped(self):
        with self.assertRaisesRegex(plists.SourceError, "not under assets/"):
            plists.render({"filename": "nowhere/missing.png"}, "x", shipped)
        with self.assertRaisesRegex(plists.SourceError, "not under assets/"):
            plists.render({"filename": "../outside.png"}, "x", anything)


if __name__ == "__main__":
    unittest.main()
