#!/usr/bin/env python3
"""Writes the home scene's window layouts as JSON under assets/HomeUI.

    python3 tools/homeui/make_home_ui.py [ASSETS_DIR]

Each window is one small function; node() and friends build the object
format of engine/core/ObjectBuilder.h. HomeUIRoot holds every window with
the home UI states.
"""
import json
import os
import sys

REF_W, REF_H = 1080, 1920
TEXT_DARK = "#3a2a1a"
TEXT_SOFT = "#8a7a6a"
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
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(sprite=None, color=None, sliced=False, raycast=False):
    c = {"type": "Image", "RaycastTarget": raycast}
    if sprite:
        c["Sprite"] = sprite
    if sliced:
        c["Type"] = "Sliced"
    if color:
        c["Color"] = color
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", outline=True):
    c = {"type": "Text", "Text": value, "FontSize": size, "Alignment": align, "Color": color, "RaycastTarget": False}
    if outline:
        c.update({"Outline": True, "OutlineColor": [0, 0, 0, 0.35], "OutlineDistance": 3})
    return c


def label(name, value, size, r, color="#ffffff", outline=True, align="MiddleCenter"):
    return node(name, [r, text(value, size, color, align, outline)])


def button(name, caption, sprite, r, size=56, kids=None, active=True, disabled_look=False, click_disabled=False):
    children = [label("Text", caption, size, rect((0, 0), (1, 1), (0, 4), (0, 0)))] if caption else []
    children += kids or []
    btn = {"type": "UIButton"}
    if disabled_look:
        # Grey over the button's face, under its texts.
        children.insert(0, node("Disabled", [full(), image("Sprites/ButtonGrey", sliced=True)], active=False))
        btn["LogicDisableShowGo"] = ref("Disabled")
    if click_disabled:  # still clicks when logic-disabled, so it can say why
        btn["IsSyncLogicEnableClick"] = False
    return node(name, [r, image(sprite, sliced=True, raycast=True), btn], children, active)


def dim(alpha):
    return node("Dim", [full(), image(color=[0.05, 0.04, 0.1, alpha], raycast=True)])


def ref(path, comp=None):
    r = {"ref": path}
    if comp:
        r["component"] = comp
    return r


def canvas_root(name, order, comps, children, active=True):
    return node(name, [
        {"type": "RectTransform"},
        {"type": "Canvas", "Mode": "ScreenSpaceOverlay", "SortingOrder": order},
        {"type": "CanvasScaler", "UiScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [REF_W, REF_H],
         "MatchWidthOrHeight": 0.5},
    ] + comps, children, active)


def header(caption, width=600):
    return node("Header", [rect((0.5, 1), None, (0, -20), (width, 150)), image("Sprites/Header", sliced=True)],
                [label("Text", caption, 62, rect((0, 0), (1, 1), (0, 6), (0, 0)))])


def close_button(path_name="CloseBtn"):
    return button(path_name, "X", "Sprites/ButtonRed", rect((1, 1), None, (-20, -20), (120, 120)), 60)


def panel(size, pos, kids):
    return node("Panel", [rect((0.5, 0.5), None, pos, size), image("Sprites/Panel", sliced=True, raycast=True)], kids)


def coin_row(name, value, r, size=54):
    return node(name + "Row", [r], [
        node("Coin", [rect((0, 0.5), None, (40, 0), (70, 70)), image("Sprites/Coin")]),
        label(name, value, size, rect((0, 0), (1, 1), (40, 0), (-80, 0)), GOLD),
    ])


# --- the rescue task -------------------------------------------------------

def rescue_wnd():
    p = "Panel/"
    comps = [{"type": "UIRescueTaskWnd",
              "_closeBtn": ref(p + "CloseBtn", "UIButton"),
              "_infoText": ref(p + "InfoText", "Text"),
              "_coinCntText": ref(p + "CoinCntTextRow/CoinCntText", "Text"),
              "_getTaskBtn": ref(p + "GetTaskBtn", "UIButton"),
              "_inTaskBtn": ref(p + "InTaskBtn", "UIButton"),
              "_remainTimeText": ref(p + "InTaskBtn/RemainTimeText", "Text"),
              "_getRewardBtn": ref(p + "GetRewardBtn", "UIButton"),
              "_getMultRewardBtn": ref(p + "GetMultRewardBtn", "UIButton")}]
    children = [dim(0.55), panel((920, 1100), (0, 0), [
        header("解救鸭子"),
        node("Duck", [rect((0.5, 1), None, (0, -330), (240, 240)), image("Sprites/Circle", color="#ffe26a")],
             [label("Text", "救", 120, rect((0, 0), (1, 1), (0, 6), (0, 0)), "#ff8a3d")]),
        label("InfoText", "悄悄去池塘初战解救鸭子\n5分钟可挣金币", 50, rect((0.5, 0.5), None, (0, -30), (820, 180)),
              TEXT_DARK, False),
        coin_row("CoinCntText", "150", rect((0.5, 0.5), None, (0, -170), (360, 90)), 64),
        button("GetTaskBtn", "出发解救", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 110), (480, 140)), 58),
        button("InTaskBtn", None, "Sprites/ButtonGrey", rect((0.5, 0), None, (0, 110), (480, 140)), kids=[
            label("Label", "解救中", 40, rect((0, 0.5), (1, 1), (0, -2), (0, 0))),
            label("RemainTimeText", "00:05:00", 50, rect((0, 0), (1, 0.5), (0, 8), (0, 0)), "#ffe26a"),
        ]),
        button("GetRewardBtn", "领取", "Sprites/ButtonYellow", rect((0.5, 0), None, (-200, 110), (340, 140)), 56),
        button("GetMultRewardBtn", "看视频 双倍", "Sprites/ButtonGreen", rect((0.5, 0), None, (200, 110), (380, 140)),
               50),
        close_button(),
    ])]
    return canvas_root("UIRescueTaskWnd", 20, comps, children)


