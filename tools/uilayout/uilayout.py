"""Builds the object format of engine/core/ObjectBuilder.h for window
layouts: rect transforms, nodes, images, texts, labels, buttons, the dim
behind a dialog, the canvas root of a window, references and the JSON
writer. The layout generators (tools/chapterui, tools/homeui,
tools/battleui, tools/homescene) import it:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "uilayout"))
    from uilayout import node, rect, ...
"""
import json
import os
import sys

REF_W, REF_H = 1080, 1920
TEXT_DARK = "#3a2a1a"
GOLD = "#fea005"


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "RectTransform", "AnchorMin": list(amin), "AnchorMax": list(amax or amin),
         "AnchoredPosition": list(pos), "SizeDelta": list(size)}
    if pivot:
        r["Pivot"] = list(pivot)
    return r


def full():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(sprite=None, color=None, sliced=False, raycast=False, **extra):
    c = {"type": "Image", "RaycastTarget": raycast}
    if sprite:
        c["Sprite"] = sprite
    if sliced:
        c["Type"] = "Sliced"
    if color:
        c["Color"] = color
    c.update(extra)
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", outline=True, fit_min=None):
    c = {"type": "Text", "Text": value, "FontSize": size, "Alignment": align, "Color": color, "RaycastTarget": False}
    if outline:
        c.update({"Outline": True, "OutlineColor": [0, 0, 0, 0.35], "OutlineDistance": 3})
    if fit_min:
        # Texts made from table data shrink to fit rather than run out of their box.
        c.update({"BestFit": True, "MinSize": fit_min, "MaxSize": size})
    return c


def label(name, value, size, r, color="#ffffff", outline=True, align="MiddleCenter", fit_min=None):
    return node(name, [r, text(value, size, color, align, outline, fit_min)])


def button(name, caption, sprite, r, size=56, kids=None, active=True, disabled_look=False, click_disabled=False):
    children = [label("Text", caption, size, rect((0, 0), (1, 1), (0, 4), (0, 0)))] if caption else []
    children += kids or []
    btn = {"type": "UIButton"}
    if disabled_look:
        # Grey over the button's face, under its texts.
        children.insert(0, node("Disabled", [full(), image("Sprites/ButtonGrey", sliced=True)], active=False))
        btn["LogicDisableShowGo"] = ref("./Disabled")
    if click_disabled:  # still clicks when logic-disabled, so it can say why
        btn["IsSyncLogicEnableClick"] = False
    return node(name, [r, image(sprite, sliced=True, raycast=True), btn], children, active)


def dim(alpha):
    return node("Dim", [full(), image(color=[0.05, 0.04, 0.1, alpha], raycast=True)])


def canvas_root(name, order, comps, children, active=True):
    return node(name, [
        {"type": "RectTransform"},
        {"type": "Canvas", "Mode": "ScreenSpaceOverlay", "SortingOrder": order},
        {"type": "CanvasScaler", "UiScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [REF_W, REF_H],
         "MatchWidthOrHeight": 0.5},
    ] + list(comps), children, active)


def ref(path, comp=None):
    """A reference by path from the file's root; "./x" is below the object
    holding the reference (see resolve)."""
    r = {"ref": path}
    if comp:
        r["component"] = comp
    return r


def resolve(n, path=""):
    """Turns the "./" references into paths from the file's root."""
    def fix(v, at):
        if isinstance(v, dict):
            if isinstance(v.get("ref"), str) and v["ref"].startswith("./"):
                v["ref"] = (at + "/" if at else "") + v["ref"][2:]
            for x in v.values():
                fix(x, at)
        elif isinstance(v, list):
            for x in v:
                fix(x, at)
    for c in n.get("components", []):
        fix(c, path)
    for ch in n.get("children", []):
        resolve(ch, (path + "/" if path else "") + ch["name"])
    return n


def write_json(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def assets_dir(script):
    """ASSETS_DIR from the command line, else the repository's assets/."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(script), "..", "..", "assets")
