"""Reads the indexed-colour PNG a headless run writes and checks facts of
its pixels, for the examples' picture checks (Python's standard library
alone)."""
import sys
from pathlib import Path

# The PNG reader of the repository's tools, beside this folder.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tools"))
from indexed_png import IndexedPng  # noqa: E402


def read_indexed_png(path):
    """The colour numbers of an indexed PNG, as rows of ints."""
    try:
        return IndexedPng(path).rows
    except ValueError as e:
        raise SystemExit(str(e))


class PictureCheck:
    """Facts about one picture: each failed fact is kept, and finish() prints
    them all and exits 1, or prints what was shown and returns."""

    def __init__(self, path):
        self.shot = read_indexed_png(path)
        self.failures = []

    def expect(self, what, x, y, colour):
        found = self.shot[y][x]
        if found != colour:
            self.failures.append(f"{what}: pixel ({x}, {y}) is {found}, expected {colour}")

    def colours_in(self, x1, y1, x2, y2):
        """The set of colour numbers in a rectangle, corners included."""
        return {self.shot[y][x] for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)}

    def fail(self, what):
        self.failures.append(what)

    def finish(self, shown):
        for failure in self.failures:
            print("FAIL:", failure)
        if self.failures:
            sys.exit(1)
        print("ok:", shown)
