#!/usr/bin/env python3
"""Writes the endless battle's content: the five windows under
assets/BattleUI, their UI root, and the arena scene assets/Scenes/Battle.json.

    python3 tools/battleui/make_battle_ui.py [ASSETS_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "uilayout"))
from uilayout import assets_dir, canvas_root, dim, image, node, rect, ref, write_json  # noqa: E402
from uilayout import label as shared_label  # noqa: E402
from fightface import fight_face  # noqa: E402


def fill(name, comps=(), children=(), inset=(0, 0), active=True):
    return node(name, [rect((0, 0), (1, 1), (0, 0), (-inset[0], -inset[1]))] + list(comps), children, active)


def text(value, size, color="#ffffff", align="MiddleCenter", outline="#3a2a5a", best=True):
    c = {"type": "Text", "Text": value, "FontSize": size, "Alignment": align, "Color": color, "RichText": True}
    if best:
        c.update({"BestFit": True, "MinSize": max(16, size // 2), "MaxSize": size})
    if outline:
        c.update({"Outline": True, "OutlineColor": outline, "OutlineDistance": 2})
    return c


def label(name, value, size, pos, box, **kw):
    return node(name, [rect((0.5, 0.5), None, pos, box), text(value, size, **kw)])


def button(name, caption, sprite, pos, size, amin=(0.5, 0.5), font=52):
    return node(name, [rect(amin, None, pos, size), image(sprite, sliced=True, raycast=True), {"type": "UIButton"}],
                [fill("Text", [text(caption, font)], inset=(24, 10))])


def panel(size, children, pos=(0, 0), title=None):
    kids = []
    if title:
        kids.append(node("Header", [rect((0.5, 1), None, (0, -10), (600, 150), (0.5, 1)),
                                    image("Sprites/Header", sliced=True)],
                         [fill("Text", [text(title, 64)], inset=(30, 10))]))
    return node("Panel", [rect((0.5, 0.5), None, pos, size), image("Sprites/Panel", sliced=True, raycast=True)],
                kids + children)


# --- the fight HUD: the chapter's look (tools/uilayout/fightface.py) ---

def battle_wnd():
    begin = [label_in("BeginTipText", "第 <Color=White>1</Color> 波", 96, "#ffd23f")]
    return fight_face("UIBattleWnd", "第<Color=White>1</Color>波", begin, info_shown=False)


def label_in(name, value, size, color):
    """A label filling its parent, in the shared fight face's text style."""
    return shared_label(name, value, size, rect((0, 0), (1, 1), (0, 0), (-40, -10)), color)


def dead_wnd():
    return canvas_root("UIDeadWnd", 30, [{
        "type": "UIDeadWnd", "ReviveBtn": ref("Panel/ReviveBtn", "UIButton"),
        "CancelBtn": ref("Panel/CancelBtn", "UIButton"), "CountDownText": ref("Panel/Ring/Count", "Text")}], [
        dim(0.62),
        panel((820, 980), [
            label("Info", "看个视频就能站起来继续打", 46, (0, 250), (700, 80), color="#5a3c1e", outline=None),
            node("Ring", [rect((0.5, 0.5), None, (0, 30), (300, 300)), image("Sprites/Circle", color="#ffb13b")],
                 [fill("Count", [text("5", 170, color="#ffffff", outline="#b0541a")])]),
            button("ReviveBtn", "看视频复活", "Sprites/ButtonGreen", (0, -230), (560, 150)),
            button("CancelBtn", "不了", "Sprites/ButtonGrey", (0, -390), (320, 110), font=44),
        ], title="你倒下了"),
    ])


def over_wnd():
    return canvas_root("UIOverWnd", 30, [{
        "type": "UIOverWnd", "BackHomeBtn": ref("Panel/BackHomeBtn", "UIButton"),
        "MultRewardBtn": ref("Panel/MultRewardBtn", "UIButton"), "ShareBtn": ref("Panel/ShareBtn", "UIButton"),
        "TitleText": ref("Panel/TitleText", "Text"), "CurLevelIdText": ref("Panel/CurLevelIdText", "Text"),
        "HisMaxText": ref("Panel/HisMaxText", "Text"), "RewardText": ref("Panel/Reward/RewardText", "Text")}], [
        dim(0.62),
        panel((880, 1100), [
            label("TitleText", "", 84, (0, 270), (780, 130), color="#ffb13b", outline="#7a3a10"),
            label("HisMaxText", "", 50, (0, 140), (780, 80), color="#5a3c1e", outline=None),
            label("CurLevelIdText", "", 56, (0, 30), (780, 90), color="#5a3c1e", outline=None),
            node("Reward", [rect((0.5, 0.5), None, (0, -100), (700, 130)),
                            image("Sprites/Pill", color="#fff1c9", sliced=True)], [
                node("Coin", [rect((0, 0.5), None, (80, 0), (100, 100)), image("Sprites/Coin", PreserveAspect=True)]),
                node("RewardText", [rect((0.5, 0.5), None, (50, 0), (520, 110)),
                                    text("", 56, color="#5a3c1e", outline=None)]),
            ]),
            button("MultRewardBtn", "看视频 金币翻倍", "Sprites/ButtonYellow", (0, -260), (600, 150)),
            button("BackHomeBtn", "返回主页", "Sprites/ButtonGreen", (0, -420), (380, 130), font=48),
            button("ShareBtn", "分享", "Sprites/ButtonBlue", (330, -420), (160, 110), font=40),
        ], title="战斗结束"),
        node("CoinTarget", [rect((1, 1), None, (-120, -120), (10, 10))]),
    ])


