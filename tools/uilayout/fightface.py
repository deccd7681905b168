"""The fight face both modes show (the chapter's UIPveMainWnd and the endless
UIBattleWnd share UIFightHudWnd): wave counters, the pause and weapon
buttons, the wave tips, the hand guide and the buff choice with its
doubling, in one look. tools/chapterui and tools/battleui build their HUD
windows with fight_face and add what only their mode has.
"""
from uilayout import GOLD, TEXT_DARK, button, canvas_root, dim, full, image, label, node, rect, ref


def tip_panel(name, pos, size, texts):
    return node(name, [rect((0.5, 0.5), None, pos, size), image("Sprites/TipBg", sliced=True)], texts)


# Buff texts come from the tables: the value, a line break, the description.
# Their boxes are two lines high, so a long description shrinks on its own
# line instead of breaking in the middle of a word.
BUFF_FIT_MIN = 40


def buff_row(k, y):
    b = "B%d" % k
    # Icon on the left, pick mark on the right, the text between them.
    return button(b + "SelBtn", None, "Sprites/Panel", rect((0.5, 0.5), None, (0, y), (900, 270)), kids=[
        node(b + "Icon", [rect((0, 0.5), None, (115, 0), (170, 170)), image("BuffIcons/AddAtk")]),
        label(b + "DescText", "+10\n攻击力", 54, rect((0, 0.5), None, (507, 0), (575, 140)), TEXT_DARK, False,
              fit_min=BUFF_FIT_MIN),
        node(b + "Pick", [rect((1, 0.5), None, (-55, 0), (76, 76)), image("Sprites/Circle", color=GOLD)],
             [label("Text", "选", 40, rect((0, 0), (1, 1), (0, 2), (0, 0)))]),
    ])