# --- weapons ---------------------------------------------------------------

def scroll_list(name, r, view_type, item, spacing=(20, 20), comps=None):
    """A list view: mask, scroll area and content holding the template item."""
    lv = {"type": "UIListView", "ViewType": view_type, "ItemSpacing": list(spacing)}
    lv.update(comps or {})
    return node(name, [r, image(color=[1, 1, 1, 0.001], raycast=True), {"type": "RectMask"},
                       {"type": "ScrollRect", "Content": ref("Content", "RectTransform"), "Vertical": True}, lv],
                [node("Content", [rect((0, 1), (0, 1), (0, 0), (100, 100), (0, 1))], [item])])


def weapon_item(name="WeaponItem"):
    def bg(n, color):
        return node(n, [full(), image("Sprites/Panel", color=color, sliced=True)], active=False)
    return node(name, [rect((0, 1), None, (0, 0), (270, 330), (0, 1)),
                       {"type": "UIWeaponItem", "DefaultSize": [270, 330],
                        "Bg1": ref("Bg1"), "Bg2": ref("Bg2"), "Bg3": ref("Bg3"), "SelingGo": ref("SelingGo"),
                        "IconRT": ref("IconRT", "UIRTImage"), "UseBtn": ref("UseBtn", "UIButton"),
                        "UnlockBtn": ref("UnlockBtn", "UIButton"), "TryBtn": ref("TryBtn", "UIButton"),
                        "MainBtn": ref("MainBtn", "UIButton"), "UsingFlag": ref("UsingFlag")}], [
        bg("Bg1", "#ffe08a"), bg("Bg2", "#ffffff"), bg("Bg3", "#b9b3ad"),
        node("SelingGo", [rect((0, 0), (1, 1), (0, 0), (16, 16)), image("Sprites/Pill", color=GOLD, sliced=True)],
             active=False),
        button("MainBtn", None, "Sprites/Pill", rect((0, 0), (1, 1), (0, 0), (-12, -12))),
        node("IconRT", [rect((0.5, 1), None, (0, -120), (220, 200)), {"type": "RawImage", "RaycastTarget": False},
                        {"type": "UIRTImage", "OrthographicSize": 0.7, "ModelRotate": [20, 30, 0]}]),
        node("UsingFlag", [rect((0.5, 0), None, (0, 55), (200, 70)), image("Sprites/Pill", color="#5fbf4a",
                                                                          sliced=True)],
             [label("Text", "使用中", 38, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False),
        button("UseBtn", "使用", "Sprites/ButtonBlue", rect((0.5, 0), None, (0, 55), (200, 84)), 40, active=False),
        button("UnlockBtn", "免费解锁", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 55), (220, 84)), 36,
               active=False),
        button("TryBtn", "试用", "Sprites/ButtonYellow", rect((0.5, 0), None, (0, 55), (200, 84)), 40, active=False),
    ])


def attr_row(name, r):
    return node(name, [r, {"type": "UIWeaponAttrItem", "AttrTitle": ref("AttrTitle", "Text"),
                           "NowValueText": ref("NowValueText", "Text"), "ArrowGo": ref("ArrowGo"),
                           "NextValueText": ref("NextValueText", "Text")}], [
        label("AttrTitle", "攻击力", 44, rect((0, 0.5), None, (90, 0), (180, 70)), TEXT_DARK, False),
        label("NowValueText", "11", 48, rect((0, 0.5), None, (250, 0), (130, 70)), TEXT_DARK, False),
        label("ArrowGo", ">>", 44, rect((0, 0.5), None, (340, 0), (60, 70)), "#5fbf4a", False),
        label("NextValueText", "12", 48, rect((0, 0.5), None, (430, 0), (130, 70)), "#5fbf4a", False),
    ])


