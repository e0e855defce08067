"""Pictures: art/pictures/**/*.svg (and *.variants.toml) become assets/**/*.png via rsvg-convert.

  art/pictures/button/home.svg              -> assets/button/home.png
  art/pictures/button/snapshot/x.variants.toml
      [[picture]] path = "email.png", template = "email.svg.in", set = { face = "#2FA4E7" }
                                            -> assets/button/snapshot/email.png

Each SVG is rasterised at its own width and height (which must equal its viewBox). Before drawing,
every source is checked against the rules of art/STYLE.md that a machine can check: whole-pixel
width and height matching the viewBox, no <text>, and no reference to anything outside the file.
A source that breaks a rule is reported and skipped; the others still build.

rsvg-convert writes the same bytes for the same SVG, so with ctx.write_bytes a second run on
unchanged sources changes nothing. Template syntax, the variants file format and the scene writer
are described in art/pictures/README.md.
"""
import concurrent.futures
import os
import re
import string
import subprocess
import tomllib
import xml.etree.ElementTree as ET

STEP = "pictures"
ORDER = 20

SVG_NS = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"
# Elements that would put words or outside files into a picture (see art/STYLE.md).
OUTSIDE_URL = re.compile(r"url\(\s*['\"]?(?!#)")
FORBIDDEN_TAGS = {"text", "tspan", "textPath", "foreignObject", "script", "font", "font-face"}


class Job:
    """One PNG to make: where it goes, the SVG text it comes from, and a name for messages."""

    def __init__(self, out_rel, svg_text, source):
        self.out_rel = out_rel
        self.svg_text = svg_text
        self.source = source
        self.size = None


def _rel(path, base):
    return os.path.relpath(path, base).replace(os.sep, "/")


def collect_jobs(ctx):
    """Every picture under art/pictures as a Job, in path order. Bad variant files are reported."""
    root = ctx.art_path("pictures")
    jobs = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.endswith(".svg"):
                with open(path, encoding="utf-8") as f:
                    jobs.append(Job(_rel(path, root)[: -len(".svg")] + ".png", f.read(), _rel(path, ctx.root)))
            elif name.endswith(".variants.toml"):
                jobs.extend(_variant_jobs(ctx, path, root))
    seen = {}
    unique = []
    for job in jobs:
        if job.out_rel in seen:
            ctx.error(f"{job.source}: assets/{job.out_rel} is also made by {seen[job.out_rel]}")
            continue
        seen[job.out_rel] = job.source
        unique.append(job)
    return unique


def _variant_jobs(ctx, toml_path, root):
    """The pictures one variants file lists: each is its template with the `set` values filled in."""
    where = _rel(toml_path, ctx.root)
    folder = os.path.dirname(toml_path)
    try:
        with open(toml_path, "rb") as f:
            table = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        ctx.error(f"{where}: {e}")
        return []
    jobs = []
    templates = {}
    for i, entry in enumerate(table.get("picture", []), 1):
        label = f"{where} picture {i}"
        out, tmpl = entry.get("path"), entry.get("template")
        values = entry.get("set", {})
        if not isinstance(out, str) or not out.endswith(".png") or not _is_plain_relative(out):
            ctx.error(f"{label}: path must be a .png path inside this folder, got {out!r}")
            continue
        if not isinstance(tmpl, str) or not tmpl.endswith(".svg.in") or not _is_plain_relative(tmpl):
            ctx.error(f"{label}: template must be a .svg.in file inside this folder, got {tmpl!r}")
            continue
        if tmpl not in templates:
            try:
                with open(os.path.join(folder, tmpl), encoding="utf-8") as f:
                    templates[tmpl] = string.Template(f.read())
            except OSError as e:
                ctx.error(f"{label}: {e}")
                templates[tmpl] = None
        if templates[tmpl] is None:
            continue
        try:
            text = templates[tmpl].substitute({k: str(v) for k, v in values.items()})
        except (KeyError, ValueError) as e:
            ctx.error(f"{label}: template {tmpl} needs a value for {e}")
            continue
        out_rel = _rel(os.path.join(folder, out), root)
        jobs.append(Job(out_rel, text, f"{label} ({out})"))
    if not table.get("picture"):
        ctx.error(f"{where}: lists no [[picture]]")
    return jobs


