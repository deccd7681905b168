#!/usr/bin/env python3
"""Writes the chapter scene's window layouts and its death-stage and intro
templates as JSON under assets/PveUI and assets/PveStage.

    python3 tools/chapterui/make_chapter_ui.py [ASSETS_DIR]

Each window is one small function; node() and friends (tools/uilayout)
build the object format of engine/core/ObjectBuilder.h.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "uilayout"))
from uilayout import (GOLD, TEXT_DARK, assets_dir, button, canvas_root, dim, full, image, label,  # noqa: E402
                      node, rect, ref, text, write_json)
from fightface import fight_face, tip_panel  # noqa: E402


# --- the fight HUD (its look is the fight face both modes share) ---------------

def main_wnd():
    begin = [
        label("BeginTipText", "第 <Color=White>1</Color> 波", 84, rect((0, 0.45), (1, 1), (0, -6), (0, 0)), "#ffd23f"),
        label("BeginTipText2", "剩 <Color=White>5</Color> 波", 50, rect((0, 0), (1, 0.45), (0, 12), (0, 0)), "#ffd23f"),
    ]
    guide = [node("GuideClickSelWeaponBtn", [rect((0.5, 0.5), None, (-60, -110), (170, 170)), image("Sprites/Hand")],
                  [label("Text", "换武器", 40, rect((0.5, 0), None, (-40, -30), (260, 60)), "#ffffff")], active=False)]
    # Below the boss bar, which comes up at the same moment under the top row.
    boss_tip = tip_panel("KillBossTip", (0, 420), (800, 150), [
        label("Text", "击败首领鸭，即可过关！", 56, rect((0, 0), (1, 1), (0, 0), (0, 0)), "#ff8a5c")])
    return fight_face("UIPveMainWnd", "第<Color=White>1/5</Color>波", begin, weapon_kids=guide, extra=[boss_tip],
                      extra_refs={"BeginTipText2": ref("BeginTipPanel/BeginTipText2", "Text"),
                                  "KillBossTipGo": ref("KillBossTip"),
                                  "_guideClickSelWeaponBtn": ref("SelWeaponBtn/GuideClickSelWeaponBtn")})


# --- the revive offer ------------------------------------------------------

def dead_wnd():
    comps = [{"type": "UIPveDeadWnd", "ReviveBtn": ref("Panel/ReviveBtn", "UIButton"),
              "CancelBtn": ref("Panel/CancelBtn", "UIButton"),
              "CountDownText": ref("Panel/CountDown/CountDownText", "Text")}]
    children = [dim(0.35), node("Panel", [rect((0.5, 0.5), None, (0, -220), (900, 860)),
                                          image("Sprites/Panel", sliced=True, raycast=True)], [
        node("Header", [rect((0.5, 1), None, (0, -20), (600, 150)), image("Sprites/Header", sliced=True)],
             [label("Text", "复活机会", 62, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
        node("CountDown", [rect((0.5, 1), None, (0, -330), (240, 240)), image("Sprites/Circle", color="#ff6b4a")],
             [label("CountDownText", "5", 150, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
        label("Hint", "看一段视频，复活继续战斗", 42, rect((0.5, 0.5), None, (0, -60), (820, 70)), TEXT_DARK, False),
        button("ReviveBtn", "看视频复活", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 210), (520, 140)), 58),
        button("CancelBtn", "放弃", "Sprites/ButtonGrey", rect((0.5, 0), None, (0, 70), (260, 90)), 42),
    ])]
    return canvas_root("UIPveDeadWnd", 20, comps, children)


# --- the result ------------------------------------------------------------

def over_wnd():
    comps = [{"type": "UIPveOverWnd",
              "BackHomeBtn": ref("Panel/BackHomeBtn", "UIButton"),
              "MultRewardBtn": ref("Panel/MultRewardBtn", "UIButton"),
              "ShareBtn": ref("Panel/ShareBtn", "UIButton"),
              "FailTitleGo": ref("Panel/FailTitle"),
              "FailT1": ref("Panel/FailTitle/FailT1", "Text"),
              "FailT2": ref("Panel/FailTitle/FailT2", "Text"),
              "OkTitleGo": ref("Panel/OkTitle"),
              "OkPveIconImage": ref("Panel/OkTitle/OkPveIconImage", "Image"),
              "RewardText": ref("Panel/Reward/RewardText", "Text"),
              "_rewardCoinIcon": ref("Panel/Reward/CoinIcon", "RectTransform")},
             {"type": "UIFlyElementController", "_coinTemplateGo": ref("FlyCoins/Coin"),
              "_endPosTrans": ref("Panel/Reward/CoinIcon", "RectTransform"), "_canvas": ref("", "Canvas")}]
    children = [dim(0.6), node("Panel", [rect((0.5, 0.5), None, (0, 0), (960, 1360)),
                                         image("Sprites/Panel", sliced=True, raycast=True)], [
        node("OkTitle", [rect((0, 0), (1, 1), (0, 0), (0, 0))], [
            node("Header", [rect((0.5, 1), None, (0, -20), (640, 150)), image("Sprites/Header", sliced=True)],
                 [label("Text", "挑战成功", 66, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
            node("OkPveIconImage", [rect((0.5, 1), None, (0, -420), (400, 400)), image("PveIcons/101")]),
        ]),
        node("FailTitle", [rect((0, 0), (1, 1), (0, 0), (0, 0))], [
            node("Header", [rect((0.5, 1), None, (0, -20), (640, 150)), image("Sprites/Header", sliced=True,
                                                                               color="#9aa0b8")],
                 [label("Text", "挑战失败", 66, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
            label("FailT2", "打到第<Color=#fea005><size=160>1</size></Color>波", 70,
                  rect((0.5, 1), None, (0, -370), (860, 220)), TEXT_DARK, False),
            label("FailT1", "还差1波可过关", 48, rect((0.5, 1), None, (0, -540), (860, 80)), "#8a7a6a", False),
        ]),
        # The window puts the coin just before the text and centres the pair.
        node("Reward", [rect((0.5, 0.5), None, (0, -150), (860, 200))], [
            node("CoinIcon", [rect((0.5, 0.5), None, (-300, 0), (120, 120)), image("Sprites/Coin")]),
            node("RewardText", [rect((0.5, 0.5), None, (68, 0), (860, 200)),
                                dict(text("奖励金币<Color=#fea005><size=160>0</size></Color>", 64, TEXT_DARK,
                                          outline=False), HorizontalOverflow="Overflow")]),
        ]),
        button("MultRewardBtn", "看视频 奖励翻倍", "Sprites/ButtonGreen", rect((0.5, 0), None, (0, 330), (600, 140)), 56),
        button("BackHomeBtn", "回到主页", "Sprites/ButtonYellow", rect((0.5, 0), None, (0, 150), (460, 130)), 54),
        button("ShareBtn", "分享", "Sprites/ButtonBlue", rect((1, 0), None, (-110, 150), (160, 110)), 44),
    ]), node("FlyCoins", [full()], [node("Coin", [rect((0.5, 0.5), None, (0, 0), (90, 90)), image("Sprites/Coin")],
                                        active=False)])]
    return canvas_root("UIPveOverWnd", 20, comps, children)


# --- pause -----------------------------------------------------------------

def pause_wnd():
    comps = [{"type": "UIPvePauseWnd", "OverBtn": ref("Panel/OverBtn", "UIButton"),
              "CancelBtn": ref("Panel/CancelBtn", "UIButton")}]
    children = [dim(0.6), node("Panel", [rect((0.5, 0.5), None, (0, 0), (820, 760)),
                                         image("Sprites/Panel", sliced=True, raycast=True)], [
        node("Header", [rect((0.5, 1), None, (0, -20), (560, 150)), image("Sprites/Header", sliced=True)],
             [label("Text", "暂停", 66, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
        button("CancelBtn", "继续战斗", "Sprites/ButtonGreen", rect((0.5, 0.5), None, (0, 60), (520, 140)), 58),
        button("OverBtn", "退出关卡", "Sprites/ButtonRed", rect((0.5, 0.5), None, (0, -130), (520, 140)), 58),
        label("Hint", "退出后，可在主页继续这一局", 38, rect((0.5, 0), None, (0, 70), (740, 60)), "#8a7a6a", False),
    ])]
    return canvas_root("UIPvePauseWnd", 20, comps, children)


# --- the UI root of the chapter scene -------------------------------------

def ui_root():
    # The weapon change (state 3) shares its list item with the home weapon
    # window; tools/homeui writes its layout.
    wnds = ["UIPveMainWnd", "UIPveOverWnd", "UIPveDeadWnd", "UIPveWeaponWnd", "UIPvePauseWnd"]
    states = [{"StateId": 0, "ShowWndList": [ref("UIPveMainWnd")]},
              {"StateId": 1, "ShowWndList": [ref("UIPveOverWnd")]},
              {"StateId": 2, "ShowWndList": [ref("UIPveDeadWnd")]},
              {"StateId": 3, "ShowWndList": [ref("UIPveWeaponWnd")]},
              {"StateId": 4, "ShowWndList": [ref("UIPvePauseWnd")]}]
    return {"name": "PveUIRoot", "components": [{"type": "UIService", "StateList": states}],
            "children": [{"name": w, "template": "PveUI/" + w} for w in wnds]}


# --- the death stage and the intro -----------------------------------------

def figure(name, pos, state, turn=160, tint=None, lift=-0.75):
    """The player as the fight shows it: its own 3D model (PveStageModel
    copies the player's skin into the picture) in one animation pose."""
    img = {"type": "RawImage", "RaycastTarget": False}
    if tint:
        img["Color"] = tint
    return node(name, [rect((0.5, 0.5), None, pos, (520, 600))], [node("Pose", [full()], [
        node("Model", [rect((0.5, 0.5), None, (0, 0), (520, 600)), img,
                       {"type": "UIRTImage", "OrthographicSize": 0.9},
                       {"type": "PveStageModel", "State": state, "ModelPos": [0, lift, 3],
                        "ModelRotate": [0, turn, 0]}]),
    ])])


def duck(name, pos, flip=False, state="laugh"):
    """A yellow duck of the fight (the "NPCs/N1" model) turned toward the
    middle, laughing."""
    turn = 240 if flip else 120
    return node(name, [rect((0.5, 0.5), None, pos, (300, 300))], [node("Pose", [full()], [
        node("Model", [rect((0.5, 0.5), None, (0, 0), (300, 300)), {"type": "RawImage", "RaycastTarget": False},
                       {"type": "UIRTImage", "OrthographicSize": 0.85},
                       {"type": "PveStageModel", "ModelPath": "NPCs/N1", "State": state, "ModelPos": [0, -0.7, 3],
                        "ModelRotate": [0, turn, 0], "CameraSize": 0.85}]),
    ])])


def anim(ctrl):
    return {"type": "Animator", "Controller": ctrl, "UnscaledTime": True}


def stage_canvas(name, order, children, comps=None):
    return canvas_root(name, order, comps or [], children, active=False)


def die_stage():
    cue = lambda d, t, c: {"_desc": d, "_delayTime": t, "_clip": c}
    comps = [{"type": "PveDieStageCtr",
              "_closeEyesGo": ref("CloseEyes"), "_closeEyesDuration": 1.0,
              "_closeEyesSounds": [cue("闭眼", 0, "Audios/blink")],
              "_openEyesGo": ref("OpenEyes"),
              "_animGoGetCaught": ref("GetCaught"), "_getCaughtDuration": 1.6,
              "_getCaughtSounds": [cue("被抓", 0, "Audios/caught"), cue("鸭子笑", 0.5, "Audios/yazixiao")],
              "_animGoWaitForDie": ref("WaitForDie"),
              "_animGoRelive": ref("Relive"), "_reliveDuration": 0.6,
              "_animGoDie": ref("Die"), "_dieDuration": 1.2,
              "_dieSounds": [cue("倒下", 0, "Audios/dead")]}]
    blink_keys = [{"Value": 1, "Duration": 0.2}, {"Value": 0.3, "Duration": 0.15}, {"Value": 0.75, "Duration": 0.25},
                  {"Value": 0, "Duration": 0.4}, {"Value": 0, "Duration": 0}]
    children = [
        stage_canvas("CloseEyes", 30, [node("Eyelids", [full(), {"type": "UIEyelidImage", "Color": "#120a06",
                                                                 "RaycastTarget": True},
                                                        {"type": "Blink", "_img": ref("CloseEyes/Eyelids",
                                                                                      "UIEyelidImage"),
                                                         "_data": blink_keys}])]),
        stage_canvas("OpenEyes", 14, [node("Tint", [full(), image(color=[0.35, 0.02, 0.02, 0.45], raycast=True)])]),
        stage_canvas("GetCaught", 15, [node("Stage", [full(), anim("PveStage/AC_GetCaught")], [
            figure("Player", (0, 0), "behit1"),
            duck("DuckL", (-330, -60)), duck("DuckR", (330, -60), flip=True), duck("DuckTop", (0, 330)),
            posed("Caption", rect((0.5, 0.5), None, (0, -420), (900, 130)), [text("被鸭子抓住了！", 80, "#ffd23f")]),
        ])]),
        stage_canvas("WaitForDie", 15, [node("Stage", [full(), anim("PveStage/AC_WaitForDie")], [
            node("Shade", [full(), image(color=[0.1, 0.02, 0.05, 0.5])]),
            # Lying: its body sits lower in its picture, so the picture's middle is lifted.
            figure("Player", (0, 470), "dying", turn=110, lift=-0.3),
            posed("Dizzy", rect((0.5, 0.5), None, (-110, 520), (170, 170)), [], [
                node("Star%d" % i, [rect((0.5, 0.5), None, (x, y), (34, 34)), image("Sprites/Circle", color="#ffe14d")])
                for i, (x, y) in enumerate([(0, 62), (54, -31), (-54, -31)])]),
            duck("DuckL", (-260, 560)), duck("DuckR", (260, 560), flip=True),
        ])]),
        stage_canvas("Relive", 25, [node("Stage", [full(), anim("PveStage/AC_Relive")], [
            posed("Flash", rect((0.5, 0.5), None, (0, 0), (900, 900)), [image("Sprites/Circle", color=[1, 0.95, 0.6, 0.85])]),
            figure("Player", (0, 0), "home", turn=180),
            posed("Caption", rect((0.5, 0.5), None, (0, -380), (800, 160)), [text("复活！", 110, "#7dff6a")]),
        ])]),
        stage_canvas("Die", 25, [node("Stage", [full(), anim("PveStage/AC_Die")], [
            node("Shade", [full(), image(color=[0.05, 0.02, 0.05, 0.65], raycast=True)]),
            figure("Player", (0, 60), "dying", turn=110, tint="#b8bccb", lift=-0.3),
            posed("Caption", rect((0.5, 0.5), None, (0, -360), (900, 130)), [text("你被鸭子打倒了", 80, "#ff8a7a")]),
        ])]),
    ]
    return {"name": "PveDieStage", "components": comps, "children": children}


def intro():
    comps = [{"type": "PveIntroCtr", "_needToShowGos": [ref("IntroCard")], "_duration": 2.6,
              "_bgm": "Musics/intro",
              "_sounds": [{"_desc": "鸭叫", "_delayTime": 0.5, "_clip": "Audios/yazixiao"},
                          {"_desc": "鸭叫2", "_delayTime": 1.4, "_clip": "Audios/yazixiao2"}]}]
    card = canvas_root("IntroCard", 12, [], [node("Stage", [full(), anim("PveStage/AC_Intro")], [
        posed("Band", rect((0, 0.5), (1, 0.5), (0, 260), (0, 380)), [image(color=[0.1, 0.06, 0.16, 0.78])]),
        posed("Title", rect((0.5, 0.5), None, (0, 300), (1000, 170)), [text("鸭子来袭！", 120, "#ffd23f")]),
        label("Sub", "清光每一波鸭子，再打败首领鸭", 50, rect((0.5, 0.5), None, (0, 170), (1000, 80))),
        duck("DuckL", (-380, -120)), duck("DuckR", (380, -120), flip=True),
    ])])
    return {"name": "PveIntro", "components": comps, "children": [card]}


# --- stage animations (engine/anim clip format) ----------------------------

def ctrl(state, length, loop, curves):
    return {"Layers": [{"Name": "Base", "Default": state}],
            "Clips": {state: {"Length": length, "Loop": loop, "Curves": curves}},
            "States": [{"Name": state, "Clip": state, "Layer": 0}]}


def curve(path, prop, keys):
    # Animated parts move their "Pose" child: the rest pose an animator binds
    # is then the laid-out place, whatever the layout does later.
    return {"Path": path + "/Pose", "Property": prop, "Keys": keys}


def posed(name, r, comps, children=None, active=True):
    """A laid-out element whose look sits on a Pose child that animations move."""
    return node(name, [r], [node("Pose", [full()] + comps, children)], active)


def controllers():
    return {
        "AC_GetCaught": ctrl("caught", 1.6, False, [
            curve("DuckL", "position", [[0, -300, 0, 0], [0.5, 120, 0, 0], [0.6, 160, 20, 0], [1.6, 160, 20, 0]]),
            curve("DuckR", "position", [[0, 300, 0, 0], [0.5, -120, 0, 0], [0.6, -160, 20, 0], [1.6, -160, 20, 0]]),
            curve("DuckTop", "position", [[0, 0, 500, 0], [0.6, 0, 0, 0], [0.7, 0, -40, 0], [1.6, 0, -40, 0]]),
            curve("Player", "rotation", [[0, 0, 0, 0], [0.6, 0, 0, 0], [0.7, 0, 0, 12], [0.8, 0, 0, -12],
                                         [0.9, 0, 0, 10], [1.0, 0, 0, -10], [1.1, 0, 0, 0], [1.6, 0, 0, 0]]),
            curve("Player", "scale", [[0, 1, 1, 1], [0.6, 1, 1, 1], [0.8, 0.9, 1.1, 1], [1.6, 0.85, 0.85, 1]]),
            curve("Caption", "scale", [[0, 0, 0, 1], [0.5, 0, 0, 1], [0.7, 1.2, 1.2, 1], [0.8, 1, 1, 1]]),
        ]),
        "AC_WaitForDie": ctrl("wait", 1.2, True, [
            curve("DuckL", "position", [[0, 0, 0, 0], [0.3, 0, 30, 0], [0.6, 0, 0, 0], [1.2, 0, 0, 0]]),
            curve("DuckR", "position", [[0, 0, 0, 0], [0.6, 0, 0, 0], [0.9, 0, 30, 0], [1.2, 0, 0, 0]]),
            curve("Player", "scale", [[0, 1, 1, 1], [0.6, 1.03, 0.97, 1], [1.2, 1, 1, 1]]),
            curve("Dizzy", "rotation", [[0, 0, 0, 0], [0.4, 0, 0, 120], [0.8, 0, 0, 240], [1.2, 0, 0, 360]]),
        ]),
        "AC_Relive": ctrl("relive", 0.6, False, [
            curve("Flash", "scale", [[0, 0.2, 0.2, 1], [0.3, 1.3, 1.3, 1], [0.6, 1.6, 1.6, 1]]),
            curve("Player", "position", [[0, 0, -80, 0], [0.3, 0, 40, 0], [0.6, 0, 0, 0]]),
            curve("Caption", "scale", [[0, 0.5, 0.5, 1], [0.25, 1.2, 1.2, 1], [0.6, 1, 1, 1]]),
        ]),
        "AC_Die": ctrl("die", 1.2, False, [
            curve("Player", "position", [[0, 0, 0, 0], [0.6, 0, -120, 0], [1.2, 0, -140, 0]]),
            curve("Caption", "scale", [[0, 0, 0, 1], [0.6, 0, 0, 1], [0.8, 1.15, 1.15, 1], [0.9, 1, 1, 1]]),
        ]),
        "AC_Intro": ctrl("intro", 2.6, False, [
            curve("Title", "scale", [[0, 0, 0, 1], [0.35, 1.2, 1.2, 1], [0.5, 1, 1, 1], [2.6, 1, 1, 1]]),
            curve("Band", "scale", [[0, 1, 0, 1], [0.25, 1, 1, 1], [2.3, 1, 1, 1], [2.6, 1, 0, 1]]),
            curve("DuckL", "position", [[0, -500, 0, 0], [0.8, 0, 0, 0], [1.0, 0, 40, 0], [1.2, 0, 0, 0],
                                        [2.6, 0, 0, 0]]),
            curve("DuckR", "position", [[0, 500, 0, 0], [0.9, 0, 0, 0], [1.1, 0, 40, 0], [1.3, 0, 0, 0],
                                        [2.6, 0, 0, 0]]),
        ]),
    }


def main():
    assets = assets_dir(__file__)
    for name, fn in [("UIPveMainWnd", main_wnd), ("UIPveDeadWnd", dead_wnd), ("UIPveOverWnd", over_wnd),
                     ("UIPvePauseWnd", pause_wnd), ("PveUIRoot", ui_root)]:
        write_json(os.path.join(assets, "PveUI", name + ".json"), fn())
    write_json(os.path.join(assets, "PveStage", "PveDieStage.json"), die_stage())
    write_json(os.path.join(assets, "PveStage", "PveIntro.json"), intro())
    for name, c in controllers().items():
        write_json(os.path.join(assets, "PveStage", name + ".json"), c)


if __name__ == "__main__":
    main()
