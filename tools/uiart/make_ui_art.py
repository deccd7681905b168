#!/usr/bin/env python3
"""Draws the game's UI art (panels, buttons, bars, coins, the guide hand, the
eight buff icons and one icon per chapter of tables/PveCfg.json) from
signed-distance shapes so that every edge is smooth. Pure python3: no
imaging library needed.

    python3 tools/uiart/make_ui_art.py [ASSETS_DIR]

packs every sprite into one atlas, ASSETS_DIR/Sprites/Atlas.png, and lists
them in ASSETS_DIR/Sprites/Atlas.json by resource path ("Sprites/Panel",
"BuffIcons/Crit", "PveIcons/101") with their pixel rectangle and slice
border, so a whole window draws from one texture. ASSETS_DIR defaults to the repository's assets/.
"""
import json
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- png writer


def write_png(path, w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b, a = px[y * w + x]
            raw += bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


# ------------------------------------------------------------ distance shapes
# Every shape answers the signed distance in pixels (negative inside).


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rbox(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def poly(pts):
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1
        j = n - 1
        for i in range(n):
            ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
            wx, wy = x - pts[i][0], y - pts[i][1]
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1 = y >= pts[i][1]
            c2 = y < pts[j][1]
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def offset(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def grow(f, r):
    return lambda x, y: f(x, y) - r


def heart(cx, cy, s):
    return union(circle(cx - s * 0.5, cy - s * 0.2, s * 0.55), circle(cx + s * 0.5, cy - s * 0.2, s * 0.55),
                 poly([(cx - s * 1.02, cy + s * 0.02), (cx + s * 1.02, cy + s * 0.02), (cx, cy + s * 1.15)]))


def star(cx, cy, r1, r2, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = rot + i * math.pi / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return poly(pts)


# ------------------------------------------------------------------- canvas


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (w * h)

    def fill(self, shape, color, top=None, soft=0.8):
        """Paints a shape; top (r,g,b) makes a vertical gradient from top to color."""
        w, h = self.w, self.h
        for y in range(h):
            k = y / max(1, h - 1)
            for x in range(w):
                d = shape(x + 0.5, y + 0.5)
                cov = max(0.0, min(1.0, 0.5 - d / soft))
                if cov <= 0:
                    continue
                if top:
                    c = tuple(top[i] + (color[i] - top[i]) * k for i in range(3))
                else:
                    c = color[:3]
                a = cov * (color[3] if len(color) > 3 else 1.0)
                r0, g0, b0, a0 = self.px[y * w + x]
                ao = a + a0 * (1 - a)
                if ao <= 0:
                    continue
                self.px[y * w + x] = ((c[0] * a + r0 * a0 * (1 - a)) / ao, (c[1] * a + g0 * a0 * (1 - a)) / ao,
                                      (c[2] * a + b0 * a0 * (1 - a)) / ao, ao)

    def save(self, path):
        SHEET.append((path, self))


# Every sprite drawn, in order: (path without extension, canvas).
SHEET = []

# Empty pixels around each sprite, filled with copies of its edge, so that
# filtering at a sprite's border never reads its neighbour.
PAD = 2


def pack(items, width):
    """Shelf packing, tallest first: {name: (x, y)} and the atlas height."""
    places, x, y, shelf = {}, 0, 0, 0
    for name, c in sorted(items, key=lambda it: (-it[1].h, -it[1].w, it[0])):
        w, h = c.w + 2 * PAD, c.h + 2 * PAD
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + PAD, y + PAD)
        x += w
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf:
        height *= 2
    return places, height


def write_atlas(assets, sheet, metas, width=1024):
    items = []
    for path, c in sheet:
        name = os.path.relpath(path, assets).replace(os.sep, "/")
        if name.endswith(".png"):
            name = name[:-4]
        items.append((name, c))
    places, height = pack(items, width)
    px = [(0.0, 0.0, 0.0, 0.0)] * (width * height)
    for name, c in items:
        ox, oy = places[name]
        for y in range(-PAD, c.h + PAD):
            sy = min(max(y, 0), c.h - 1)
            row = (oy + y) * width
            for x in range(-PAD, c.w + PAD):
                sx = min(max(x, 0), c.w - 1)
                px[row + ox + x] = c.px[sy * c.w + sx]
    sprites = {}
    for name, c in sorted(items):
        entry = {"Rect": [places[name][0], places[name][1], c.w, c.h]}
        entry.update(metas.get(name, {}))
        sprites[name] = entry
    write_png(os.path.join(assets, "Sprites", "Atlas.png"), width, height, px)
    lines = ["  %s: %s" % (json.dumps(n), json.dumps(e)) for n, e in sorted(sprites.items())]
    with open(os.path.join(assets, "Sprites", "Atlas.json"), "w") as f:
        f.write('{"Size": [%d, %d], "Sprites": {\n%s\n}}\n' % (width, height, ",\n".join(lines)))


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


def lighten(c, k):
    return tuple(c[i] + (1 - c[i]) * k for i in range(3)) + (c[3],)


def darken(c, k):
    return tuple(c[i] * (1 - k) for i in range(3)) + (c[3],)


# ---------------------------------------------------------------- the sprites

def button(path, base, size=120, r=38):
    """A candy button: darker lip below, gradient face, a gloss on top."""
    c = Canvas(size, size)
    h = size / 2
    c.fill(rbox(h, h + 3, h - 2, h - 5, r), darken(base, 0.35))
    c.fill(rbox(h, h - 2, h - 3, h - 7, r - 2), base, top=lighten(base, 0.35)[:3])
    c.fill(rbox(h, size * 0.27, h - 16, size * 0.09, size * 0.09), (1, 1, 1, 0.35))
    c.save(path + ".png")
    return {"Border": [44, 44, 44, 44]}


def panel(path):
    c = Canvas(96, 96)
    c.fill(rbox(48, 50, 46, 45, 28), (0.8, 0.78, 0.85, 1))
    c.fill(rbox(48, 47, 45, 44, 27), (1, 1, 1, 1), top=(1, 1, 1))
    c.save(path + ".png")
    return {"Border": [34, 34, 34, 34]}


def header(path):
    c = Canvas(96, 96)
    c.fill(rbox(48, 48, 47, 47, 30), hexc("#ff9f1c"), top=hexc("#ffd35c")[:3])
    c.fill(rbox(48, 30, 38, 10, 10), (1, 1, 1, 0.3))
    c.save(path + ".png")
    return {"Border": [34, 34, 34, 34]}


def tipbg(path):
    c = Canvas(64, 64)
    c.fill(rbox(32, 32, 31, 31, 22), (0.08, 0.07, 0.12, 0.78))
    c.save(path + ".png")
    return {"Border": [24, 24, 24, 24]}


def pill(path, color, top=None, w=64, h=32):
    c = Canvas(w, h)
    c.fill(rbox(w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1), color, top=top)
    c.save(path + ".png")
    return {"Border": [15, 15, 15, 15]}


def bar_bg(path):
    c = Canvas(64, 32)
    c.fill(rbox(32, 16, 31, 15, 15), (0.15, 0.12, 0.22, 0.85))
    c.fill(rbox(32, 17, 28, 12, 12), (0.05, 0.04, 0.08, 0.6))
    c.save(path + ".png")
    return {"Border": [15, 15, 15, 15]}


def disc(path, size=64, color=(1, 1, 1, 1)):
    c = Canvas(size, size)
    c.fill(circle(size / 2, size / 2, size / 2 - 1), color)
    c.save(path + ".png")


def ring(path, size=128):
    # The joystick's base: a light rim around a faint fill, so it reads over
    # grass and water without hiding the fight under it.
    c = Canvas(size, size)
    h = size / 2
    c.fill(circle(h, h, h - 9), (1, 1, 1, 0.16))
    c.fill(subtract(circle(h, h, h - 1), circle(h, h, h - 9)), (1, 1, 1, 0.85))
    c.save(path + ".png")


def toggle_box(path):
    c = Canvas(64, 64)
    c.fill(rbox(32, 34, 29, 28, 14), (0.7, 0.68, 0.78, 1))
    c.fill(rbox(32, 31, 28, 27, 13), (1, 1, 1, 1))
    c.save(path + ".png")


def checkmark(path):
    c = Canvas(64, 64)
    tick = poly([(12, 32), (22, 22), (29, 32), (46, 10), (56, 20), (29, 50)])
    c.fill(offset(tick, 0, 3), darken(hexc("#2bb24c"), 0.4))
    c.fill(tick, hexc("#3ad45e"), top=hexc("#7cf08e")[:3])
    c.save(path + ".png")


def coin(path, size=96):
    c = Canvas(size, size)
    h = size / 2
    c.fill(circle(h, h + 3, h - 3), hexc("#c77800"))
    c.fill(circle(h, h, h - 4), hexc("#ffb300"), top=hexc("#ffe27a")[:3])
    c.fill(subtract(circle(h, h, h - 14), circle(h, h, h - 20)), hexc("#e69500"))
    c.fill(star(h, h + 1, size * 0.22, size * 0.1), hexc("#fff3c0"))
    c.fill(rbox(h - size * 0.18, h - size * 0.28, size * 0.08, size * 0.04, size * 0.04), (1, 1, 1, 0.6))
    c.save(path + ".png")


def hand(path, size=128):
    """A pointing hand for the guides: the index finger up, the other three
    curled beside it, the thumb across the palm."""
    c = Canvas(size, size)
    s = size / 128
    line = (0.3, 0.17, 0.1, 1)
    skin, skin_top = hexc("#ffd9b3"), hexc("#fff0e0")[:3]
    finger = rbox(44 * s, 38 * s, 11 * s, 32 * s, 11 * s)
    palm = rbox(64 * s, 88 * s, 30 * s, 24 * s, 14 * s)
    curls = [rbox(78 * s, (58 + 13 * i) * s, 17 * s, 7.5 * s, 7 * s) for i in range(3)]
    thumb = rbox(54 * s, 94 * s, 20 * s, 8 * s, 8 * s)
    body = union(finger, palm, *curls)
    c.fill(offset(grow(body, 5 * s), 0, 3 * s), (0, 0, 0, 0.25))
    c.fill(grow(body, 5 * s), line)
    c.fill(body, skin, top=skin_top)
    for cu in curls:
        c.fill(grow(cu, 2 * s), line)
        c.fill(cu, skin, top=skin_top)
    c.fill(grow(thumb, 3 * s), line)
    c.fill(thumb, skin, top=skin_top)
    c.fill(rbox(44 * s, 16 * s, 6 * s, 4 * s, 3 * s), (1, 1, 1, 0.75))
    c.fill(rbox(62 * s, 120 * s, 26 * s, 6 * s, 5 * s), hexc("#4f8cff"))
    c.save(path + ".png")


def arrow(path, size=64):
    """The edge marker's pointer: a slim triangle pointing up, white (the
    marker tints it). Its tip is far sharper than its base corners: a
    near-equilateral triangle turned by a third of a turn looks unturned, so
    a turned one was read as pointing elsewhere."""
    c = Canvas(size, size)
    s = size / 64
    tri = grow(poly([(32 * s, 4 * s), (49 * s, 58 * s), (15 * s, 58 * s)]), 2 * s)
    c.fill(tri, (1, 1, 1, 1))
    c.save(path + ".png")


def lock_icon(path, size=128):
    """A padlock: a grey shackle over a golden body with a keyhole."""
    c = Canvas(size, size)
    line = (0.2, 0.16, 0.14, 1)
    shackle = subtract(rbox(64, 46, 30, 34, 30), rbox(64, 50, 17, 26, 17))
    body = rbox(64, 84, 40, 30, 10)
    keyhole = union(circle(64, 78, 8), poly([(58, 80), (70, 80), (67, 100), (61, 100)]))
    c.fill(offset(grow(union(shackle, body), 4), 0, 3), (0, 0, 0, 0.25))
    c.fill(grow(union(shackle, body), 4), line)
    c.fill(shackle, hexc("#c9c4cf"), top=(1, 1, 1))
    c.fill(body, hexc("#ffb300"), top=hexc("#ffe27a")[:3])
    c.fill(rbox(64, 64, 34, 4, 3), (1, 1, 1, 0.45))
    c.fill(keyhole, line)
    c.save(path + ".png")


def rescue_icon(path, size=256):
    """A duckling in a red and white lifebuoy: the rescue task."""
    c = Canvas(size, size)
    s = size / 128
    line = (0.3, 0.15, 0.1, 1)
    duck = hexc("#ffd23f")
    head = circle(64 * s, 38 * s, 22 * s)
    c.fill(offset(grow(head, 3 * s), 0, 2 * s), (0, 0, 0, 0.2))
    c.fill(grow(head, 3 * s), line)
    c.fill(head, duck, top=hexc("#fff1a8")[:3])
    c.fill(poly([(82 * s, 38 * s), (102 * s, 44 * s), (82 * s, 52 * s)]), hexc("#ff8c1a"))
    c.fill(circle(72 * s, 32 * s, 4 * s), line)
    cx, cy = 64 * s, 82 * s
    ring = subtract(circle(cx, cy, 38 * s), circle(cx, cy, 20 * s))
    c.fill(offset(grow(ring, 3 * s), 0, 3 * s), (0, 0, 0, 0.25))
    c.fill(grow(ring, 3 * s), line)
    c.fill(ring, (1, 1, 1, 1))
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        band = rbox(cx + math.cos(a) * 29 * s, cy + math.sin(a) * 29 * s, 10 * s, 10 * s, 2 * s)
        c.fill(lambda x, y, band=band: max(band(x, y), ring(x, y)), hexc("#ff3b30"))
    c.save(path + ".png")


def badge(c, base):
    size = c.w
    h = size / 2
    c.fill(circle(h, h + 4, h - 4), darken(base, 0.4))
    c.fill(circle(h, h, h - 5), base, top=lighten(base, 0.45)[:3])
    c.fill(subtract(circle(h, h, h - 5), circle(h, h, h - 11)), (1, 1, 1, 0.35))


def icon(path, base, draw):
    c = Canvas(128, 128)
    badge(c, base)
    draw(c)
    c.save(path + ".png")


def with_outline(c, shape, color, top=None, line=(0.16, 0.1, 0.2, 1), w=4):
    c.fill(offset(grow(shape, w), 0, 3), (0, 0, 0, 0.25))
    c.fill(grow(shape, w), line)
    c.fill(shape, color, top=top)


def draw_sword(c):
    blade = poly([(64, 14), (76, 30), (72, 78), (56, 78), (52, 30)])
    guard = rbox(64, 82, 26, 6, 5)
    grip = rbox(64, 98, 6, 12, 4)
    pommel = circle(64, 114, 7)
    with_outline(c, union(blade, guard, grip, pommel), (0.82, 0.88, 0.95, 1), top=(1, 1, 1))
    c.fill(poly([(64, 18), (70, 30), (66, 74), (64, 74)]), (1, 1, 1, 0.6))
    c.fill(guard, hexc("#ffb300"))
    c.fill(pommel, hexc("#ffb300"))


def draw_boot(c):
    wing = union(poly([(22, 56), (54, 42), (50, 58)]), poly([(18, 70), (52, 58), (50, 72)]),
                 poly([(24, 84), (52, 72), (52, 86)]))
    boot = union(rbox(70, 60, 14, 26, 8), rbox(78, 90, 28, 12, 10))
    with_outline(c, union(wing, boot), (1, 1, 1, 1), top=(1, 1, 1))
    c.fill(boot, hexc("#3aa0ff"), top=hexc("#8fd0ff")[:3])
    c.fill(rbox(70, 40, 16, 5, 4), hexc("#ffe44b"))


def draw_maxhp(c):
    h = heart(64, 60, 30)
    with_outline(c, h, hexc("#ff4d6d"), top=hexc("#ff9aa8")[:3])
    plus = union(rbox(64, 66, 6, 18, 3), rbox(64, 66, 18, 6, 3))
    c.fill(plus, (1, 1, 1, 1))
    c.fill(circle(50, 48, 6), (1, 1, 1, 0.55))


def draw_heal(c):
    h = heart(64, 60, 30)
    with_outline(c, h, hexc("#ff6f91"), top=hexc("#ffb3c4")[:3])
    cross = union(rbox(64, 66, 5, 16, 2), rbox(64, 66, 16, 5, 2))
    c.fill(grow(cross, 3), (1, 1, 1, 1))
    c.fill(cross, hexc("#2bc45a"))


def draw_atkspeed(c):
    bolt = poly([(72, 12), (36, 70), (60, 70), (50, 116), (92, 52), (66, 52), (80, 12)])
    with_outline(c, bolt, hexc("#ffe44b"), top=(1, 1, 0.85))


def draw_coin(c):
    for i, (x, y) in enumerate([(44, 84), (84, 84), (64, 56)]):
        s = union(circle(x, y, 24))
        with_outline(c, s, hexc("#ffb300"), top=hexc("#ffe27a")[:3], w=3)
        c.fill(subtract(circle(x, y, 16), circle(x, y, 12)), hexc("#e08c00"))


def draw_drop(c):
    drop = union(circle(64, 78, 28), poly([(64, 14), (40, 66), (88, 66)]))
    with_outline(c, drop, hexc("#e0233a"), top=hexc("#ff7a8a")[:3])
    c.fill(rbox(52, 76, 5, 12, 5), (1, 1, 1, 0.55))


def draw_crit(c):
    burst = star(64, 66, 50, 26, n=8, rot=-math.pi / 2)
    with_outline(c, burst, hexc("#ff7b1c"), top=hexc("#ffd35c")[:3])
    c.fill(star(64, 66, 24, 11, n=8), (1, 1, 0.9, 1))


# ------------------------------------------------- pictures of the HUD font
# The floating numbers' font ("Hud/DigitFont") draws ">" (a critical hit) and
# "<" (life stolen) as these shapes: white, the coverage in alpha, so the
# number's own colour and outline tint them like any glyph.


def glyph_picture(path, shape, size=128):
    c = Canvas(size, size)
    c.fill(shape, (1, 1, 1, 1))
    write_png(path, size, size, [(1, 1, 1, a) for (_, _, _, a) in c.px])


def crit_glyph_shape():
    burst = star(64, 64, 62, 42, n=10, rot=-math.pi / 2)
    bang = union(poly([(54, 22), (74, 22), (69, 78), (59, 78)]), circle(64, 96, 9))
    return subtract(burst, bang)


def suck_glyph_shape():
    h = heart(64, 52, 36)
    plus = union(rbox(64, 62, 7, 22, 3), rbox(64, 62, 22, 7, 3))
    return subtract(h, plus)


BUFFS = [
    ("AddAtk", "#ff5a5a", draw_sword),
    ("AddMoveSpeed", "#2dd4bf", draw_boot),
    ("AddMaxHp", "#ff8fab", draw_maxhp),
    ("HealHp", "#52d273", draw_heal),
    ("AddAttackSpeed", "#7c5cff", draw_atkspeed),
    ("GotCoin", "#ffa62b", draw_coin),
    ("SuckBlood", "#b5179e", draw_drop),
    ("Crit", "#ff4d00", draw_crit),
]


# ------------------------------------------------------------ chapter icons

CHAPTER_ICON_SIZE = 256
CHAPTER_COLOURS = ["#3aa0ff", "#7bc043", "#f39c12", "#1abc9c", "#e67e22", "#9b59b6",
                   "#7f8c8d", "#27ae60", "#34495e", "#e74c3c", "#d35400", "#8e44ad"]


def chapter_icon(path, index, crowned):
    """A badge in the chapter's own colour with a duck, crowned for the last
    chapters, one star per step of the road."""
    c = Canvas(CHAPTER_ICON_SIZE, CHAPTER_ICON_SIZE)
    base = hexc(CHAPTER_COLOURS[index % len(CHAPTER_COLOURS)])
    h = CHAPTER_ICON_SIZE / 2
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
    c.save(path + ".png")


def chapter_ids(assets):
    with open(os.path.join(assets, "tables", "PveCfg.json"), encoding="utf-8") as f:
        return [row["Id"] for row in json.load(f)["_entryList"]]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    sprites = os.path.join(assets, "Sprites")
    buffs = os.path.join(assets, "BuffIcons")
    os.makedirs(sprites, exist_ok=True)

    metas = {}

    def put(name, meta):
        if meta:
            metas["Sprites/" + name] = meta

    put("Panel", panel(os.path.join(sprites, "Panel")))
    put("Header", header(os.path.join(sprites, "Header")))
    put("TipBg", tipbg(os.path.join(sprites, "TipBg")))
    for name, color in [("ButtonYellow", "#ffc21c"), ("ButtonGreen", "#3ccf5a"), ("ButtonBlue", "#3a9bff"),
                        ("ButtonRed", "#ff5252"), ("ButtonGrey", "#a9a4b3")]:
        put(name, button(os.path.join(sprites, name), hexc(color)))
    put("BarBg", bar_bg(os.path.join(sprites, "BarBg")))
    put("BarFill", pill(os.path.join(sprites, "BarFill"), (1, 1, 1, 1)))
    put("Pill", pill(os.path.join(sprites, "Pill"), (1, 1, 1, 1), w=48, h=48))
    disc(os.path.join(sprites, "Circle"))
    ring(os.path.join(sprites, "Ring"))
    toggle_box(os.path.join(sprites, "ToggleBox"))
    checkmark(os.path.join(sprites, "Checkmark"))
    coin(os.path.join(sprites, "Coin"))
    hand(os.path.join(sprites, "Hand"))
    arrow(os.path.join(sprites, "Arrow"))
    lock_icon(os.path.join(sprites, "IconLock"))
    rescue_icon(os.path.join(sprites, "IconRescue"))
    for name, color, draw in BUFFS:
        icon(os.path.join(buffs, name), hexc(color), draw)
    ids = chapter_ids(assets)
    for i, pve_id in enumerate(ids):
        chapter_icon(os.path.join(assets, "PveIcons", str(pve_id)), i, crowned=i >= len(ids) - 3)
    hud = os.path.join(assets, "Hud")
    os.makedirs(hud, exist_ok=True)
    glyph_picture(os.path.join(hud, "GlyphCrit.png"), crit_glyph_shape())
    glyph_picture(os.path.join(hud, "GlyphSuck.png"), suck_glyph_shape())
    digit_font = {"Face": "", "Pictures": {">": {"Image": "Hud/GlyphCrit.png", "Size": 0.9, "Top": 0.8},
                                           "<": {"Image": "Hud/GlyphSuck.png", "Size": 0.8, "Top": 0.72}}}
    with open(os.path.join(hud, "DigitFont.json"), "w", encoding="utf-8") as f:
        json.dump(digit_font, f, indent=1)
        f.write("\n")
    # Wide enough that the chapter icons share two rows with everything else.
    write_atlas(assets, SHEET, metas, width=2048)
    print("ui atlas written to", os.path.normpath(os.path.join(sprites, "Atlas.png")))


if __name__ == "__main__":
    main()
