#!/usr/bin/env python3
"""Runs every window-layout generator into an empty folder and compares
what it writes with the repository's assets/, byte for byte. A difference
means a layout was edited by hand or a generator (or this module) changed
its output without the assets being written again.

    python3 tools/uilayout/check_layouts.py [ASSETS_DIR]

Exits 0 when every file matches, 1 and names the files otherwise.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATORS = ["chapterui/make_chapter_ui.py", "homeui/make_home_ui.py", "battleui/make_battle_ui.py",
              "homescene/make_home_scene.py"]


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
    bad = []
    written = 0
    with tempfile.TemporaryDirectory() as out:
        for gen in GENERATORS:
            subprocess.run([sys.executable, os.path.join(HERE, "..", gen), out], check=True)
        for root, _, files in os.walk(out):
            for name in files:
                made = os.path.join(root, name)
                rel = os.path.relpath(made, out)
                written += 1
                shipped = os.path.join(assets, rel)
                if not os.path.exists(shipped):
                    bad.append(rel + " (not in assets)")
                elif not filecmp.cmp(made, shipped, shallow=False):
                    bad.append(rel)
    for rel in bad:
        print("differs from its generator:", rel)
    print("%d passed, %d failed" % (written - len(bad), len(bad)))
    return 1 if bad or written == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