def _is_plain_relative(p):
    return not os.path.isabs(p) and ".." not in p.replace("\\", "/").split("/")


def check_svg(text):
    """The rule a source breaks, or None. On success answers (None, (width, height))."""
    try:
        svg = ET.fromstring(text)
    except ET.ParseError as e:
        return f"not well-formed XML: {e}", None
    if svg.tag != SVG_NS + "svg":
        return "the root element is not an SVG <svg> in the SVG namespace", None
    try:
        w, h = int(svg.get("width", "")), int(svg.get("height", ""))
    except ValueError:
        return "width and height must be whole pixel numbers", None
    if w < 1 or h < 1:
        return "width and height must be at least 1", None
    view = re.split(r"[\s,]+", (svg.get("viewBox") or "").strip())
    try:
        if [float(v) for v in view] != [0, 0, w, h]:
            return f"viewBox must be \"0 0 {w} {h}\" (one unit per pixel), got {svg.get('viewBox')!r}", None
    except ValueError:
        return f"viewBox must be \"0 0 {w} {h}\", got {svg.get('viewBox')!r}", None
    for el in svg.iter():
        tag = el.tag.replace(SVG_NS, "") if isinstance(el.tag, str) else ""
        if tag in FORBIDDEN_TAGS:
            return f"<{tag}> is not allowed (the game draws words with labels)", None
        for attr in ("href", XLINK_HREF):
            ref = el.get(attr)
            if ref is not None and not ref.startswith("#") and not ref.startswith("data:"):
                return f"<{tag}> refers to {ref!r} outside the file", None
        styles = list(el.attrib.values()) + ([el.text or ""] if tag == "style" else [])
        if any(OUTSIDE_URL.search(v) or "@import" in v or "@font-face" in v for v in styles):
            return f"<{tag}> refers through url() to something outside the file", None
    return None, (w, h)


def rasterise(svg_text, size):
    """PNG bytes of an SVG at size (width, height), or raises RuntimeError with rsvg's message."""
    w, h = size
    try:
        done = subprocess.run(
            ["rsvg-convert", "--format", "png", "--width", str(w), "--height", str(h)],
            input=svg_text.encode("utf-8"), capture_output=True, check=False)
    except FileNotFoundError:
        raise RuntimeError("rsvg-convert is missing (scripts/install-deps --tools installs librsvg2-bin)")
    if done.returncode != 0 or not done.stdout.startswith(b"\x89PNG"):
        raise RuntimeError(done.stderr.decode(errors="replace").strip() or f"exit code {done.returncode}")
    return done.stdout


def _check_generated_sources(ctx):
    """Pictures written by a generator (tools/assetlib/scenes.py, wardrobe.py) must match what it
    would write now, so that a hand edit of a written file, or a table changed without running its
    generator, cannot go unnoticed."""
    from . import scenes, wardrobe
    for module in (scenes, wardrobe):
        name = module.__name__.rsplit(".", 1)[-1]
        try:
            sources = module.all_sources()
        except ValueError as e:
            ctx.error(f"tools/assetlib/{name}.py: {e}")
            continue
        for rel, text in sources.items():
            path = ctx.art_path("pictures", rel)
            try:
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                ctx.error(f"art/pictures/{rel} is out of date: run tools/assetlib/{name}.py")


def build(ctx):
    _check_generated_sources(ctx)
    jobs = []
    for job in collect_jobs(ctx):
        problem, size = check_svg(job.svg_text)
        if problem:
            ctx.error(f"{job.source}: {problem}")
            continue
        job.size = size
        jobs.append(job)
    # rsvg-convert runs in parallel; writing and reporting stay on this thread, in path order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = [pool.submit(rasterise, j.svg_text, j.size) for j in jobs]
        for job, fut in zip(jobs, futures):
            try:
                png = fut.result()
            except RuntimeError as e:
                ctx.error(f"{job.source}: rsvg-convert: {e}")
                continue
            if ctx.write_bytes(job.out_rel, png):
                print(f"  wrote assets/{job.out_rel} ({job.size[0]}x{job.size[1]})")
