#!/usr/bin/env python3
"""Writes the home scene's window layouts as JSON under assets/HomeUI, the
chapter weapon window (it shares the weapon list item) under assets/PveUI,
and the two mini-game scenes under assets/Scenes.

    python3 tools/homeui/make_home_ui.py [ASSETS_DIR]

Each window is one small function; node() and friends (tools/uilayout)
build the object format of engine/core/ObjectBuilder.h. HomeUIRoot holds
every window with the home UI states.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "uilayout"))
from uilayout import (GOLD, TEXT_DARK, assets_dir, button, canvas_root, dim, full, image, label,  # noqa: E402
                      node, rect, ref, resolve, write_json)

TEXT_SOFT = "#8a7a6a"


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
        node("Duck", [rect((0.5, 1), None, (0, -330), (260, 260)), image("Sprites/IconRescue")]),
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
                       {"type": "ScrollRect", "Content": ref("./Content", "RectTransform"), "Vertical": True}, lv],
                [node("Content", [rect((0, 1), (0, 1), (0, 0), (100, 100), (0, 1))], [item])])


def weapon_item(name="WeaponItem"):
    def bg(n, color):
        return node(n, [full(), image("Sprites/Panel", color=color, sliced=True)], active=False)
    return node(name, [rect((0, 1), None, (0, 0), (270, 330), (0, 1)),
                       {"type": "UIWeaponItem", "DefaultSize": [270, 330],
                        "Bg1": ref("./Bg1"), "Bg2": ref("./Bg2"), "Bg3": ref("./Bg3"), "SelingGo": ref("./SelingGo"),
                        "IconRT": ref("./IconRT", "UIRTImage"), "UseBtn": ref("./UseBtn", "UIButton"),
                        "UnlockBtn": ref("./UnlockBtn", "UIButton"), "TryBtn": ref("./TryBtn", "UIButton"),
                        "MainBtn": ref("./MainBtn", "UIButton"), "UsingFlag": ref("./UsingFlag")}], [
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
    return node(name, [r, {"type": "UIWeaponAttrItem", "AttrTitle": ref("./AttrTitle", "Text"),
                           "NowValueText": ref("./NowValueText", "Text"), "ArrowGo": ref("./ArrowGo"),
                           "NextValueText": ref("./NextValueText", "Text")}], [
        label("AttrTitle", "攻击力", 44, rect((0, 0.5), None, (90, 0), (180, 70)), TEXT_DARK, False),
        label("NowValueText", "11", 48, rect((0, 0.5), None, (250, 0), (130, 70)), TEXT_DARK, False),
        label("ArrowGo", ">>", 44, rect((0, 0.5), None, (340, 0), (60, 70)), "#5fbf4a", False),
        label("NextValueText", "12", 48, rect((0, 0.5), None, (430, 0), (130, 70)), "#5fbf4a", False),
    ])


# How each weapon model is turned in its picture; the windows fit the camera
# to the model (UIRTImage.FitModelToView), so no size is authored here.
WEAPON_IDS = [101, 201, 301, 401, 501, 601]


def rt_infos():
    return [{"WeaponId": w, "Pos": {"x": 0, "y": 0, "z": 10}, "Scale": {"x": 1, "y": 1, "z": 1},
             "Rotate": {"x": 20, "y": 30, "z": 0}}
            for w in WEAPON_IDS]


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
              "WeaponBigShowRTInfoList": rt_infos(), "WeaponSmallShowRTInfoList": rt_infos(),
              "MaxLvSignGo": ref(d + "MaxLvSignGo"),
              "UIAttrItemList": [ref(d + "AttrItem", "UIWeaponAttrItem")],
              "_unlockTipsText": ref(d + "UnlockTipsText", "Text")}]
    children = [dim(0.55), panel((1000, 1640), (0, -90), [
        header("武器库"),
        node("Detail", [rect((0.5, 1), None, (0, -170), (960, 640), (0.5, 1))], [
            node("ShowRT", [rect((0, 1), None, (230, -230), (420, 420)), {"type": "RawImage", "RaycastTarget": False},
                            {"type": "UIRTImage", "OrthographicSize": 0.8, "ModelRotate": [20, 30, 0]}]),
            label("TitleText", "拳头", 70, rect((1, 1), None, (-250, -60), (460, 100)), TEXT_DARK, False),
            label("NowLvTitleText", "LV1", 54, rect((1, 1), None, (-250, -150), (460, 80)), GOLD),
            label("DescText", "赤手空拳", 40, rect((1, 1), None, (-250, -250), (460, 120)), TEXT_SOFT, False),
            attr_row("AttrItem", rect((1, 1), None, (-250, -360), (460, 80))),
            node("MaxLvSignGo", [rect((0, 1), None, (230, -60), (200, 70)), image("Sprites/Pill", color="#ff6b4a",
                                                                             sliced=True)],
                 [label("Text", "满级", 40, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False),
            label("UnlockTipsText", "", 36, rect((0.5, 1), None, (0, -440), (900, 60)), TEXT_SOFT, False),
            button("UpLvBtn", None, "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 10), (460, 150), (0.5, 0)), kids=[
                label("Label", "升级", 52, rect((0, 0.45), (1, 1), (0, -4), (0, 0))),
                label("UpLvCoinCntText", "需金币110", 36, rect((0, 0), (1, 0.45), (0, 10), (0, 0)), "#fff6c0"),
            ], disabled_look=True, click_disabled=True),
            button("BuyBtn", None, "Sprites/ButtonYellow", rect((0.5, 0), None, (-190, 10), (400, 150), (0.5, 0)), kids=[
                label("Label", "购买", 52, rect((0, 0.45), (1, 1), (0, -4), (0, 0))),
                label("BuyCoinCntText", "需金币500", 36, rect((0, 0), (1, 0.45), (0, 10), (0, 0)), "#fff6c0"),
            ], active=False, disabled_look=True),
            button("TryBtn", "看视频试用", "Sprites/ButtonBlue", rect((0.5, 0), None, (220, 10), (400, 150), (0.5, 0)), 46,
                   active=False),
        ]),
        scroll_list("WeaponListView", rect((0.5, 0), None, (0, 40), (900, 760), (0.5, 0)), 2, weapon_item()),
        close_button(),
    ])]
    return canvas_root("UIWeaponWnd", 20, comps, children)


# --- the home window -------------------------------------------------------

def round_button(name, caption, color_sprite, r, kids=None, size=40):
    """An icon-like square button with a caption under its face."""
    return button(name, None, color_sprite, r, kids=[
        label("Caption", caption, size, rect((0, 0), (1, 1), (0, 4), (0, 0))),
    ] + (kids or []))


def mini_game_btn(name, caption, scene, unlock, r):
    return node(name, [r, {"type": "UIMiniGameBtn", "GSceneKey": scene, "UnlockType": unlock,
                           "GoBtn": ref("./GoBtn", "UIButton"), "AdSignGo": ref("./GoBtn/AdSign")}], [
        button("GoBtn", None, "Sprites/ButtonBlue", full(), kids=[
            label("Caption", caption, 38, rect((0, 0), (1, 1), (0, 4), (0, 0))),
            node("AdSign", [rect((1, 1), None, (-45, -10), (90, 50)), image("Sprites/Pill", color="#ff6b4a", sliced=True)],
                 [label("Text", "视频", 28, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False),
        ]),
    ])


def home_wnd():
    comps = [{"type": "UIHomeWnd",
              "NameField": ref("NameField", "InputField"),
              "SettingBtn": ref("SettingBtn", "UIButton"), "PlayBtn": ref("PlayBtn", "UIButton"),
              "SkinBtn": ref("SkinBtn", "UIButton"), "WeaponBtn": ref("WeaponBtn", "UIButton"),
              "ActorBtn": ref("ActorBtn", "UIButton"), "LovemeBtn": ref("LovemeBtn", "UIButton"),
              "RescueTaskBtn": ref("RescueTaskBtn", "UIButton"),
              "DragListener": ref("DragArea", "UIEventListener"),
              "_RescueTaskCanGetRewardTipsGo": ref("RescueTaskBtn/Badge")}]
    children = [
        node("DragArea", [full(), image(color=[1, 1, 1, 0.001], raycast=True), {"type": "UIEventListener"}]),
        node("NameField", [rect((0, 1), None, (250, -140), (420, 110)),
                           image("Sprites/Pill", color=[0.12, 0.1, 0.2, 0.6], sliced=True, raycast=True),
                           {"type": "InputField", "TextComponent": ref("./Text", "Text"),
                            "Placeholder": ref("./Placeholder", "Text"), "CharacterLimit": 24}], [
            label("Text", "", 46, rect((0, 0), (1, 1), (0, 0), (-60, -10)), "#ffffff", False, "MiddleLeft"),
            label("Placeholder", "Tuvelo", 46, rect((0, 0), (1, 1), (0, 0), (-60, -10)), "#ffe9a8", False,
                  "MiddleLeft"),
        ]),
        label("NameHint", "点击改名", 30, rect((0, 1), None, (250, -215), (420, 40)), "#ffffff"),
        round_button("SettingBtn", "设置", "Sprites/ButtonGrey", rect((0, 1), None, (110, -330), (160, 160))),
        round_button("RescueTaskBtn", "救援", "Sprites/ButtonYellow", rect((0, 1), None, (110, -520), (160, 160)),
                     kids=[node("Badge", [rect((1, 1), None, (-12, -12), (50, 50)), image("Sprites/Circle",
                                                                                     color="#ff3b30")],
                                [label("Text", "!", 36, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False)]),
        round_button("SkinBtn", "装扮", "Sprites/ButtonBlue", rect((1, 1), None, (-110, -330), (160, 160))),
        round_button("LovemeBtn", "关注", "Sprites/ButtonRed", rect((1, 1), None, (-110, -520), (160, 160))),
        mini_game_btn("PondGameBtn", "捞鸭子", "MiniPond", 0, rect((1, 0.5), None, (-120, 120), (200, 130))),
        mini_game_btn("BrickGameBtn", "扔砖头", "MiniBrick", 1, rect((1, 0.5), None, (-120, -40), (200, 130))),
        round_button("WeaponBtn", "武器", "Sprites/ButtonBlue", rect((0, 0), None, (170, 430), (240, 180)), size=52),
        round_button("ActorBtn", "角色", "Sprites/ButtonBlue", rect((1, 0), None, (-170, 430), (240, 180)), size=52),
        button("PlayBtn", "开始游戏", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 200), (620, 190)), 78),
    ]
    return canvas_root("UIHomeWnd", 10, comps, children)


def top_wnd():
    fly = "FlyCoins"
    return canvas_root("UITopWnd", 40, [], [
        node("CoinBar", [rect((1, 1), None, (-210, -100), (360, 100)),
                         image("Sprites/Pill", color=[0.12, 0.1, 0.2, 0.6], sliced=True),
                         {"type": "UITopWnd", "CoinCntText": ref("CoinBar/CoinCntText", "Text")}], [
            node("Coin", [rect((0, 0.5), None, (55, 0), (90, 90)), image("Sprites/Coin")]),
            label("CoinCntText", "0", 54, rect((0, 0), (1, 1), (45, 0), (-110, 0)), GOLD),
        ]),
        node(fly, [full(), {"type": "UIFlyElementController", "_coinTemplateGo": ref(fly + "/Coin"),
                            "_endPosTrans": ref("CoinBar/Coin", "RectTransform"), "_canvas": ref("", "Canvas")}], [
            node("Coin", [rect((0.5, 0.5), None, (0, 0), (70, 70)), image("Sprites/Coin")], active=False),
        ]),
    ])


# --- settings ----------------------------------------------------------------

def toggle_row(name, caption, y):
    return node(name + "Row", [rect((0.5, 0.5), None, (0, y), (700, 130))], [
        label("Label", caption, 56, rect((0, 0.5), None, (160, 0), (300, 100)), TEXT_DARK, False, "MiddleLeft"),
        node(name, [rect((1, 0.5), None, (-90, 0), (110, 110)), image("Sprites/ToggleBox", raycast=True),
                    {"type": "Toggle", "Graphic": ref("./Check", "Image"), "IsOn": True}], [
            node("Check", [rect((0, 0), (1, 1), (0, 0), (-12, -12)), image("Sprites/Checkmark")]),
        ]),
    ])


def setting_wnd():
    p = "Panel/"
    comps = [{"type": "UISettingWnd", "CloseBtn": ref(p + "CloseBtn", "UIButton"),
              "MusicToggle": ref(p + "MusicToggleRow/MusicToggle", "Toggle"),
              "AudioToggle": ref(p + "AudioToggleRow/AudioToggle", "Toggle"),
              "VibrationToggle": ref(p + "VibrationToggleRow/VibrationToggle", "Toggle"),
              "FollowBtn": ref(p + "FollowBtn", "UIButton")}]
    children = [dim(0.55), panel((860, 980), (0, 0), [
        header("设置"),
        toggle_row("MusicToggle", "音乐", 200), toggle_row("AudioToggle", "音效", 40),
        toggle_row("VibrationToggle", "震动", -120),
        button("FollowBtn", "关注我们", "Sprites/ButtonBlue", rect((0.5, 0), None, (0, 110), (420, 130)), 50),
        close_button(),
    ])]
    return canvas_root("UISettingWnd", 20, comps, children)


# --- the character -----------------------------------------------------------

def actor_wnd():
    p = "Panel/"
    comps = [{"type": "UIActorWnd", "CloseBtn": ref(p + "CloseBtn", "UIButton"),
              "_attrTemplate": ref(p + "Attrs/AttrTemplate", "UIActorAttr"),
              "_lvText": ref(p + "LvText", "Text"), "_lvNameText": ref(p + "LvNameText", "Text"),
              "_lvUpBtn": ref(p + "LvUpBtn", "UIButton"),
              "_lvUpNeedCoinCntText": ref(p + "LvUpBtn/CoinRow/LvUpNeedCoinCntText", "Text"),
              "_rtImg": ref(p + "Model", "UIRTImage"), "_maxLvSignGo": ref(p + "MaxLvSign"),
              "SkinTipText": ref(p + "SkinTipText", "Text")}]
    attr_tpl = node("AttrTemplate", [rect((0.5, 1), None, (0, -60), (760, 90)),
                                     {"type": "UIActorAttr", "_typeText": ref("./TypeText", "Text"),
                                      "_curText": ref("./CurText", "Text"), "_nextGo": ref("./Next"),
                                      "_nextText": ref("./Next/NextText", "Text")},
                                     image("Sprites/Pill", color="#f4ecdf", sliced=True)], [
        label("TypeText", "血量", 46, rect((0, 0.5), None, (110, 0), (180, 80)), TEXT_DARK, False),
        label("CurText", "110", 48, rect((0, 0.5), None, (330, 0), (200, 80)), TEXT_DARK, False),
        node("Next", [rect((0, 0.5), None, (560, 0), (300, 80))], [
            label("Arrow", ">>", 40, rect((0, 0.5), None, (30, 0), (60, 80)), "#5fbf4a", False),
            label("NextText", "120", 48, rect((0, 0.5), None, (160, 0), (200, 80)), "#5fbf4a", False),
        ]),
    ])
    children = [dim(0.55), panel((1000, 1640), (0, -90), [
        header("角色"),
        node("Model", [rect((0.5, 1), None, (0, -470), (620, 600)), {"type": "RawImage", "RaycastTarget": False},
                       {"type": "UIRTImage", "OrthographicSize": 0.9}]),
        label("LvText", "LV1", 66, rect((0.5, 1), None, (-150, -820), (260, 90)), GOLD),
        label("LvNameText", "鸭霸1", 56, rect((0.5, 1), None, (130, -820), (360, 90)), TEXT_DARK, False),
        node("Attrs", [rect((0.5, 1), None, (0, -880), (760, 420), (0.5, 1))], [attr_tpl]),
        label("SkinTipText", "升级至LV5可获得装备厨师帽", 40, rect((0.5, 0), None, (0, 300), (900, 70)), "#c0582c", False),
        button("LvUpBtn", None, "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 130), (480, 150)), kids=[
            label("Label", "升级", 54, rect((0, 0.45), (1, 1), (0, -4), (0, 0))),
            node("CoinRow", [rect((0, 0), (1, 0.45), (0, 8), (0, 0))], [
                node("Coin", [rect((0.5, 0.5), None, (-70, 0), (50, 50)), image("Sprites/Coin")]),
                label("LvUpNeedCoinCntText", "50", 40, rect((0.5, 0.5), None, (30, 0), (160, 60)), "#fff6c0"),
            ]),
        ], disabled_look=True),
        node("MaxLvSign", [rect((0.5, 0), None, (0, 130), (360, 120)), image("Sprites/Pill", color="#ff6b4a",
                                                                          sliced=True)],
             [label("Text", "已满级", 54, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False),
        close_button(),
    ])]
    return canvas_root("UIActorWnd", 20, comps, children)


def skin_wnd():
    p = "Panel/"
    comps = [{"type": "UISkinWnd", "CloseBtn": ref(p + "CloseBtn", "UIButton"),
              "_itemTemplate": ref(p + "Rows/SkinItem", "UISkinItem")}]
    item = node("SkinItem", [rect((0.5, 1), None, (0, 0), (780, 150), (0.5, 1)),
                             image("Sprites/Pill", color="#f4ecdf", sliced=True),
                             {"type": "UISkinItem", "_nameText": ref("./NameText", "Text"),
                              "_stateText": ref("./StateText", "Text"), "_wornGo": ref("./Worn"),
                              "_lockGo": ref("./Lock")}], [
        node("Worn", [rect((0, 0), (1, 1), (0, 0), (14, 14)), image("Sprites/Pill", color=GOLD, sliced=True)],
             active=False),
        node("Face", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image("Sprites/Pill", color="#f4ecdf", sliced=True)]),
        node("Lock", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image("Sprites/Pill", color=[0.35, 0.33, 0.31, 0.55],
                                                                   sliced=True)], [
            node("LockIcon", [rect((0, 0.5), None, (70, 0), (90, 90)), image("Sprites/IconLock")]),
        ], active=False),
        label("NameText", "小背心", 54, rect((0, 0.5), None, (250, 0), (340, 100)), TEXT_DARK, False),
        label("StateText", "穿戴中", 44, rect((1, 0.5), None, (-170, 0), (300, 100)), GOLD),
    ], active=False)
    children = [dim(0.55), panel((900, 1300), (0, 0), [
        header("装扮"),
        node("Rows", [rect((0.5, 1), None, (0, -200), (780, 1040), (0.5, 1))], [item]),
        close_button(),
    ])]
    return canvas_root("UISkinWnd", 20, comps, children)


def mini_game_wnd():
    p = "Panel/"
    comps = [{"type": "UIMiniGameWnd", "CloseBtn": ref(p + "CloseBtn", "UIButton")}]
    children = [dim(0.55), panel((860, 760), (0, 0), [
        header("小游戏"),
        mini_game_btn("PondGameBtn", "捞鸭子", "MiniPond", 0, rect((0.5, 0.5), None, (0, 60), (520, 150))),
        mini_game_btn("BrickGameBtn", "扔砖头", "MiniBrick", 1, rect((0.5, 0.5), None, (0, -140), (520, 150))),
        close_button(),
    ])]
    return canvas_root("UIMiniGameWnd", 20, comps, children)


# --- chapter select ------------------------------------------------------------

def sel_pve_item():
    return node("SelPveItem", [rect((0, 1), None, (0, 0), (860, 300), (0, 1)),
                               {"type": "UISelPveItem", "DefaultSize": [860, 300],
                                "_iconImg": ref("./Bg/Icon", "Image"), "_progressGo": ref("./Progress"),
                                "_progressText": ref("./Progress/ProgressText", "Text"), "_bgGo": ref("./Bg"),
                                "_lockGo": ref("./Lock"), "_btn": ref("./Btn", "UIButton"),
                                "_comingSoonGo": ref("./ComingSoon"), "_tipsGo": ref("./Tips"),
                                "_tipsText": ref("./Tips/TipsText", "Text"), "_nameText": ref("./Bg/Name", "Text")}], [
        button("Btn", None, "Sprites/Panel", full()),
        node("Bg", [rect((0, 0), (1, 1), (0, 0), (-16, -16)), image("Sprites/Panel", color="#ffe9b8", sliced=True)], [
            node("Icon", [rect((0, 0.5), None, (150, 0), (230, 230)), image("PveIcons/101")]),
            label("Name", "", 56, rect((0, 0.5), None, (500, 40), (420, 90)), TEXT_DARK, False, "MiddleLeft"),
        ]),
        node("Lock", [rect((0, 0), (1, 1), (0, 0), (-16, -16)), image("Sprites/Panel", color="#9d968f", sliced=True)], [
            node("LockIcon", [rect((0, 0.5), None, (150, 0), (180, 180)), image("Sprites/IconLock")]),
            label("Text", "未解锁", 54, rect((0, 0.5), None, (480, 0), (380, 90)), "#eeeeee"),
        ], active=False),
        node("Progress", [rect((0, 0.5), None, (440, -50), (220, 70)), image("Sprites/Pill", color=[0, 0, 0, 0.25],
                                                                            sliced=True)],
             [label("ProgressText", "0/5", 44, rect((0, 0), (1, 1), (0, 2), (0, 0)))]),
        node("ComingSoon", [rect((1, 1), None, (-110, -50), (200, 70)), image("Sprites/Pill", color="#ff6b4a",
                                                                              sliced=True)],
             [label("Text", "敬请期待", 34, rect((0, 0), (1, 1), (0, 2), (0, 0)))], active=False),
        node("Tips", [rect((0.5, 0), None, (0, 30), (700, 80)), image("Sprites/TipBg", sliced=True)],
             [label("TipsText", "", 40, rect((0, 0), (1, 1), (0, 0), (0, 0)))], active=False),
    ])


def sel_pve_wnd():
    p = "Panel/"
    comps = [{"type": "UISelPveWnd", "CloseBtn": ref(p + "CloseBtn", "UIButton"),
              "PveListView": ref(p + "PveListView", "UIListView"), "StartBtn": ref(p + "StartBtn", "UIButton"),
              "_shouldShowCloseBtnWhenOpenWndByTryWeapon": True}]
    children = [dim(0.55), panel((1000, 1640), (0, -90), [
        header("选择关卡"),
        scroll_list("PveListView", rect((0.5, 1), None, (0, -200), (880, 1220), (0.5, 1)), 0, sel_pve_item()),
        button("StartBtn", "开始", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 90), (460, 150)), 62),
        close_button(),
    ])]
    return canvas_root("UISelPveWnd", 20, comps, children)


def pve_weapon_wnd():
    p = "Panel/"
    comps = [{"type": "UIPveWeaponWnd", "CloseBtn": ref(p + "CloseBtn", "UIButton"),
              "WeaponListView": ref(p + "WeaponListView", "UIListView"),
              "WeaponSmallShowRTInfoList": rt_infos(), "_guideRecommendWeaponGo": ref("GuideRecommendWeapon")}]
    children = [dim(0.55), panel((1000, 1260), (0, -60), [
        header("换武器"),
        label("Hint", "看一段视频，本局都能免费使用", 40, rect((0.5, 1), None, (0, -200), (900, 60)), TEXT_SOFT, False),
        scroll_list("WeaponListView", rect((0.5, 0), None, (0, 50), (900, 880), (0.5, 0)), 2, weapon_item()),
        close_button(),
    ]), node("GuideRecommendWeapon", [rect((0.5, 0.5), None, (0, 0), (170, 170)), image("Sprites/Hand")],
             [label("Text", "推荐", 40, rect((0.5, 0), None, (0, -30), (200, 60)), "#ffffff")], active=False)]
    return canvas_root("UIPveWeaponWnd", 20, comps, children)


# --- the mini-game scenes ------------------------------------------------------

def mini_ui(title):
    """The canvas of a mini-game: the play area, score, time or throws, home."""
    u = "MiniUI/"
    refs = {"ScoreText": ref(u + "ScoreText", "Text"), "InfoText": ref(u + "InfoText", "Text"),
            "ResultPanelGo": ref(u + "ResultPanel"), "ResultText": ref(u + "ResultPanel/Panel/ResultText", "Text"),
            "HomeBtn": ref(u + "HomeBtn", "UIButton"), "AgainBtn": ref(u + "ResultPanel/Panel/AgainBtn", "UIButton"),
            "ResultHomeBtn": ref(u + "ResultPanel/Panel/ResultHomeBtn", "UIButton"),
            "TapArea": ref(u + "TapArea", "UIEventListener")}
    canvas = canvas_root("MiniUI", 10, [], [
        node("TapArea", [full(), image(color=[1, 1, 1, 0.001], raycast=True), {"type": "UIEventListener"}]),
        node("Top", [rect((0.5, 1), None, (0, -120), (620, 150)), image("Sprites/Pill", color=[0.12, 0.1, 0.2, 0.55],
                                                                        sliced=True)], [
            label("Title", title, 44, rect((0, 0.5), (1, 1), (0, -2), (0, 0)), "#ffe9a8"),
        ]),
        label("ScoreText", "得分 0", 60, rect((0.5, 1), None, (-120, -160), (300, 80)), "#ffffff"),
        label("InfoText", "", 56, rect((0.5, 1), None, (170, -160), (260, 80)), "#ffd23f"),
        button("HomeBtn", "回家", "Sprites/ButtonRed", rect((0, 1), None, (110, -120), (170, 120)), 46),
        node("ResultPanel", [full()], [dim(0.55), panel((820, 720), (0, 0), [
            header("结束"),
            label("ResultText", "", 60, rect((0.5, 0.5), None, (0, 80), (760, 160)), TEXT_DARK, False),
            button("AgainBtn", "再来一次", "Sprites/ButtonGreen", rect((0.5, 0), None, (-190, 100), (330, 140)), 50),
            button("ResultHomeBtn", "回家", "Sprites/ButtonBlue", rect((0.5, 0), None, (190, 100), (330, 140)), 50),
        ])], active=False),
    ])
    return canvas, refs


def scene_camera(pos, euler, color):
    return {"name": "Main Camera", "tag": "MainCamera", "position": pos, "euler": euler,
            "components": [{"type": "Camera", "FieldOfView": 45, "BackgroundColor": color}]}


def mesh(name, shape, size, color, pos=(0, 0, 0), euler=(0, 0, 0), children=None):
    n = {"name": name, "position": list(pos), "euler": list(euler),
         "components": [{"type": "MeshRenderer", "Mesh": shape, "Segments": 48, "Size": list(size), "Color": color}]}
    if children:
        n["children"] = children
    return n


def pond_scene():
    ui, refs = mini_ui("点击鸭子，把它捞出池塘！")
    ducks = []
    for i in range(6):
        ducks.append({"name": "Duck%d" % (i + 1), "template": "NPCs/N%d" % (1 + i % 2), "scale": 0.8,
                      "position": [0, 0, 0]})
    game = {"name": "Game", "components": [dict({"type": "MiniPondGame", "PondRadius": 3.0,
                                                 "Ducks": [ref(d["name"]) for d in ducks]}, **refs)]}
    return {"objects": [
        scene_camera([0, 9.5, -7.5], [52, 0, 0], "#a5dcf7"),
        {"name": "Sun", "euler": [55, -30, 0], "components": [{"type": "Light", "ShadowDistance": 16}]},
        mesh("Grass", "cylinder", [16, 0.1, 16], "#8fcf6a", (0, -0.2, 0)),
        mesh("PondRim", "cylinder", [7.6, 0.2, 7.6], "#f1dfa8", (0, -0.12, 0)),
        mesh("Pond", "cylinder", [7.0, 0.2, 7.0], "#4fa8e0", (0, -0.08, 0)),
        game, ui] + ducks}


def brick_scene():
    ui, refs = mini_ui("看准靶子，点击扔砖头！")
    game = {"name": "Game", "components": [dict({"type": "MiniBrickGame", "Target": ref("Target"),
                                                 "Brick": ref("Brick"), "TargetDistance": 8.0, "TargetSwing": 3.0,
                                                 "TargetSpeed": 1.6}, **refs)]}
    target = {"name": "Target", "position": [0, 0, 8], "children": [
        mesh("Post", "box", [0.15, 1.2, 0.15], "#8a5a2b", (0, 0.6, 0.1)),
        mesh("Board", "cylinder", [1.8, 0.1, 1.8], "#ff5a4a", (0, 1.6, 0), (90, 0, 0)),
        mesh("Ring", "cylinder", [1.2, 0.1, 1.2], "#ffffff", (0, 1.6, -0.03), (90, 0, 0)),
        mesh("Bull", "cylinder", [0.6, 0.1, 0.6], "#ff5a4a", (0, 1.6, -0.06), (90, 0, 0)),
    ]}
    return {"objects": [
        scene_camera([0, 3.2, -4.5], [14, 0, 0], "#a5dcf7"),
        {"name": "Sun", "euler": [50, -30, 0], "components": [{"type": "Light", "ShadowDistance": 20}]},
        mesh("Yard", "box", [14, 0.1, 24], "#c9b48a", (0, -0.05, 6)),
        mesh("Lane", "box", [2.2, 0.02, 10], "#e8dcc0", (0, 0.01, 4)),
        target,
        {"name": "Brick", "template": "Weapons/401", "position": [0, 1, 0], "scale": 2.5},
        game, ui]}


SCENES = {"MiniPond": pond_scene, "MiniBrick": brick_scene}


# Chapter windows written here because they share the weapon list item.
CHAPTER_WINDOWS = {"UIPveWeaponWnd": pve_weapon_wnd}

WINDOWS = {
    "UIHomeWnd": (home_wnd, [0]),
    "UISettingWnd": (setting_wnd, [1]),
    "UIActorWnd": (actor_wnd, [2]),
    "UIWeaponWnd": (weapon_wnd, [3]),
    "UIContinueWnd": (None, [4]),  # written by tools/homescene
    "UISelPveWnd": (sel_pve_wnd, [5]),
    "UIRescueTaskWnd": (rescue_wnd, [6]),
    "UIMiniGameWnd": (mini_game_wnd, [7]),
    "UISkinWnd": (skin_wnd, [8]),
    "UITopWnd": (top_wnd, []),  # not a window: the coin bar over all of them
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
    assets = assets_dir(__file__)
    out = os.path.join(assets, "HomeUI")
    os.makedirs(out, exist_ok=True)
    files = {name: resolve(make()) for name, (make, _) in WINDOWS.items() if make}
    files["HomeUIRoot"] = root()
    written = [(os.path.join(out, name + ".json"), obj) for name, obj in files.items()]
    written += [(os.path.join(assets, "PveUI", name + ".json"), resolve(make())) for name, make in CHAPTER_WINDOWS.items()]
    written += [(os.path.join(assets, "Scenes", name + ".json"), make()) for name, make in SCENES.items()]
    for path, obj in written:
        write_json(path, obj)


if __name__ == "__main__":
    main()