def weapon_wnd():
    p = "Panel/"
    d = p + "Detail/"
    comps = [{"type": "UIWeaponWnd",
              "TitleText": ref(d + "TitleText", "Text"), "DescText": ref(d + "DescText", "Text"),
              "NowLvTitleText": ref(d + "NowLvTitleText", "Text"),
              "UpLvCoinCntText": ref(d + "UpLvBtn/UpLvCoinCntText", "Text"),
              "BuyCoinCntText": ref(d + "BuyBtn/BuyCoinCntText", "Text"),
              "CloseBtn": ref(p + "CloseBtn", "UIButton"), "UpLvBtn": ref(d + "UpLvBtn", "UIButton"),
              "BuyBtn": ref(d + "BuyBtn", "UIButton"), "TryBtn": ref(d + "TryBtn", "UIButton"),
              "WeaponListView": ref(p + "WeaponListView", "UIListView"),
              "ShowRT": ref(d + "ShowRT", "UIRTImage"),
              "WeaponBigShowRTInfoList": [], "WeaponSmallShowRTInfoList": [],
              "MaxLvSignGo": ref(d + "MaxLvSignGo"),
              "UIAttrItemList": [ref(d + "AttrItem", "UIWeaponAttrItem")],
              "_unlockTipsText": ref(d + "UnlockTipsText", "Text")}]
    children = [dim(0.55), panel((1020, 1780), (0, -20), [
        header("武器库"),
        node("Detail", [rect((0.5, 1), None, (0, -560), (960, 760))], [
            node("ShowRT", [rect((0, 1), None, (230, -230), (420, 420)), {"type": "RawImage", "RaycastTarget": False},
                            {"type": "UIRTImage", "OrthographicSize": 0.8, "ModelRotate": [20, 30, 0]}]),
            label("TitleText", "拳头", 70, rect((1, 1), None, (-250, -60), (460, 100)), TEXT_DARK, False),
            label("NowLvTitleText", "LV1", 54, rect((1, 1), None, (-250, -150), (460, 80)), GOLD),
            label("DescText", "赤手空拳", 40, rect((1, 1), None, (-250, -250), (460, 120)), TEXT_SOFT, False),
            attr_row("AttrItem", rect((1, 1), None, (-250, -360), (460, 80))),
            node("MaxLvSignGo", [rect((0, 1), None, (230, -60), (200, 70)), image("Sprites/Pill", color="#ff6b4a",
                                                                             sliced=True)],
                 [label("Text", "满级", 40, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False),
            label("UnlockTipsText", "", 36, rect((0.5, 1), None, (0, -500), (900, 60)), TEXT_SOFT, False),
            button("UpLvBtn", None, "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 90), (460, 150)), kids=[
                label("Label", "升级", 52, rect((0, 0.45), (1, 1), (0, -4), (0, 0))),
                label("UpLvCoinCntText", "需金币110", 36, rect((0, 0), (1, 0.45), (0, 10), (0, 0)), "#fff6c0"),
            ], disabled_look=True, click_disabled=True),
            button("BuyBtn", None, "Sprites/ButtonYellow", rect((0.5, 0), None, (-190, 90), (400, 150)), kids=[
                label("Label", "购买", 52, rect((0, 0.45), (1, 1), (0, -4), (0, 0))),
                label("BuyCoinCntText", "需金币500", 36, rect((0, 0), (1, 0.45), (0, 10), (0, 0)), "#fff6c0"),
            ], active=False, disabled_look=True),
            button("TryBtn", "看视频试用", "Sprites/ButtonBlue", rect((0.5, 0), None, (220, 90), (400, 150)), 46,
                   active=False),
        ]),
        scroll_list("WeaponListView", rect((0.5, 0), None, (0, 50), (900, 860), (0.5, 0)), 2, weapon_item()),
        close_button(),
    ])]
    return canvas_root("UIWeaponWnd", 20, comps, children)


WINDOWS = {
    "UIWeaponWnd": (weapon_wnd, [3]),
    "UIRescueTaskWnd": (rescue_wnd, [6]),
}


def root():
    states = {}
    for name, (_, ids) in WINDOWS.items():
        for i in ids:
            states.setdefault(i, []).append(ref(name))
    return {"name": "HomeUIRoot",
            "components": [{"type": "UIService", "StateList": [
                {"StateId": i, "ShowWndList": states[i]} for i in sorted(states)]}],
            "children": [{"name": n, "template": "HomeUI/" + n} for n in WINDOWS]}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    out = os.path.join(assets, "HomeUI")
    os.makedirs(out, exist_ok=True)
    files = {name: make() for name, (make, _) in WINDOWS.items()}
    files["HomeUIRoot"] = root()
    for name, obj in files.items():
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(obj, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
