"""Shared pieces of the asset pipeline: the context every step writes through, and step discovery."""
import hashlib
import importlib
import os
import pkgutil
import shutil
import subprocess
import tempfile


class Context:
    """Paths and helpers for a pipeline step.

    art:    the art/ folder (sources)
    assets: the assets/ folder (made files, committed)
    Outputs are written only when their bytes differ, so repeated runs change nothing.
    """

    def __init__(self, root):
        self.root = root
        self.art = os.path.join(root, "art")
        self.assets = os.path.join(root, "assets")
        self.changed = 0
        self.unchanged = 0
        self.errors = 0
        self._tmp = tempfile.mkdtemp(prefix="make-assets-")

    def art_path(self, *parts):
        return os.path.join(self.art, *parts)

    def asset_path(self, *parts):
        return os.path.join(self.assets, *parts)

    def tmp_path(self, name):
        """A scratch file path inside this run's temporary folder."""
        return os.path.join(self._tmp, name)

    def write_bytes(self, rel_path, data):
        """Writes assets/<rel_path> if its content changed. Answers True when it wrote."""
        path = self.asset_path(rel_path)
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    self.unchanged += 1
                    return False
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
        self.changed += 1
        return True

    def write_text(self, rel_path, text):
        return self.write_bytes(rel_path, text.encode("utf-8"))

    def copy_file(self, src, rel_path):
        with open(src, "rb") as f:
            return self.write_bytes(rel_path, f.read())

    def run(self, args, **kw):
        """Runs a tool; a failure is reported and counted, and answers None."""
        try:
            return subprocess.run(args, check=True, capture_output=True, **kw)
        except (subprocess.CalledProcessError, FileNotFoundError) as e:
            err = getattr(e, "stderr", b"") or b""
            self.error(f"{' '.join(map(str, args))}: {e} {err.decode(errors='replace').strip()}")
            return None

    def error(self, message):
        print(f"make-assets: error: {message}")
        self.errors += 1

    def digest(self, *parts):
        h = hashlib.sha1()
        for p in parts:
            h.update(p if isinstance(p, bytes) else str(p).encode())
        return h.hexdigest()[:12]

    def __del__(self):
        shutil.rmtree(self._tmp, ignore_errors=True)


def discover_steps():
    """Every module of this package that defines STEP and build(ctx), by ORDER then name."""
    steps = []
    for info in pkgutil.iter_modules(__path__):
        mod = importlib.import_module(f"{__name__}.{info.name}")
        if hasattr(mod, "STEP") and hasattr(mod, "build"):
            steps.append(mod)
    steps.sort(key=lambda m: (getattr(m, "ORDER", 50), m.STEP))
    return steps