def pause_wnd():
    return canvas_root("UIPauseWnd", 30, [{
        "type": "UIPauseWnd", "OverBtn": ref("Panel/OverBtn", "UIButton"),
        "CancelBtn": ref("Panel/CancelBtn", "UIButton")}], [
        dim(0.62),
        panel((820, 760), [
            label("Info", "休息一下，下次还能接着打", 46, (0, 140), (700, 80), color="#5a3c1e", outline=None),
            button("CancelBtn", "继续战斗", "Sprites/ButtonGreen", (0, -40), (520, 150)),
            button("OverBtn", "退出", "Sprites/ButtonRed", (0, -220), (360, 120), font=46),
        ], title="暂停"),
    ])


# References inside a template start at its root.
LIST = "Panel/WeaponList"
ITEM = LIST + "/Item"


def vec(x, y, z):
    return {"x": x, "y": y, "z": z}


def switch_wnd():
    item = node("Item", [rect((0, 1), None, (0, 0), (300, 380), (0, 1)), {"type": "UIWeaponItem",
        "Bg1": ref(ITEM + "/Bg1"), "Bg3": ref(ITEM + "/Bg3"), "UsingFlag": ref(ITEM + "/UsingFlag"),
        "TryBtn": ref(ITEM + "/TryBtn", "UIButton"), "IconRT": ref(ITEM + "/Icon", "UIRTImage")}], [
        fill("Bg1", [image("Sprites/ButtonGreen", sliced=True)], inset=(8, 8)),
        fill("Bg3", [image("Sprites/ButtonBlue", sliced=True)], inset=(8, 8)),
        node("Icon", [rect((0.5, 1), None, (0, -30), (240, 230), (0.5, 1)),
                      {"type": "RawImage", "RaycastTarget": False}, {"type": "UIRTImage", "OrthographicSize": 0.6}]),
        node("UsingFlag", [rect((0.5, 0), None, (0, 26), (220, 80), (0.5, 0)),
                           image("Sprites/Pill", color="#3a2a5a", sliced=True)],
             [fill("Text", [text("使用中", 40, color="#7dff6a")])]),
        button("TryBtn", "试用", "Sprites/ButtonYellow", (0, 66), (220, 96), amin=(0.5, 0), font=42),
    ])
    listview = node("WeaponList", [rect((0.5, 0.5), None, (0, -60), (930, 800)), {"type": "RectMask"},
                                   {"type": "ScrollRect", "Content": ref(LIST + "/Content", "RectTransform")},
                                   {"type": "UIListView", "ViewType": "VerticalGrid", "ItemSpacing": [15, 20]}], [
        node("Content", [rect((0, 1), None, (0, 0), (930, 800), (0, 1))]), item])
    # Small weapons close up, long ones across the frame.
    sizes = {101: 0.22, 201: 0.5, 301: 0.5, 401: 0.25, 501: 0.3, 601: 0.55}
    info = [{"WeaponId": w, "OthSize": o, "Pos": vec(0, 0, 10), "Scale": vec(1, 1, 1),
             "Rotate": vec(0, 30, 45 if o > 0.4 else 15)} for w, o in sizes.items()]
    return canvas_root("UISwitchWeaponWnd", 30, [{
        "type": "UISwitchWeaponWnd", "CloseBtn": ref("Panel/CloseBtn", "UIButton"),
        "WeaponListView": ref("Panel/WeaponList", "UIListView"), "WeaponSmallShowRTInfoList": info}], [
        dim(0.62),
        panel((1000, 1260), [
            label("Info", "看个视频，本局换把武器试试", 44, (0, 420), (860, 70), color="#5a3c1e", outline=None),
            listview,
            button("CloseBtn", "关闭", "Sprites/ButtonGrey", (0, -540), (320, 120), font=46),
        ], title="换武器"),
    ])


