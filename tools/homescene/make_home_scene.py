#!/usr/bin/env python3
"""Writes the home scene: the character on a scrolling background, and the
continue prompt's layout.

    python3 tools/homescene/make_home_scene.py [ASSETS_DIR]

writes ASSETS_DIR/Scenes/Home.json, ASSETS_DIR/HomeUI/UIContinueWnd.json and
the background pattern ASSETS_DIR/Home/HomeBg.png (it tiles seamlessly, so
the scrolling never shows a seam). Pure python3, no imaging library.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "uilayout"))
sys.path.insert(0, os.path.join(HERE, "..", "uiart"))
from make_ui_art import write_png  # noqa: E402
from uilayout import (TEXT_DARK, assets_dir, button, canvas_root, dim, image, label, node, rect,  # noqa: E402
                      ref, write_json)

# ---------------------------------------------------------------- background


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def smooth(edge, d):
    # 1 inside (d < 0), 0 outside, over about one pixel.
    return max(0.0, min(1.0, 0.5 - d / edge))


def background(size=512):
    """Soft diagonal bands of two blues with rows of white dots and little
    yellow ducks' heads; every shape wraps around the tile's edges."""
    sky_a = (0.56, 0.80, 0.96, 1)
    sky_b = (0.50, 0.75, 0.94, 1)
    dot = (1, 1, 1, 1)
    duck = (1.0, 0.84, 0.25, 1)
    beak = (0.98, 0.55, 0.16, 1)
    px = []
    cell = size // 16
    for y in range(size):
        for x in range(size):
            band = ((x + y) // (size // 16)) % 2
            c = sky_a if band == 0 else sky_b
            # Wrapped position inside a dot cell; odd rows shift by half a cell.
            row = y // cell
            cx = (x + (cell // 2 if row % 2 else 0)) % cell - cell / 2
            cy = y % cell - cell / 2
            if (row + (x + (cell // 2 if row % 2 else 0)) // cell) % 2 == 0:
                d = math.hypot(cx, cy) - cell * 0.16
                c = mix(c, (dot[0], dot[1], dot[2], 1), smooth(1.2, d) * 0.55)
            else:
                head = math.hypot(cx, cy + 1) - cell * 0.2
                bill = math.hypot((cx - cell * 0.21) / 1.6, cy + 0.5) - cell * 0.07
                eye = math.hypot(cx + cell * 0.03, cy + cell * 0.07) - cell * 0.035
                c = mix(c, duck, smooth(1.2, head) * 0.9)
                c = mix(c, beak, smooth(1.2, bill) * 0.9)
                c = mix(c, (0.15, 0.1, 0.1, 1), smooth(1.0, eye))
            px.append(c)
    return size, size, px


# ---------------------------------------------------------------- the scene


def home_scene():
    player = {
        "name": "Player", "layer": "Player", "position": [0, 0, 0], "euler": [0, 200, 0], "scale": 1.35,
        "components": [
            {"type": "Rigidbody", "Mass": 100, "Drag": 2.5, "AngularDrag": 5, "Constraints": 80},
            {"type": "CapsuleCollider", "Radius": 0.3, "Height": 0.9, "Center": [0, 0.45, 0]},
            {"type": "AudioSource", "PlayOnAwake": False},
            {"type": "ActorRoot"},
            {"type": "MasterAgent"},
            {"type": "ActorSkill"},
            {"type": "ActorAudio", "Source": ref("Player", "AudioSource")},
        ]}
    return {"objects": [
        {"name": "Home", "components": [{"type": "HomeScene"},
                                        {"type": "HomeLogic", "Master": ref("Player", "ActorRoot")}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.9, -6.2], "euler": [6, 0, 0],
         "components": [{"type": "Camera", "FieldOfView": 40, "BackgroundColor": "#8fcdf4", "FarClipPlane": 60}]},
        {"name": "Sun", "euler": [48, -25, 0], "components": [{"type": "Light", "ShadowDistance": 12}]},
        # The scrolling wall behind the character: unlit, so it reads as a
        # flat pattern, and far enough back to fill the screen.
        {"name": "Background", "position": [0, 3.2, 7], "components": [
            {"type": "MeshRenderer", "Mesh": "quad", "Size": [26, 26, 1], "Texture": "Home/HomeBg",
             "Lit": False, "CastShadow": False, "ReceiveShadow": False,
             "OffsetXFloat": "_XDistance", "OffsetYFloat": "_YDistance"},
            {"type": "MeshMoveBg", "_xSpeed": 0.03, "_ySpeed": 0.015}]},
        # The round stage the character stands on.
        {"name": "Stage", "layer": "Ground", "position": [0, -0.15, 0.6], "components": [
            {"type": "MeshRenderer", "Mesh": "cylinder", "Segments": 48, "Size": [4.6, 0.3, 4.6], "Color": "#9fd873"},
            {"type": "BoxCollider", "Size": [4.6, 0.3, 4.6]}]},
        {"name": "StageRim", "position": [0, -0.35, 0.6], "components": [
            {"type": "MeshRenderer", "Mesh": "cylinder", "Segments": 48, "Size": [5.0, 0.3, 5.0], "Color": "#f6e7b8",
             "CastShadow": False}]},
        player,
        home_ui(),
    ]}


def home_ui():
    # The window service with every home window and its UI states
    # (tools/homeui writes it; state 4 holds the continue prompt below).
    return {"name": "HomeUIRoot", "template": "HomeUI/HomeUIRoot"}


# ------------------------------------------------------- the continue prompt


def continue_wnd():
    panel = node("Panel", [rect((0.5, 0.5), None, (0, 40), (860, 880)), image("Sprites/Panel", sliced=True, raycast=True)], [
        node("Header", [rect((0.5, 1), None, (0, -20), (600, 150)), image("Sprites/Header", sliced=True)],
             [label("Text", "继续挑战", 66, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
        label("Question", "上次的战斗还没有结束", 44, rect((0.5, 1), None, (0, -230), (760, 70)), TEXT_DARK, False),
        label("GoOnLevelText", "", 60, rect((0.5, 0.5), None, (0, 20), (760, 250)), "#e2741b", False),
        button("GoOnBtn", "继续", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 250), (520, 140)), 58),
        button("CancelBtn", "放弃", "Sprites/ButtonRed", rect((0.5, 0), None, (0, 90), (520, 130)), 58),
    ])
    return canvas_root("UIContinueWnd", 30, [
        {"type": "UIContinueWnd", "GoOnLevelText": ref("Panel/GoOnLevelText", "Text"),
         "GoOnBtn": ref("Panel/GoOnBtn", "UIButton"), "CancelBtn": ref("Panel/CancelBtn", "UIButton")},
    ], [dim(0.6), panel])


def main():
    assets = assets_dir(__file__)
    write_json(os.path.join(assets, "Scenes", "Home.json"), home_scene())
    write_json(os.path.join(assets, "HomeUI", "UIContinueWnd.json"), continue_wnd())
    os.makedirs(os.path.join(assets, "Home"), exist_ok=True)
    w, h, px = background()
    write_png(os.path.join(assets, "Home", "HomeBg.png"), w, h, px)


if __name__ == "__main__":
    main()
