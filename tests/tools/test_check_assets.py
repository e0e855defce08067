"""tools/check-assets run on the fixture tree tests/fixtures/check-assets (a fake game with its own
assets/ and src/), asserting exactly what it reports and how it exits.

Run: python3 -m unittest test_check_assets (from tests/tools; ctest does this).
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "check-assets")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "check-assets")

# Every line the tool prints for the fixture, in order; the comment says which rule each shows.
EXPECTED = [
    # both scene files named in the file are searched; then a scene-file comment narrows to one
    "missing key: nowhere in game/json/dialog.json or game/json/park.json (src/Dialogs.cpp:10)",
    "missing key: gate in game/json/dialog.json (src/Dialogs.cpp:12)",
    # scene-keys row%d 1..3: the file has row1 and row2
    "missing key: row3 in game/json/dialog.json (src/Dialogs.cpp:13)",
    # adjacent literals are joined; a raw string is a literal too
    "missing: game/park/sky.png (src/Park.cpp:9)",
    "missing: game/park/raw.png (src/Park.cpp:10)",
    # the asset-range expansion that is not shipped, and the pattern it covers
    "missing: game/park/fish03.png (src/Park.cpp:11)",
    "pattern: game/park/fish%02d.png, checked 1..3 (src/Park.cpp:11)",
    # createFileList with a run-time count: a pattern no comment declares
    "pattern: game/park/wave%02d.png, unchecked (no asset-range) (src/Park.cpp:13)",
    "bad annotation: game/park/fish%02d.png takes 1 value list(s), got 0 (src/Park.cpp:15)",
    "missing sound: splash (src/Park.cpp:17)",
    "missing sound: whistle (src/Park.cpp:18)",
    # keys match letter case exactly; a widget of an unknown kind is skipped with its subtree;
    # the root is read into the layer and never registered
    "missing key: Gate in game/json/park.json (src/Park.cpp:21)",
    "missing key: tickMark in game/json/park.json (src/Park.cpp:22)",
    "missing key: root in game/json/park.json (src/Park.cpp:23)",
    # a skeleton widget without both of its files is skipped by the loader
    "missing key: pet in game/json/park.json (src/Park.cpp:31)",
    # a pending file still lists its findings, marked; its lookup has no scene file to go by
    "missing: game/json/shop.json (src/scenes/Shop.cpp:6) [pending]",
    "unchecked key: buy, no scene file to look in (src/scenes/Shop.cpp:7)",
    "check-assets: 3 source file(s); checked 16 path(s), 4 sound(s), 15 key(s); "
    "14 finding(s) (1 in pending files), 2 unchecked",
]


def run(*args):
    """The tool's exit status and output lines."""
    p = subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout.splitlines(), p.stderr


class CheckAssetsTest(unittest.TestCase):
    def test_reports_exactly_the_fixture_findings(self):
        status, lines, err = run("--root", FIXTURE)
        self.assertEqual(err, "")
        self.assertEqual(lines, EXPECTED)
        self.assertEqual(status, 0, "without --strict findings never fail")

    def test_strict_fails_only_for_findings_outside_pending_files(self):
        cases = [
            ([], 1),                                                       # Park and Dialogs
            ([os.path.join(FIXTURE, "src", "scenes")], 0),                 # only the pending Shop
            ([os.path.join(FIXTURE, "src", "scenes", "Shop.cpp"),
              os.path.join(FIXTURE, "src", "Dialogs.cpp")], 1),
        ]
        for paths, expected in cases:
            with self.subTest(paths=[os.path.relpath(p, FIXTURE) for p in paths]):
                status, lines, _ = run("--root", FIXTURE, "--strict", *paths)
                self.assertEqual(status, expected, "\n".join(lines))

    def test_json_report_carries_the_same_findings(self):
        status, lines, _ = run("--root", FIXTURE, "--strict", "--json")
        report = json.loads("\n".join(lines))
        self.assertEqual(status, 1)
        self.assertTrue(report["failed"])
        self.assertEqual(report["sources"], ["src/Dialogs.cpp", "src/Park.cpp", "src/scenes/Shop.cpp"])
        self.assertEqual(report["checked"], {"paths": 16, "sounds": 4, "keys": 15})
        text_places = [line.rsplit("(", 1)[1].split(")")[0] for line in EXPECTED
                       if not line.startswith(("pattern:", "unchecked key:", "check-assets:"))]
        self.assertEqual([f"{f['file']}:{f['line']}" for f in report["findings"]], text_places)
        self.assertEqual([f["file"] for f in report["findings"] if f["pending"]], ["src/scenes/Shop.cpp"])
        missing_key = next(f for f in report["findings"] if f["kind"] == "missing-key")
        self.assertEqual(missing_key["scenes"], ["game/json/dialog.json", "game/json/park.json"])

    def test_no_sources_passes_strict_and_says_nothing_was_checked(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "assets"))
            os.makedirs(os.path.join(root, "src"))
            with open(os.path.join(root, "src", "CMakeLists.txt"), "w") as f:
                f.write("# no sources yet\n")
            status, lines, _ = run("--root", root, "--strict")
        self.assertEqual(status, 0)
        self.assertEqual(lines, ["check-assets: no C++ sources in src: nothing checked"])


if __name__ == "__main__":
    unittest.main()