def fight_face(wnd_type, level_text, begin_texts, info_shown=True, weapon_kids=None, extra=None, extra_refs=None):
    """The HUD window of type wnd_type. begin_texts: the wave-start tip's
    lines (one or two labels, the first named BeginTipText); extra: the
    mode's own children, extra_refs its own fields."""
    comp = {"type": wnd_type,
            "InfoPanelGo": ref("InfoPanel"),
            "LevelInfoText": ref("InfoPanel/LevelInfoText", "Text"),
            "RemainInfoText": ref("InfoPanel/RemainInfoText", "Text"),
            "BeginTipPanelGo": ref("BeginTipPanel"),
            "BeginTipText": ref("BeginTipPanel/BeginTipText", "Text"),
            "SelBuffPanelGo": ref("SelBuffPanel"),
            "SelBuffMultPanelGo": ref("SelBuffMultPanel"),
            "MultBuffIcon": ref("SelBuffMultPanel/Panel/MultBuffIcon", "Image"),
            "MultBuffText": ref("SelBuffMultPanel/Panel/MultBuffText", "Text"),
            "NoMultBtn": ref("SelBuffMultPanel/Panel/NoMultBtn", "UIButton"),
            "MultAdBtn": ref("SelBuffMultPanel/Panel/MultAdBtn", "UIButton"),
            "BuffTipPanelGo": ref("BuffTipPanel"),
            "BuffTipText": ref("BuffTipPanel/BuffTipText", "Text"),
            "OverTipPanelGo": ref("OverTipPanel"),
            "OverTipText": ref("OverTipPanel/OverTipText", "Text"),
            "GuidPanelGo": ref("GuidPanel"),
            "GuidText": ref("GuidPanel/Text", "Text"),
            "PauseBtn": ref("PauseBtn", "UIButton"),
            "SelWeaponBtn": ref("SelWeaponBtn", "UIButton")}
    comp.update(extra_refs or {})
    for k in (1, 2, 3):
        base = "SelBuffPanel/Panel/B%dSelBtn" % k
        comp["B%dIconImage" % k] = ref(base + "/B%dIcon" % k, "Image")
        comp["B%dDescText" % k] = ref(base + "/B%dDescText" % k, "Text")
        comp["B%dSelBtn" % k] = ref(base, "UIButton")
    children = [
        node("InfoPanel", [rect((0.5, 1), None, (0, -190), (560, 170)), image("Sprites/Pill", sliced=True,
                                                                               color=[0.12, 0.1, 0.2, 0.72])], [
            label("LevelInfoText", level_text, 54, rect((0, 0.5), (1, 1), (0, -4), (0, 0)), "#ffd23f"),
            label("RemainInfoText", "剩<Color=White>0/0</Color>", 42, rect((0, 0), (1, 0.5), (0, 8), (0, 0)), "#ffd23f"),
        ], active=info_shown),
        button("PauseBtn", "II", "Sprites/ButtonBlue", rect((0, 1), None, (110, -130), (130, 130)), 60),
        button("SelWeaponBtn", "武器", "Sprites/ButtonYellow", rect((1, 0), None, (-140, 420), (190, 190)), 54,
               weapon_kids),
        tip_panel("BeginTipPanel", (0, 330), (820, 250), begin_texts),
        tip_panel("OverTipPanel", (0, 330), (720, 200), [
            label("OverTipText", "通过！", 96, rect((0, 0), (1, 1), (0, 0), (0, 0)), "#7dff6a")]),
        tip_panel("BuffTipPanel", (0, 120), (860, 200), [
            label("BuffTipText", "攻击力+10", 58, rect((0, 0), (1, 1), (0, 0), (-40, -20)), "#ffffff",
                  fit_min=BUFF_FIT_MIN)]),
    ] + list(extra or []) + [
        node("GuidPanel", [rect((0.5, 0), None, (0, 250), (900, 420))], [
            node("Hand", [rect((0.5, 0.5), None, (60, -40), (220, 220)), image("Sprites/Hand")]),
            label("Text", "按住屏幕拖动来移动\n松开手指就会出拳", 52, rect((0.5, 1), None, (0, -40), (900, 150))),
        ]),
        node("SelBuffPanel", [full()], [dim(0.6), node("Panel", [
            rect((0.5, 0.5), None, (0, 0), (960, 1260)), image("Sprites/Panel", sliced=True, raycast=True)], [
            node("Header", [rect((0.5, 1), None, (0, -20), (640, 150)), image("Sprites/Header", sliced=True)],
                 [label("Text", "选择一个增益", 62, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
            buff_row(1, 300), buff_row(2, 0), buff_row(3, -300),
            label("Hint", "每波结束后都能再选一次", 36, rect((0.5, 0), None, (0, 60), (860, 60)), "#8a7a6a", False),
        ])]),
        node("SelBuffMultPanel", [full()], [dim(0.6), node("Panel", [
            rect((0.5, 0.5), None, (0, 0), (900, 1080)), image("Sprites/Panel", sliced=True, raycast=True)], [
            node("Header", [rect((0.5, 1), None, (0, -20), (600, 150)), image("Sprites/Header", sliced=True)],
                 [label("Text", "效果翻倍", 62, rect((0, 0), (1, 1), (0, 6), (0, 0)))]),
            node("MultBuffIcon", [rect((0.5, 0.5), None, (0, 200), (260, 260)), image("BuffIcons/AddAtk")]),
            label("MultBuffText", "+10\n攻击力", 64, rect((0.5, 0.5), None, (0, -50), (800, 160)), TEXT_DARK, False,
                  fit_min=BUFF_FIT_MIN),
            label("MultHint", "看一段视频，这次增益效果翻倍", 38, rect((0.5, 0.5), None, (0, -190), (800, 60)),
                  "#8a7a6a", False),
            button("NoMultBtn", "直接领取", "Sprites/ButtonGrey", rect((0.5, 0), None, (-200, 130), (340, 130)), 50),
            button("MultAdBtn", "看视频 翻倍", "Sprites/ButtonGreen", rect((0.5, 0), None, (200, 130), (380, 130)), 50),
        ])]),
    ]
    return canvas_root(wnd_type, 10, [comp], children)
