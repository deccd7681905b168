#!/usr/bin/env python3
"""Draws the chapter icons "PveIcons/{id}" (one PNG per chapter of
tables/PveCfg.json) that the result window shows after a won chapter: a
badge in the chapter's own colour with a duck, crowned for the last
chapters. Uses the shapes and PNG writer of tools/uiart.

    python3 tools/chapterui/make_chapter_icons.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "uiart"))
from make_ui_art import Canvas, circle, darken, hexc, lighten, offset, poly, rbox, star, union, write_png  # noqa: E402

SIZE = 256
COLOURS = ["#3aa0ff", "#7bc043", "#f39c12", "#1abc9c", "#e67e22", "#9b59b6",
           "#7f8c8d", "#27ae60", "#34495e", "#e74c3c", "#d35400", "#8e44ad"]


def chapter_icon(index, crowned):
    c = Canvas(SIZE, SIZE)
    base = hexc(COLOURS[index % len(COLOURS)])
    h = SIZE / 2
    c.fill(rbox(h, h + 6, h - 10, h - 14, 48), darken(base, 0.35))
    c.fill(rbox(h, h, h - 10, h - 14, 48), base, top=lighten(base, 0.35)[:3])
    c.fill(rbox(h, h, h - 26, h - 30, 36), (1, 1, 1, 0.18))
    # The duck: body, head, beak and eye.
    c.fill(offset(union(circle(h - 8, 170, 62), circle(h + 30, 104, 44)), 0, 5), darken(hexc("#ffd23f"), 0.4))
    c.fill(union(circle(h - 8, 170, 62), circle(h + 30, 104, 44)), hexc("#ffd23f"), top=hexc("#fff1a8")[:3])
    c.fill(poly([(h + 66, 100), (h + 108, 112), (h + 66, 126)]), hexc("#ff8c1a"))
    c.fill(circle(h + 40, 94, 8), hexc("#2a1a10"))
    c.fill(poly([(h - 70, 160), (h - 30, 150), (h - 40, 196)]), darken(hexc("#ffd23f"), 0.15))
    if crowned:
        crown = poly([(h + 2, 66), (h + 8, 30), (h + 22, 50), (h + 32, 22), (h + 42, 50), (h + 56, 30), (h + 60, 66)])
        c.fill(offset(crown, 0, 4), darken(hexc("#ffb300"), 0.4))
        c.fill(crown, hexc("#ffb300"), top=hexc("#ffe27a")[:3])
    # One star per step of the road, up to five.
    n = min(5, index // 2 + 1)
    for i in range(n):
        x = h + (i - (n - 1) / 2) * 36
        c.fill(star(x, 224, 15, 7), (1, 1, 1, 0.95))
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    with open(os.path.join(assets, "tables", "PveCfg.json"), encoding="utf-8") as f:
        ids = [row["Id"] for row in json.load(f)["_entryList"]]
    out = os.path.join(assets, "PveIcons")
    os.makedirs(out, exist_ok=True)
    for i, pve_id in enumerate(ids):
        c = chapter_icon(i, crowned=i >= len(ids) - 3)
        write_png(os.path.join(out, "%d.png" % pve_id), c.w, c.h, c.px)


if __name__ == "__main__":
    main()