def ui_root():
    names = ["UIBattleWnd", "UIOverWnd", "UIDeadWnd", "UISwitchWeaponWnd", "UIPauseWnd"]
    return {"name": "BattleUIRoot", "components": [{"type": "UIService", "StateList": [
        {"StateId": i, "ShowWndList": [{"ref": n}]} for i, n in enumerate(names)]}],
        "children": [{"name": n, "template": "BattleUI/" + n, "active": False} for n in names]}


def arena():
    def shape(name, pos, mesh, size, color, layer=None, collider=False, euler=None, seg=None, shadow=True):
        m = {"type": "MeshRenderer", "Mesh": mesh, "Size": size, "Color": color}
        if seg:
            m["Segments"] = seg
        if not shadow:
            m["CastShadow"] = False
        comps = [m]
        if collider:
            comps.append({"type": "BoxCollider", "Size": size})
        n = {"name": name, "position": pos, "components": comps}
        if euler:
            n["euler"] = euler
        if layer:
            n["layer"] = layer
        return n

    def box(name, pos, size, color, layer=None, collider=False):
        return shape(name, pos, "box", size, color, layer, collider)

    half = 10.5
    water_y = -2.4
    grass, grass_dark, earth, rim = "#8ccf5e", "#72b64a", "#8a6a45", "#b98a55"
    objs = [
        {"name": "Battle"},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -11], "euler": [47, 0, 0],
         "components": [{"type": "Camera", "FieldOfView": 40, "BackgroundColor": "#9fd3f5"}, {"type": "CameraBrain"}]},
        {"name": "Sun", "euler": [52, -35, 0], "components": [{"type": "Light", "ShadowDistance": 34}]},
        # The fighting floor: its top is y 0; only it collides.
        box("Floor", [0, -0.25, 0], [half * 2, 0.5, half * 2], grass, "Ground", True),
        # The island under it, down to the water (drawn only: what goes over
        # the edge falls past it).
        box("Island", [0, (water_y - 0.5) / 2 - 0.05, 0], [half * 2 - 0.04, -water_y - 0.5, half * 2 - 0.04], earth),
        box("Water", [0, water_y, 0], [160, 0.1, 160], "#3d8fd1"),
        {"name": "DieArea", "layer": "Trigger", "position": [0, -4, 0],
         "components": [{"type": "BoxCollider", "IsTrigger": True, "Size": [160, 2, 160]}, {"type": "DieArea"}]},
    ]
    # A wooden rim round the floor and grass patches on it, so it reads as a ring.
    for s in (-1, 1):
        objs.append(box("EdgeX", [s * (half - 0.25), 0.005, 0], [0.5, 0.02, half * 2], rim))
        objs.append(box("EdgeZ", [0, 0.005, s * (half - 0.25)], [half * 2, 0.02, 0.5], rim))
    patches = [(-6, -6, 3.2), (6, 6, 2.8), (-6, 6, 2.6), (6, -6, 3.0), (0, 0, 4.2), (-2.5, 7.5, 1.8),
               (3.5, -7.8, 1.6), (-8, 0.5, 1.5), (8, 1.5, 1.7), (1.5, 4, 1.2), (-3.5, -3, 1.3)]
    for i, (x, z, d) in enumerate(patches):
        objs.append(shape("Patch%d" % i, [x, 0.004, z], "cylinder", [d, 0.01, d * 0.8], grass_dark, seg=16,
                          shadow=False))
    # Corner posts with flags, standing in the water just off the corners.
    for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        x, z = sx * (half + 0.5), sz * (half + 0.5)
        top = 1.6
        objs.append(shape("Post%d" % i, [x, (water_y + top) / 2, z], "cylinder", [0.3, top - water_y, 0.3], rim,
                          seg=8))
        objs.append(box("Flag%d" % i, [x + 0.45, top - 0.3, z], [0.8, 0.5, 0.04], ["#e25b4a", "#ffd23f"][i % 2]))
    # The pond round the island: lily pads, reeds and islets with trees.
    pads = [(-13, -4), (-12.5, 5), (13, -2), (12.6, 7), (-5, -13), (6, -12.8), (-8, 13), (4, 13.5), (14, 12),
            (-14, 11), (-14.5, -12), (13.5, -13)]
    for i, (x, z) in enumerate(pads):
        objs.append(shape("Lily%d" % i, [x, water_y + 0.06, z], "cylinder", [1.0, 0.03, 1.0], "#4f9a3c", seg=12,
                          shadow=False))
    for i, (x, z) in enumerate(((-11.8, -8), (11.8, 3), (-11.7, 1), (12, -8), (-3, -11.8), (8, 11.8))):
        for k in range(3):
            objs.append(shape("Reed%d_%d" % (i, k), [x + 0.25 * k - 0.25, water_y + 0.7 + 0.15 * k, z + 0.1 * k],
                              "cylinder", [0.08, 1.4 + 0.3 * k, 0.08], "#5e8f3a", seg=6))
    for i, (x, z, r) in enumerate(((-17, 2, 2.6), (17, -5, 2.2), (15, 15, 3.0), (-16, -15, 2.8), (-15, 16, 2.4),
                                   (16, -17, 2.5))):
        objs.append(shape("Islet%d" % i, [x, water_y + 0.1, z], "cylinder", [r * 2, 0.6, r * 2], grass, seg=16))
        objs.append(shape("Trunk%d" % i, [x, water_y + 1.2, z], "cylinder", [0.35, 2.0, 0.35], "#7a5a3a", seg=8))
        objs.append(shape("Crown%d" % i, [x, water_y + 2.8, z], "sphere", [2.2, 1.9, 2.2], "#4f9a3c", seg=12))
    objs += [
        {"name": "Master", "layer": "Player", "position": [0, 0, 0], "components": [
            {"type": "Rigidbody", "Mass": 100, "Drag": 2.5, "AngularDrag": 5, "Constraints": 80},
            {"type": "CapsuleCollider", "Radius": 0.3, "Height": 0.9, "Center": [0, 0.45, 0]},
            {"type": "AudioSource", "PlayOnAwake": False}, {"type": "ActorRoot"}, {"type": "MasterAgent"},
            {"type": "ActorSkill"}, {"type": "ActorHud"},
            {"type": "ActorAudio", "Source": {"ref": "Master", "component": "AudioSource"}}]},
        # What the cameras follow: the player, never under the floor.
        {"name": "CameraTarget", "components": [{"type": "ArenaCameraTarget",
            "Target": {"ref": "Master", "component": "Transform"}}]},
        {"name": "CMIdle", "components": [{"type": "VirtualCamera", "Priority": 10,
            "Follow": {"ref": "CameraTarget", "component": "Transform"},
            "LookAt": {"ref": "CameraTarget", "component": "Transform"},
            "FollowOffset": [0, 17, -12.5], "FieldOfView": 44, "Damping": 0.35}]},
        {"name": "CMMove", "components": [{"type": "VirtualCamera", "Priority": 11,
            "Follow": {"ref": "CameraTarget", "component": "Transform"},
            "LookAt": {"ref": "CameraTarget", "component": "Transform"},
            "FollowOffset": [0, 18.5, -13.5], "FieldOfView": 46, "Damping": 0.5}]},
        # The on-screen joystick is drawn on the HUD, under the fight windows.
        {"name": "Hud", "template": "Hud/Hud", "children": [{"name": "Joystick", "template": "Hud/Joystick",
            "components": [{"type": "JoystickView", "Joystick": {"ref": "Input", "component": "VariableJoystick"},
                            "Base": {"ref": "Hud/Joystick/Base", "component": "RectTransform"},
                            "Knob": {"ref": "Hud/Joystick/Knob", "component": "RectTransform"}}]}]},
        {"name": "Effects", "components": [{"type": "EffectService"}]},
        # The skill table: every fighter's attack comes from it.
        {"name": "SkillCfg", "template": "Skills/SkillCfg"},
        {"name": "Input", "components": [{"type": "VariableJoystick", "Type": "Floating"},
            {"type": "InputService", "Joystick": {"ref": "Input", "component": "VariableJoystick"}}]},
        {"name": "BattleUIRoot", "template": "BattleUI/BattleUIRoot"},
        {"name": "BattleLogic", "components": [{"type": "BattleLogic",
            "Master": {"ref": "Master", "component": "ActorRoot"},
            "CameraTf": {"ref": "Main Camera", "component": "Transform"},
            "CMIdle": {"ref": "CMIdle", "component": "VirtualCamera"},
            "CMMove": {"ref": "CMMove", "component": "VirtualCamera"}}]},
        {"name": "BattleScene", "components": [{"type": "BattleScene",
            "Run": {"ref": "BattleLogic", "component": "BattleLogic"}}]},
    ]
    return {"objects": objs}


def main():
    assets = assets_dir(__file__)
    ui = os.path.join(assets, "BattleUI")
    write_json(os.path.join(ui, "UIBattleWnd.json"), battle_wnd())
    write_json(os.path.join(ui, "UIDeadWnd.json"), dead_wnd())
    write_json(os.path.join(ui, "UIOverWnd.json"), over_wnd())
    write_json(os.path.join(ui, "UIPauseWnd.json"), pause_wnd())
    write_json(os.path.join(ui, "UISwitchWeaponWnd.json"), switch_wnd())
    write_json(os.path.join(ui, "BattleUIRoot.json"), ui_root())
    write_json(os.path.join(assets, "Scenes", "Battle.json"), arena())


if __name__ == "__main__":
    main()
