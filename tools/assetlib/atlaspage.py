"""One atlas page made from several SVG parts: packing, the composed page SVG, the atlas text.

The skeleton step (skeletons.py) hands its parts here. Parts are packed upright (never turned) on
one page with a gap of PADDING pixels between them and round the page edge; the page is one SVG
that nests each part's own SVG at its packed place, so one rsvg-convert run draws them all, and
the atlas text names each part's rectangle in the layout platform/skeleton/Atlas.h reads.
"""
import copy
import re
import xml.etree.ElementTree as ET

PADDING = 2
SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"

ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)


class Placed:
    """A part's rectangle on the page: top-left corner and size in pixels."""

    def __init__(self, name, x, y, w, h):
        self.name, self.x, self.y, self.w, self.h = name, x, y, w, h


def _shelves(sizes, width):
    """Shelf packing of (name, w, h) tallest first into a page `width` wide.
    Answers ({name: (x, y)}, used height) or None when a part is wider than the page."""
    places = {}
    x = y = PADDING
    shelf_h = 0
    for name, w, h in sizes:
        if w + 2 * PADDING > width:
            return None
        if x + w + PADDING > width:
            y += shelf_h + PADDING
            x, shelf_h = PADDING, 0
        places[name] = (x, y)
        x += w + PADDING
        shelf_h = max(shelf_h, h)
    return places, y + shelf_h + PADDING


def pack(sizes, max_side=None):
    """Places parts given as {name: (w, h)} on one page. Answers (page_w, page_h, [Placed]).

    Shelves, tallest part first; every page width from the widest part to all parts side by side
    is tried and the smallest area wins (then the squarer page), so the result depends only on
    the sizes and names and is the same on every run. With max_side, a page whose sides both fit
    in it beats any that does not (the smallest area is often a tall narrow page).
    """
    order = sorted(((n, w, h) for n, (w, h) in sizes.items()), key=lambda p: (-p[2], -p[1], p[0]))
    widest = max(w for _, w, _ in order)
    side_by_side = sum(w + PADDING for _, w, _ in order) + PADDING
    best = None
    for width in range(widest + 2 * PADDING, side_by_side + 1):
        packed = _shelves(order, width)
        if packed is None:
            continue
        places, height = packed
        used_w = max(x + sizes[n][0] for n, (x, _) in places.items()) + PADDING
        too_big = max_side is not None and max(used_w, height) > max_side
        key = (too_big, used_w * height, max(used_w, height), used_w)
        if best is None or key < best[0]:
            best = (key, used_w, height, places)
    _, page_w, page_h, places = best
    placed = [Placed(n, *places[n], *sizes[n]) for n, _, _ in order]
    placed.sort(key=lambda p: p.name)
    return page_w, page_h, placed


_URL_REF = re.compile(r"url\(\s*#([^)\s]+)\s*\)")


def _prefix_ids(root, prefix):
    """Renames every id inside root to prefix + id and points url(#id) and href="#id" at the new
    names, so the parts' gradients and filters (often all called "body" or "soft") stay apart."""
    ids = {el.get("id") for el in root.iter() if el.get("id")}

    def fix(value):
        value = _URL_REF.sub(lambda m: f"url(#{prefix}{m.group(1)})" if m.group(1) in ids else m.group(0), value)
        return value

    for el in root.iter():
        for attr, value in list(el.attrib.items()):
            if attr == "id":
                el.set(attr, prefix + value)
            elif attr in ("href", f"{{{XLINK_NS}}}href") and value.startswith("#") and value[1:] in ids:
                el.set(attr, "#" + prefix + value[1:])
            elif "url(" in value:
                el.set(attr, fix(value))
        if el.tag == f"{{{SVG_NS}}}style" and el.text:
            el.text = fix(el.text)


def compose(page_w, page_h, placed, svg_texts):
    """The page as one SVG: each part's content inside a nested <svg> at its packed rectangle
    (which clips it there, so a blur never bleeds into a neighbour). svg_texts: {name: text}."""
    page = ET.Element(f"{{{SVG_NS}}}svg", {
        "width": str(page_w), "height": str(page_h), "viewBox": f"0 0 {page_w} {page_h}"})
    for p in placed:
        part = ET.fromstring(svg_texts[p.name])
        _prefix_ids(part, re.sub(r"[^A-Za-z0-9_-]", "_", p.name) + "--")
        nest = ET.SubElement(page, f"{{{SVG_NS}}}svg", {
            "x": str(p.x), "y": str(p.y), "width": str(p.w), "height": str(p.h),
            "viewBox": f"0 0 {p.w} {p.h}", "overflow": "hidden"})
        for child in part:
            nest.append(copy.deepcopy(child))
    return ET.tostring(page, encoding="unicode")


def atlas_text(page_name, page_w, page_h, placed):
    """The atlas for one page: every part upright, stored whole (orig = size, offset 0)."""
    lines = ["", page_name, f"size: {page_w},{page_h}", "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for p in placed:
        lines += [p.name, "  rotate: false", f"  xy: {p.x}, {p.y}", f"  size: {p.w}, {p.h}",
                  f"  orig: {p.w}, {p.h}", "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"
