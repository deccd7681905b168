#!/usr/bin/env python3
"""Writes the primitive-composed content: player skins, duck skins, the duck
template, the boss skin, weapon models, animation sets and effects.

Run from anywhere: python3 assets/Models/gen_content.py
Every model shares one rig so that every animation set fits every model:
  <root>            Animator + TemplateLink
    Body            hips pivot: bob, lean, twist
      Head          neck pivot
      ArmR / ArmL   shoulder pivots (wings on ducks)
        HandR/HookR the right-hand weapon hook (HandL/HookL on the left)
    LegR / LegL     hip pivots, feet below
"""
import json
import math
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def write(rel, data):
    path = os.path.join(ASSETS, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def r(v):
    return [round(x, 4) for x in v]


def node(name, pos=(0, 0, 0), euler=None, children=None, comps=None, scale=None, layer=None):
    n = {"name": name}
    if any(pos):
        n["position"] = r(pos)
    if euler and any(euler):
        n["euler"] = r(euler)
    if scale is not None:
        n["scale"] = scale if isinstance(scale, (int, float)) else r(scale)
    if layer is not None:
        n["layer"] = layer
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(kind, size, color, offset=(0, 0, 0), lit=True, shine=0.0, emis=0.0, shadow=True, seg=None):
    c = {"type": "MeshRenderer", "Mesh": kind, "Size": r(size), "Color": color}
    if any(offset):
        c["Offset"] = r(offset)
    if not lit:
        c["Lit"] = False
    if shine:
        c["Specular"] = shine
    if emis:
        c["Emission"] = emis
    if not shadow:
        c["CastShadow"] = False
    if seg:
        c["Segments"] = seg
    return c


def part(name, kind, size, color, pos=(0, 0, 0), euler=None, **kw):
    return node(name, pos, euler, comps=[mesh(kind, size, color, **kw)])


# ------------------------------------------------------------------ ducks --

ORANGE = "#ff9a1f"
EYE_WHITE = "#ffffff"
PUPIL = "#1b1b24"


def duck_model(name, p, extras_body=(), extras_head=(), controller="Weapons/AC_100"):
    """p: palette/proportions dict."""
    body_c, belly_c, wing_c, head_c = p["body"], p.get("belly") or p["body"], p.get("wing", p["body"]), p.get("head", p["body"])
    bill_c, feet_c = p.get("bill", ORANGE), p.get("feet", ORANGE)
    s = p.get("size", 1.0)
    hs = p.get("head_size", 1.0)

    def leg(side):
        x = 0.13 * side * s
        return node("LegR" if side > 0 else "LegL", (x, 0.2 * s, 0), children=[
            part("Shin", "cylinder", (0.06 * s, 0.2 * s, 0.06 * s), feet_c, (0, -0.09 * s, 0), seg=8),
            part("Foot", "box", (0.17 * s, 0.045 * s, 0.22 * s), feet_c, (0.01 * side * s, -0.185 * s, 0.06 * s)),
        ])

    def arm(side):
        nm = "R" if side > 0 else "L"
        return node("Arm" + nm, (0.29 * side * s, 0.06 * s, 0.0), children=[
            part("Wing", "sphere", (0.12 * s, 0.34 * s, 0.26 * s), wing_c, (0.03 * side * s, -0.12 * s, -0.02 * s),
                 (0, 0, -12 * side)),
            node("Hand" + nm, (0.04 * side * s, -0.26 * s, 0.05 * s), children=[
                node("Hook" + nm, (0, 0, 0), (80, 0, 0)),
            ]),
        ])

    eye_y, eye_z, eye_x = 0.27 * s * hs, 0.19 * s * hs, 0.105 * s * hs
    brow = []
    if p.get("angry"):
        brow = [part("BrowR", "box", (0.12 * s, 0.03 * s, 0.03 * s), PUPIL, (eye_x, eye_y + 0.075 * s, eye_z + 0.03 * s), (0, 0, 22), shadow=False),
                part("BrowL", "box", (0.12 * s, 0.03 * s, 0.03 * s), PUPIL, (-eye_x, eye_y + 0.075 * s, eye_z + 0.03 * s), (0, 0, -22), shadow=False)]
    head = node("Head", (0, 0.3 * s, 0.1 * s), children=[
        part("Skull", "sphere", (0.46 * s * hs, 0.44 * s * hs, 0.46 * s * hs), head_c, (0, 0.2 * s * hs, 0.02 * s), seg=20),
        part("Bill", "sphere", (0.25 * s * hs, 0.085 * s * hs, 0.24 * s * hs), bill_c, (0, 0.15 * s * hs, 0.25 * s * hs), shine=0.3),
        part("BillLow", "sphere", (0.2 * s * hs, 0.05 * s * hs, 0.18 * s * hs), p.get("bill_low", "#e67d0a"), (0, 0.115 * s * hs, 0.23 * s * hs), shadow=False),
        part("EyeR", "sphere", (0.11 * s * hs,) * 3, EYE_WHITE, (eye_x, eye_y, eye_z), seg=12, shadow=False),
        part("EyeL", "sphere", (0.11 * s * hs,) * 3, EYE_WHITE, (-eye_x, eye_y, eye_z), seg=12, shadow=False),
        part("PupilR", "sphere", (0.06 * s * hs,) * 3, PUPIL, (eye_x * 1.02, eye_y + 0.005, eye_z + 0.045 * s * hs), shine=1.2, seg=10, shadow=False),
        part("PupilL", "sphere", (0.06 * s * hs,) * 3, PUPIL, (-eye_x * 1.02, eye_y + 0.005, eye_z + 0.045 * s * hs), shine=1.2, seg=10, shadow=False),
        part("CheekR", "sphere", (0.07 * s, 0.04 * s, 0.02 * s), p.get("cheek", "#ff8fa3"), (0.16 * s * hs, 0.18 * s * hs, 0.18 * s * hs), (0, 40, 0), shadow=False),
        part("CheekL", "sphere", (0.07 * s, 0.04 * s, 0.02 * s), p.get("cheek", "#ff8fa3"), (-0.16 * s * hs, 0.18 * s * hs, 0.18 * s * hs), (0, -40, 0), shadow=False),
    ] + brow + list(extras_head))
    # The belly stands clearly proud of the trunk, so the two surfaces cross
    # at a steep angle: a clean outline, no patches where they nearly meet.
    belly = [part("Belly", "sphere", (0.42 * s, 0.38 * s, 0.26 * s), belly_c, (0, -0.05 * s, 0.245 * s), seg=24,
                  shadow=False)] if p.get("belly", "") is not None else []
    body = node("Body", (0, 0.42 * s, 0), children=[
        part("Trunk", "sphere", (0.62 * s, 0.55 * s, 0.7 * s), body_c, seg=24),
        *belly,
        part("Tail", "cone", (0.2 * s, 0.24 * s, 0.14 * s), p.get("tail", body_c), (0, 0.1 * s, -0.36 * s), (-55, 0, 0), seg=10),
        head, arm(1), arm(-1),
    ] + list(extras_body))
    root = node(name, comps=[
        {"type": "Animator", "Controller": controller},
        {"type": "TemplateLink", "WeaponHookTfRight": {"ref": "Body/ArmR/HandR/HookR"},
         "WeaponHookTfLeft": {"ref": "Body/ArmL/HandL/HookL"}, "BindedAC": {"ref": ".", "component": "Animator"}},
    ], children=[body, leg(1), leg(-1)])
    return root


# Player: a white duck fighter. Each skin adds the item its SkinCfg row names.
# No belly patch: the vest covers the belly and its shirt front shows.
PLAYER = {"body": "#fbfbf6", "belly": None, "wing": "#f1f1ea", "head": "#fdfdf8", "cheek": "#ff7f9c"}


def vest(s=1.0):
    """A red vest over the trunk with a white shirt front. Every piece stands
    a few centimetres proud of what it covers and meets it at a steep angle,
    so the edges stay clean at the home camera's distance (surfaces that
    nearly coincide let the one below show through in patches)."""
    return [part("Vest", "sphere", (0.69, 0.4, 0.77), "#e83a3a", (0, -0.02, 0), seg=24, shadow=False),
            part("Shirt", "sphere", (0.18, 0.24, 0.12), "#ffffff", (0, 0.05, 0.335), seg=16, shadow=False),
            part("Badge", "sphere", (0.08, 0.08, 0.03), "#ffd21a", (0.17, 0.06, 0.31), (0, 28, 0), shine=0.8, shadow=False),
            part("Belt", "cylinder", (0.63, 0.06, 0.7), "#2c2f6b", (0, -0.15, 0), seg=20, shadow=False)]


def straw_hat():
    return [part("HatBrim", "cylinder", (0.64, 0.03, 0.64), "#f3c85a", (0, 0.39, 0.0), (-8, 0, 0), seg=24),
            part("HatTop", "cylinder", (0.32, 0.16, 0.32), "#f0bd45", (0, 0.46, -0.01), (-8, 0, 0), seg=20),
            part("HatBand", "cylinder", (0.335, 0.045, 0.335), "#d63a3a", (0, 0.41, -0.005), (-8, 0, 0), seg=20)]


def sunglasses():
    return [part("LensR", "box", (0.15, 0.09, 0.03), "#101018", (0.1, 0.27, 0.255), shine=1.5),
            part("LensL", "box", (0.15, 0.09, 0.03), "#101018", (-0.1, 0.27, 0.255), shine=1.5),
            part("Bridge", "box", (0.08, 0.02, 0.02), "#101018", (0, 0.29, 0.255))]


def cape():
    return [part("Cape", "box", (0.58, 0.62, 0.04), "#7b2cd1", (0, -0.05, -0.37), (12, 0, 0)),
            part("CapeCollar", "cylinder", (0.5, 0.06, 0.5), "#f2c230", (0, 0.22, -0.02), seg=16)]


def crown():
    spikes = []
    for i in range(5):
        a = i / 5 * 2 * math.pi
        spikes.append(part("Spike%d" % i, "cone", (0.07, 0.12, 0.07), "#ffd21a", (math.sin(a) * 0.13, 0.5, math.cos(a) * 0.13), shine=0.8, emis=0.15, seg=8))
    return [part("CrownBand", "cylinder", (0.32, 0.09, 0.32), "#ffcc12", (0, 0.43, 0), shine=0.8, emis=0.15, seg=20),
            part("Gem", "sphere", (0.06, 0.06, 0.03), "#ff2f6d", (0, 0.43, 0.16), shine=1.5, emis=0.3)] + spikes


def player_skin(level):
    body_extras, head_extras = [], []
    body_extras += vest()
    if level >= 2:
        head_extras += straw_hat() if level < 5 else []
    if level >= 3:
        head_extras += sunglasses()
    if level >= 4:
        body_extras += cape()
    if level >= 5:
        head_extras += crown()
    return duck_model("P101_%d" % level, PLAYER, body_extras, head_extras)


# The six duck skin groups.
DUCKS = {
    1: {"body": "#ffd93b", "belly": "#ffe680", "wing": "#ffcb1f", "head": "#ffdc45"},          # 小黄鸭
    2: {"body": "#b98552", "belly": "#e7c79b", "wing": "#8f6236", "head": "#a9743f", "tail": "#6e4a28"},  # 麻鸭, fast
    3: {"body": "#f4f4f0", "belly": "#ffffff", "wing": "#e2e2dc", "head": "#f7f7f3", "size": 1.15},   # 大白鸭, tank
    4: {"body": "#34343d", "belly": "#4a4a56", "wing": "#25252c", "head": "#3a3a44", "angry": True, "cheek": "#ff5a5a"},  # 黑鸭
    5: {"body": "#9a8f7e", "belly": "#d8cfc0", "wing": "#6f6658", "head": "#17924a", "tail": "#2b2b2b"},  # 绿头鸭
    6: {"body": "#ffb627", "belly": "#ffd67a", "wing": "#f29e0c", "head": "#ffbb33", "angry": True, "size": 1.1},  # 鸭老大
}


def duck_skin(group):
    p = DUCKS[group]
    head_extras, body_extras = [], []
    if group == 2:
        head_extras += [part("Tuft", "cone", (0.08, 0.14, 0.08), "#6e4a28", (0, 0.46, 0.0), (-20, 0, 0), seg=8)]
    if group == 5:
        head_extras += [part("Collar", "cylinder", (0.36, 0.04, 0.36), "#ffffff", (0, 0.02, 0.02), seg=16)]
    if group == 6:
        head_extras += [part("CapTop", "sphere", (0.44, 0.2, 0.44), "#d12b2b", (0, 0.38, 0.0)),
                        part("CapBill", "box", (0.32, 0.03, 0.2), "#d12b2b", (0, 0.33, 0.24), (-10, 0, 0))]
        body_extras += [part("Chain", "cylinder", (0.5, 0.04, 0.55), "#ffd21a", (0, 0.16, 0.04), (-15, 0, 0), shine=1.0, emis=0.2, seg=20)]
    return duck_model("N%d" % group, p, body_extras, head_extras)


def boss_skin():
    # The apron takes the belly's place (one patch, proud of the trunk).
    p = {"body": "#f7f3ea", "belly": None, "wing": "#e9e3d6", "head": "#fbf8f0", "angry": True, "size": 1.6}
    s = 1.6
    head = [part("ChefHat", "cylinder", (0.36 * s, 0.2 * s, 0.36 * s), "#ffffff", (0, 0.44 * s, 0), seg=20),
            part("ChefPuff", "sphere", (0.5 * s, 0.26 * s, 0.5 * s), "#ffffff", (0, 0.58 * s, 0), seg=20),
            part("Scar", "box", (0.03 * s, 0.12 * s, 0.02 * s), "#c0392b", (0.16 * s, 0.3 * s, 0.2 * s), (0, 30, 20))]
    body = [part("Apron", "sphere", (0.44 * s, 0.42 * s, 0.26 * s), "#5b8def", (0, -0.05 * s, 0.25 * s), seg=24, shadow=False)]
    m = duck_model("Boss", p, body, head, controller="Actors/AC_Boss")
    return m


# ---------------------------------------------------------------- weapons --


def weapon(wid, parts):
    return node(str(wid), children=parts)


WEAPONS = {
    101: [part("Glove", "sphere", (0.2, 0.2, 0.22), "#e53935", (0, 0.04, 0.02), shine=0.6, seg=16),
          part("Thumb", "sphere", (0.08, 0.1, 0.08), "#e53935", (0.09, 0.06, 0.06), shine=0.6),
          part("Cuff", "cylinder", (0.16, 0.07, 0.16), "#ffffff", (0, -0.07, 0), seg=14)],
    201: [part("Stick", "cylinder", (0.04, 0.95, 0.04), "#9c6b3c", (0, 0.3, 0), seg=8),
          part("Bristles", "box", (0.3, 0.26, 0.07), "#f3c14b", (0, 0.88, 0)),
          part("Tie", "box", (0.2, 0.05, 0.08), "#c0392b", (0, 0.76, 0))],
    301: [part("Handle", "cylinder", (0.045, 0.7, 0.045), "#8a5a2b", (0, 0.22, 0), seg=8),
          part("Grip", "box", (0.16, 0.04, 0.05), "#8a5a2b", (0, -0.12, 0)),
          part("Blade", "box", (0.24, 0.28, 0.03), "#aeb6bf", (0, 0.7, 0), shine=1.2),
          part("BladeTip", "cone", (0.24, 0.1, 0.03), "#aeb6bf", (0, 0.88, 0), shine=1.2, seg=4)],
    401: [part("Brick", "box", (0.22, 0.1, 0.12), "#c1502e", (0, 0.05, 0.02)),
          part("Mortar", "box", (0.225, 0.012, 0.125), "#e6d3b3", (0, 0.05, 0.02))],
    501: [part("Melon", "sphere", (0.32, 0.3, 0.32), "#2e9b3a", (0, 0.15, 0.04), seg=18)] +
         [part("Stripe%d" % i, "sphere", (0.325, 0.305, 0.07), "#17612a", (0, 0.15, 0.04), (0, a, 0), seg=18) for i, a in enumerate((0, 60, 120))],
    601: [part("Pole", "cylinder", (0.05, 1.7, 0.05), "#7cc24a", (0, 0.55, 0), seg=8)] +
         [part("Joint%d" % i, "cylinder", (0.062, 0.03, 0.062), "#5e9c33", (0, 0.1 + i * 0.38, 0), seg=8) for i in range(4)] +
         [part("Leaf", "sphere", (0.03, 0.18, 0.08), "#5fbf3a", (0.05, 1.38, 0), (0, 0, -35))],
    701: [part("PanHandle", "cylinder", (0.045, 0.34, 0.045), "#3b2a1e", (0, 0.1, 0), seg=8),
          part("Pan", "cylinder", (0.4, 0.045, 0.4), "#2b2d33", (0, 0.45, 0), (90, 0, 0), shine=1.0, seg=24),
          part("PanRim", "cylinder", (0.42, 0.06, 0.42), "#3c3f47", (0, 0.45, -0.012), (90, 0, 0), shine=1.0, seg=24)],
}


# ---------------------------------------------------------------- bullets --
# Projectiles on the "Bullet" layer. Flying ones (401 brick, 402 the boss's
# pan) carry a trigger on a kinematic body and follow their curve; the lobbed
# watermelon (501) is a solid body under gravity that bursts on collision.
def bullet(bid, parts, collider, lobbed=False, spin=(0, 0, 0)):
    body = {"type": "Rigidbody", "Mass": 1, "IsKinematic": not lobbed, "UseGravity": lobbed,
            "AngularDrag": 0.5}
    comps = [body, collider, {"type": "Bullet", "BindBulletId": bid, "IsOverWithTrigger": lobbed}]
    if any(spin):
        comps.append({"type": "BulletSpin", "DegreesPerSecond": r(spin)})
    return node(str(bid), layer="Bullet", comps=comps, children=parts)


def bullets():
    return {
        401: bullet(401, [part("Brick", "box", (0.24, 0.11, 0.13), "#c1502e"),
                          part("Mortar", "box", (0.245, 0.014, 0.135), "#e6d3b3")],
                    {"type": "BoxCollider", "IsTrigger": True, "Size": [0.26, 0.14, 0.16]}, spin=(720, 0, 0)),
        402: bullet(402, [part("Pan", "cylinder", (0.4, 0.045, 0.4), "#2b2d33", shine=1.0, seg=24),
                          part("PanRim", "cylinder", (0.42, 0.06, 0.42), "#3c3f47", shine=1.0, seg=24),
                          part("PanHandle", "cylinder", (0.045, 0.3, 0.045), "#3b2a1e", (0, 0, -0.32), (90, 0, 0), seg=8)],
                    {"type": "SphereCollider", "IsTrigger": True, "Radius": 0.24}, spin=(0, 900, 0)),
        501: bullet(501, [part("Melon", "sphere", (0.32, 0.3, 0.32), "#2e9b3a", seg=18)] +
                         [part("Stripe%d" % i, "sphere", (0.325, 0.305, 0.07), "#17612a", (0, 0, 0), (0, a, 0), seg=18)
                          for i, a in enumerate((0, 60, 120))],
                    {"type": "SphereCollider", "Radius": 0.16, "Bounciness": 0}, lobbed=True),
    }


# --------------------------------------------------------------- animation --


def curve(path, prop, keys):
    return {"Path": path, "Property": prop, "Keys": [r(k) for k in keys]}


def clip(length, loop, curves):
    return {"Length": length, "Loop": loop, "Curves": curves}


def cyc(path, prop, length, amp, phase=0.0, base=(0, 0, 0), n=8, mult=False):
    """A smooth loop: base + amp * sin(2 pi t / length + phase)."""
    keys = []
    for i in range(n + 1):
        t = length * i / n
        sv = math.sin(2 * math.pi * i / n + phase)
        v = [b + a * sv for b, a in zip(base, amp)]
        if mult:
            v = [1 + (x - 0) for x in v]
        keys.append([t] + v)
    return curve(path, prop, keys)


def base_clips():
    return {
        "idle": clip(1.2, True, [
            cyc("Body", "position", 1.2, (0, 0.015, 0)),
            cyc("Body", "scale", 1.2, (0.02, -0.02, 0.02), mult=True),
            cyc("Body/Head", "rotation", 1.2, (3, 0, 2), phase=1.0),
            cyc("Body/ArmR", "rotation", 1.2, (0, 0, 5), phase=0.5),
            cyc("Body/ArmL", "rotation", 1.2, (0, 0, -5), phase=0.5),
        ]),
        "home": clip(3.0, True, [
            cyc("Body", "position", 3.0, (0, 0.012, 0), n=12),
            curve("Body/Head", "rotation", [[0, 0, 0, 0], [0.8, 0, 25, 0], [1.4, 0, 25, 0], [2.0, 0, -20, 0], [2.5, 0, -20, 0], [3.0, 0, 0, 0]]),
            cyc("Body/ArmR", "rotation", 3.0, (0, 0, 6), n=12),
            cyc("Body/ArmL", "rotation", 3.0, (0, 0, -6), n=12),
        ]),
        "spawn": clip(0.6, False, [
            curve("Body", "scale", [[0, 0.2, 0.2, 0.2], [0.25, 1.15, 0.85, 1.15], [0.4, 0.92, 1.12, 0.92], [0.6, 1, 1, 1]]),
            curve("Body", "position", [[0, 0, 0.5, 0], [0.25, 0, 0, 0], [0.4, 0, 0.06, 0], [0.6, 0, 0, 0]]),
            curve("LegR", "scale", [[0, 0.2, 0.2, 0.2], [0.25, 1, 1, 1]]),
            curve("LegL", "scale", [[0, 0.2, 0.2, 0.2], [0.25, 1, 1, 1]]),
        ]),
        "move": clip(0.45, True, [
            cyc("Body", "rotation", 0.45, (0, 0, 9)),
            curve("Body", "position", [[0, 0, 0, 0], [0.1125, 0, 0.05, 0], [0.225, 0, 0, 0], [0.3375, 0, 0.05, 0], [0.45, 0, 0, 0]]),
            cyc("LegR", "rotation", 0.45, (35, 0, 0)),
            cyc("LegL", "rotation", 0.45, (-35, 0, 0)),
            cyc("Body/ArmR", "rotation", 0.45, (-30, 0, 0)),
            cyc("Body/ArmL", "rotation", 0.45, (30, 0, 0)),
            cyc("Body/Head", "rotation", 0.45, (0, 0, -5)),
        ]),
        "laugh": clip(0.5, True, [
            curve("Body/Head", "rotation", [[0, -18, 0, 0], [0.125, -28, 0, 6], [0.25, -18, 0, 0], [0.375, -28, 0, -6], [0.5, -18, 0, 0]]),
            cyc("Body", "position", 0.25 * 2, (0, 0.03, 0), n=8),
            cyc("Body", "scale", 0.25, (0.03, -0.03, 0.03), mult=True),
            curve("Body/ArmR", "rotation", [[0, 0, 0, 40], [0.125, 0, 0, 70], [0.25, 0, 0, 40], [0.375, 0, 0, 70], [0.5, 0, 0, 40]]),
            curve("Body/ArmL", "rotation", [[0, 0, 0, -40], [0.125, 0, 0, -70], [0.25, 0, 0, -40], [0.375, 0, 0, -70], [0.5, 0, 0, -40]]),
        ]),
        "laugh2": clip(0.8, True, [
            curve("Body", "rotation", [[0, -20, 0, 0], [0.2, -35, 0, 10], [0.4, -20, 0, 0], [0.6, -35, 0, -10], [0.8, -20, 0, 0]]),
            curve("Body", "position", [[0, 0, 0, 0], [0.2, 0, 0.12, 0], [0.4, 0, 0, 0], [0.6, 0, 0.12, 0], [0.8, 0, 0, 0]]),
            curve("Body/Head", "rotation", [[0, -30, 0, 0], [0.2, -40, 15, 0], [0.4, -30, 0, 0], [0.6, -40, -15, 0], [0.8, -30, 0, 0]]),
            curve("Body/ArmR", "rotation", [[0, -60, 0, 20], [0.1, -10, 0, 60], [0.2, -60, 0, 20], [0.3, -10, 0, 60], [0.4, -60, 0, 20], [0.5, -10, 0, 60], [0.6, -60, 0, 20], [0.7, -10, 0, 60], [0.8, -60, 0, 20]]),
            curve("Body/ArmL", "rotation", [[0, -60, 0, -20], [0.1, -10, 0, -60], [0.2, -60, 0, -20], [0.3, -10, 0, -60], [0.4, -60, 0, -20], [0.5, -10, 0, -60], [0.6, -60, 0, -20], [0.7, -10, 0, -60], [0.8, -60, 0, -20]]),
            cyc("LegR", "rotation", 0.4, (20, 0, 0), n=8),
            cyc("LegL", "rotation", 0.4, (-20, 0, 0), n=8),
        ]),
        "behit": clip(0.45, False, [
            curve("Body", "rotation", [[0, 0, 0, 0], [0.08, -28, 0, 0], [0.25, -12, 0, 0], [0.45, 0, 0, 0]]),
            curve("Body", "scale", [[0, 1, 1, 1], [0.06, 1.2, 0.8, 1.2], [0.2, 0.95, 1.05, 0.95], [0.45, 1, 1, 1]]),
            curve("Body/Head", "rotation", [[0, 0, 0, 0], [0.1, -25, 0, 10], [0.3, -5, 0, 0], [0.45, 0, 0, 0]]),
            curve("Body/ArmR", "rotation", [[0, 0, 0, 0], [0.08, 0, 0, 80], [0.3, 0, 0, 30], [0.45, 0, 0, 0]]),
            curve("Body/ArmL", "rotation", [[0, 0, 0, 0], [0.08, 0, 0, -80], [0.3, 0, 0, -30], [0.45, 0, 0, 0]]),
        ]),
        "dying": clip(0.9, False, [
            curve("Body", "rotation", [[0, 0, 0, 0], [0.15, -15, 0, 0], [0.6, -88, 0, 0], [0.75, -80, 0, 0], [0.9, -86, 0, 0]]),
            curve("Body", "position", [[0, 0, 0, 0], [0.15, 0, 0.08, 0], [0.6, 0, -0.18, -0.1], [0.9, 0, -0.2, -0.12]]),
            curve("Body/Head", "rotation", [[0, 0, 0, 0], [0.5, -20, 0, 30], [0.9, -10, 0, 40]]),
            curve("Body/ArmR", "rotation", [[0, 0, 0, 0], [0.4, 0, 0, 110], [0.9, 0, 0, 95]]),
            curve("Body/ArmL", "rotation", [[0, 0, 0, 0], [0.4, 0, 0, -110], [0.9, 0, 0, -95]]),
            curve("LegR", "rotation", [[0, 0, 0, 0], [0.6, -95, 0, 0], [0.9, -85, 0, 0]]),
            curve("LegL", "rotation", [[0, 0, 0, 0], [0.6, -80, 0, 0], [0.9, -90, 0, 0]]),
            curve("LegR", "position", [[0, 0, 0, 0], [0.6, 0, 0.05, -0.2], [0.9, 0, 0.05, -0.2]]),
            curve("LegL", "position", [[0, 0, 0, 0], [0.6, 0, 0.05, -0.2], [0.9, 0, 0.05, -0.2]]),
        ]),
    }


# Attack swings by weapon family: arm rotations at wind-up, strike, recover.
def attack_clip(family):
    L = 0.5
    if family == 100:  # quick jab with a hop forward
        arm = [[0, 0, 0, 0], [0.12, 40, 0, 10], [0.22, -95, 0, -5], [0.32, -90, 0, 0], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.12, 0, 15, 0], [0.22, 12, -20, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.22, 0, 0.04, 0.12], [0.5, 0, 0, 0]]
    elif family == 200:  # broom: wide side sweep
        arm = [[0, 0, 0, 0], [0.15, -70, 70, 0], [0.3, -75, -80, 0], [0.38, -70, -90, 0], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.15, 0, 35, 0], [0.3, 0, -40, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.3, 0, 0, 0.06], [0.5, 0, 0, 0]]
    elif family == 300:  # shovel: overhead chop
        arm = [[0, 0, 0, 0], [0.18, -170, 0, 0], [0.3, -40, 0, 0], [0.38, -30, 0, 0], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.18, -12, 0, 0], [0.3, 22, 0, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.18, 0, 0.06, 0], [0.3, 0, -0.03, 0.08], [0.5, 0, 0, 0]]
    elif family == 400:  # brick: overhand throw
        arm = [[0, 0, 0, 0], [0.18, -160, 0, -20], [0.28, -110, 0, 0], [0.34, -70, 0, 0], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.18, -10, 25, 0], [0.28, 15, -15, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.28, 0, 0, 0.06], [0.5, 0, 0, 0]]
    elif family == 500:  # watermelon: two-wing lob from low to high
        arm = [[0, 0, 0, 0], [0.2, 30, 0, 20], [0.35, -150, 0, 25], [0.42, -140, 0, 25], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.2, 18, 0, 0], [0.35, -15, 0, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.2, 0, -0.05, 0], [0.35, 0, 0.1, 0], [0.5, 0, 0, 0]]
    elif family == 600:  # bamboo pole: long thrust then sweep
        arm = [[0, 0, 0, 0], [0.16, -60, 60, 0], [0.3, -85, -70, 0], [0.4, -80, -85, 0], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.16, 0, 30, 0], [0.3, 8, -35, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.3, 0, 0, 0.1], [0.5, 0, 0, 0]]
    else:  # 700 pan: big bonk
        arm = [[0, 0, 0, 0], [0.2, -175, 20, 0], [0.3, -60, 0, 0], [0.38, -45, 0, 0], [0.5, 0, 0, 0]]
        body = [[0, 0, 0, 0], [0.2, -15, 10, 0], [0.3, 25, -10, 0], [0.5, 0, 0, 0]]
        bpos = [[0, 0, 0, 0], [0.2, 0, 0.08, 0], [0.3, 0, -0.04, 0.1], [0.5, 0, 0, 0]]
    curves = [curve("Body/ArmR", "rotation", arm), curve("Body", "rotation", body), curve("Body", "position", bpos),
              curve("Body/Head", "rotation", [[0, 0, 0, 0], [arm[2][0], 12, 0, 0], [L, 0, 0, 0]])]
    if family == 500:
        curves.append(curve("Body/ArmL", "rotation", [[k[0], k[1], -k[2], -k[3]] for k in arm]))
    else:
        curves.append(curve("Body/ArmL", "rotation", [[0, 0, 0, 0], [arm[1][0], 20, 0, -25], [arm[2][0], 30, 0, -10], [L, 0, 0, 0]]))
    return clip(L, False, curves)


# How each family holds its weapon while idling and walking (right arm).
HOLD = {100: (-20, 0, 0), 200: (-15, 0, 8), 300: (-15, 0, 8), 400: (-35, 0, 0), 500: (-40, 0, 15), 600: (-10, 0, 8), 700: (-25, 0, 5)}


def base_states():
    return [
        {"Name": "home", "Clip": "home"},
        {"Name": "spawn", "Clip": "spawn", "Next": "idle"},
        {"Name": "idle", "Clip": "idle"},
        {"Name": "move", "Clip": "move"},
        {"Name": "attack", "Clip": "attack"},
        {"Name": "laugh", "Clip": "laugh"},
        {"Name": "laugh2", "Clip": "laugh2"},
        {"Name": "behit1", "Clip": "behit"},
        {"Name": "behit2", "Clip": "behit"},
        {"Name": "dying", "Clip": "dying"},
        {"Name": "death", "Clip": "dying"},
        {"Name": "attack2", "Clip": "attack2"},
        {"Name": "rotate_attack", "Clip": "rotate_attack"},
    ]


def rotate_clip():
    keys = [[0.4 * i / 3, 0, 120 * i, 0] for i in range(4)]
    return clip(0.4, True, [curve("Body", "rotation", keys),
                            curve("Body/ArmR", "rotation", [[0, 0, 0, 90], [0.4, 0, 0, 90]]),
                            curve("Body/ArmL", "rotation", [[0, 0, 0, -90], [0.4, 0, 0, -90]]),
                            cyc("Body", "position", 0.4, (0, 0.03, 0))])


def family_set(family):
    clips = {"attack": attack_clip(family), "attack2": attack_clip(400), "rotate_attack": rotate_clip()}
    hold = HOLD[family]
    # The weapon arm keeps its holding angle on top of the idle sway.
    clips["idle"] = base_clips()["idle"]
    clips["idle"]["Curves"] = [c for c in clips["idle"]["Curves"] if c["Path"] != "Body/ArmR"] + [
        curve("Body/ArmR", "rotation", [[0] + list(hold), [0.6, hold[0] - 5, hold[1], hold[2] + 3], [1.2] + list(hold)])]
    return {"Include": "Weapons/AC_Base", "Clips": clips}


def base_set():
    clips = base_clips()
    clips["attack"] = attack_clip(100)
    clips["attack2"] = attack_clip(400)
    clips["rotate_attack"] = rotate_clip()
    return {"Fade": 0.08, "Parameters": {"MoveSpeed": 0.0, "BeHitTrigger": "trigger"},
            "Layers": [{"Name": "Base", "Default": "idle"}], "Clips": clips, "States": base_states()}


def boss_set():
    # Layer 1 adds a menacing sway and the flinch of a blow; the boss turns
    # it off (weight 0) while it attacks.
    return {"Include": "Weapons/AC_700",
            "Layers": [{"Name": "Base", "Default": "idle"}, {"Name": "Upper", "Weight": 1, "Default": "sway", "Additive": True}],
            "Clips": {
                "sway": clip(1.6, True, [cyc("Body/Head", "rotation", 1.6, (0, 10, 0), n=12), cyc("Body", "rotation", 1.6, (0, 0, 3), n=12)]),
                "flinch": clip(0.3, False, [curve("Body", "scale", [[0, 1, 1, 1], [0.06, 1.12, 0.86, 1.12], [0.3, 1, 1, 1]]),
                                            curve("Body/Head", "rotation", [[0, 0, 0, 0], [0.08, -18, 0, 0], [0.3, 0, 0, 0]])]),
            },
            "States": [{"Name": "sway", "Layer": 1, "Clip": "sway"}, {"Name": "flinch", "Layer": 1, "Clip": "flinch", "Next": "sway"}],
            "Transitions": [{"From": "Any", "To": "flinch", "Layer": 1, "Trigger": "BeHitTrigger", "Duration": 0.03}]}


# ---------------------------------------------------------------- effects --


def ps(**kw):
    c = {"type": "ParticleSystem"}
    c.update(kw)
    return c


def fx(name, systems, children=None):
    return node(name, comps=systems, children=children)


def hit_fx(name, main_color, accent, look="Spark", extra=None):
    systems = [
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 14}], StartLifetime=[0.18, 0.32], StartSpeed=[3.5, 6.5],
           StartSize=[0.07, 0.13], StartColor=main_color, ColorOverLifetime=["#ffffff", main_color, main_color + "00"],
           SizeOverLifetime=[1, 0.3], Gravity=0.4, Drag=2, Shape="Sphere", ShapeRadius=0.05, Look=look, Blend="Additive"),
        # The impact star is drawn solid, not added: over a yellow duck an
        # additive star washes out to nothing.
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 1}], StartLifetime=[0.22, 0.22], StartSpeed=[0, 0],
           StartSize=[0.7, 0.7], StartColor=accent, ColorOverLifetime=["#ffffffff", "#ffffffff", accent + "00"],
           SizeOverLifetime=[0.4, 1.3], Shape="Point", Look="Star", StartRotation=[0, 45]),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 6}], StartLifetime=[0.3, 0.4], StartSpeed=[1, 2.2],
           StartSize=[0.07, 0.1], StartColor="#ffffff", ColorOverLifetime=["#ffffff", "#ffffff00"], Gravity=0.15, Drag=3,
           Shape="Hemisphere", ShapeRadius=0.1, Look="Feather", StartRotation=[0, 360], SpinSpeed=[-300, 300]),
    ]
    if extra:
        systems += extra
    return fx(name, systems)


def effects():
    out = {}
    out["Hit100"] = hit_fx("Hit100", "#fff3a0", "#ff8c1a")
    out["Hit200"] = hit_fx("Hit200", "#ffd36b", "#ffb02e", extra=[
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 8}], StartLifetime=[0.25, 0.38], StartSpeed=[1.5, 3], StartSize=[0.03, 0.05],
           StartColor="#e8b23a", Gravity=0.8, Shape="Sphere", ShapeRadius=0.1, Look="Spark")])
    out["Hit300"] = hit_fx("Hit300", "#dfe8ff", "#8fb8ff")
    brick_bits = [ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 9}], StartLifetime=[0.3, 0.4], StartSpeed=[2, 4], StartSize=[0.05, 0.09],
                     StartColor="#c1502e", Gravity=1.2, Shape="Hemisphere", ShapeRadius=0.05, Look="Square", StartRotation=[0, 90],
                     SpinSpeed=[-400, 400]),
                  ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 5}], StartLifetime=[0.3, 0.4], StartSpeed=[0.4, 1], StartSize=[0.18, 0.3],
                     StartColor="#d9c7a8aa", ColorOverLifetime=["#ffffffff", "#ffffff00"], SizeOverLifetime=[0.6, 1.3], Shape="Sphere",
                     ShapeRadius=0.1, Look="Soft")]
    out["Hit400"] = hit_fx("Hit400", "#ffb36b", "#ff7043", extra=brick_bits)
    out["Hit401"] = hit_fx("Hit401", "#ffb36b", "#ff7043", extra=brick_bits)
    juice = [ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 16}], StartLifetime=[0.25, 0.4], StartSpeed=[2, 5], StartSize=[0.06, 0.12],
                StartColor="#ff3b4e", Gravity=1.5, Shape="Hemisphere", ShapeRadius=0.1, Look="Disc"),
             ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 6}], StartLifetime=[0.3, 0.4], StartSpeed=[2, 4], StartSize=[0.08, 0.12],
                StartColor="#2e9b3a", Gravity=1.5, Shape="Hemisphere", ShapeRadius=0.1, Look="Square", SpinSpeed=[-500, 500])]
    out["Hit500"] = hit_fx("Hit500", "#ff7b86", "#ff3b5c", extra=juice)
    out["Hit501"] = hit_fx("Hit501", "#ff7b86", "#ff3b5c", extra=juice)
    out["Hit600"] = hit_fx("Hit600", "#c8ff8a", "#6cc644", extra=[
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 7}], StartLifetime=[0.3, 0.4], StartSpeed=[1.5, 3], StartSize=[0.08, 0.12],
           StartColor="#5fbf3a", Gravity=0.3, Drag=2, Shape="Sphere", ShapeRadius=0.1, Look="Feather", SpinSpeed=[-360, 360])])
    ring = [ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 1}], StartLifetime=[0.3, 0.3], StartSpeed=[0, 0], StartSize=[0.3, 0.3],
               StartColor="#ffe066", ColorOverLifetime=["#ffffffff", "#ffffff00"], SizeOverLifetime=[0.5, 3.0], Shape="Point", Look="Ring",
               Blend="Additive")]
    out["Hit700"] = hit_fx("Hit700", "#ffe066", "#ff9f1a", extra=ring)
    out["Hit402"] = hit_fx("Hit402", "#ffe066", "#ff9f1a", extra=ring)
    out["Bomb"] = fx("Bomb", [
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 30}], StartLifetime=[0.25, 0.4], StartSpeed=[3, 7], StartSize=[0.08, 0.16],
           StartColor="#ff2d45", Gravity=1.8, Shape="Hemisphere", ShapeRadius=0.2, Look="Disc"),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 10}], StartLifetime=[0.3, 0.4], StartSpeed=[3, 6], StartSize=[0.12, 0.2],
           StartColor="#2e9b3a", Gravity=1.8, Shape="Hemisphere", ShapeRadius=0.2, Look="Square", StartRotation=[0, 90], SpinSpeed=[-500, 500]),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 12}], StartLifetime=[0.3, 0.4], StartSpeed=[2, 5], StartSize=[0.04, 0.06],
           StartColor="#1b1b1b", Gravity=1.8, Shape="Hemisphere", ShapeRadius=0.2, Look="Feather", SpinSpeed=[-500, 500]),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 1}], StartLifetime=[0.3, 0.3], StartSpeed=[0, 0], StartSize=[1.0, 1.0],
           StartColor="#ff8a9a", ColorOverLifetime=["#ffffffcc", "#ffffff00"], SizeOverLifetime=[0.3, 2.2], Shape="Point", Look="Soft",
           Blend="Additive"),
    ])
    out["FX_SuckBlood"] = fx("FX_SuckBlood", [
        ps(Duration=0.9, RateOverTime=34, StartLifetime=[0.5, 0.9], StartSpeed=[0.6, 1.4], StartSize=[0.1, 0.18], StartColor="#ff3a5c",
           ColorOverLifetime=["#ffffff00", "#ffffffff", "#ffffff00"], SizeOverLifetime=[0.5, 1, 0.6], Shape="Circle", ShapeRadius=0.45,
           Look="Disc"),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 1}], StartLifetime=[0.6, 0.6], StartSpeed=[0, 0], StartSize=[0.5, 0.5],
           StartColor="#ff5c7a", ColorOverLifetime=["#ffffffff", "#ffffff00"], SizeOverLifetime=[0.5, 3], Shape="Point", Look="Ring",
           Blend="Additive"),
    ])
    out["Revive"] = fx("Revive", [
        ps(Duration=1.0, RateOverTime=80, StartLifetime=[0.6, 0.9], StartSpeed=[1.5, 3], StartSize=[0.08, 0.16], StartColor="#fff3a0",
           ColorOverLifetime=["#ffffff00", "#ffffffff", "#ffd04000"], Shape="Circle", ShapeRadius=0.5, Look="Star", Blend="Additive",
           SpinSpeed=[-180, 180]),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 1}, {"Time": 0.5, "Count": 1}], StartLifetime=[0.8, 0.8], StartSpeed=[0, 0],
           StartSize=[0.6, 0.6], StartColor="#ffe066", ColorOverLifetime=["#ffffffff", "#ffffff00"], SizeOverLifetime=[0.5, 4],
           Shape="Point", Look="Ring", Blend="Additive", Duration_=0),
        ps(Duration=0.9, RateOverTime=14, StartLifetime=[0.7, 1.0], StartSpeed=[0.2, 0.5], StartSize=[0.9, 1.2], StartColor="#fff6c0",
           ColorOverLifetime=["#ffffff00", "#ffffff66", "#ffffff00"], Shape="Circle", ShapeRadius=0.1, Look="Soft", Blend="Additive"),
    ])
    out["FX_Chase"] = fx("FX_Chase", [
        ps(Looping=True, Duration=1, RateOverTime=45, StartLifetime=[0.35, 0.6], StartSpeed=[1.5, 3], StartSize=[0.25, 0.45],
           StartColor="#e8dcc8aa", ColorOverLifetime=["#ffffff00", "#ffffffcc", "#ffffff00"], SizeOverLifetime=[0.5, 1.5],
           Shape="Circle", ShapeRadius=0.9, Look="Soft", Gravity=-0.1),
        ps(Looping=True, Duration=1, RateOverTime=30, StartLifetime=[0.2, 0.35], StartSpeed=[4, 6], StartSize=[0.05, 0.09],
           StartColor="#ffffff", ColorOverLifetime=["#ffffffff", "#ffffff00"], Shape="Circle", ShapeRadius=1.0, Look="Spark",
           Blend="Additive"),
    ])

    def level_fx(name, color):
        return fx(name, [
            ps(Duration=0.9, RateOverTime=50, StartLifetime=[0.6, 1.0], StartSpeed=[1.5, 2.5], StartSize=[0.1, 0.2], StartColor=color,
               ColorOverLifetime=["#ffffff00", "#ffffffff", "#ffffff00"], Shape="Circle", ShapeRadius=0.45, Look="Star",
               Blend="Additive", SpinSpeed=[-200, 200]),
            ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 24}], StartLifetime=[0.8, 1.3], StartSpeed=[2, 4], StartSize=[0.06, 0.1],
               StartColor="#ff5a8a", StartColor2="#4fc3ff", RandomColorBetween=True, Gravity=0.6, Drag=1.2, Shape="Cone", ConeAngle=35,
               Look="Square", StartRotation=[0, 90], SpinSpeed=[-600, 600]),
            ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 1}], StartLifetime=[0.7, 0.7], StartSpeed=[0, 0], StartSize=[0.5, 0.5],
               StartColor=color, ColorOverLifetime=["#ffffffff", "#ffffff00"], SizeOverLifetime=[0.4, 4], Shape="Point", Look="Ring",
               Blend="Additive"),
        ])
    out["FX_DuckLevel"] = level_fx("FX_DuckLevel", "#ffe14d")
    out["FX_WeaponLevel"] = level_fx("FX_WeaponLevel", "#8fe3ff")
    out["LevelUp"] = level_fx("LevelUp", "#ffe14d")
    out["Dust"] = fx("Dust", [ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 8}], StartLifetime=[0.3, 0.5], StartSpeed=[0.6, 1.4],
                                 StartSize=[0.12, 0.22], StartColor="#d9c7a8", ColorOverLifetime=["#ffffffcc", "#ffffff00"],
                                 SizeOverLifetime=[0.6, 1.6], Shape="Circle", ShapeRadius=0.15, Look="Soft", Drag=3)])
    out["Feathers"] = fx("Feathers", [ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 14}], StartLifetime=[0.8, 1.4],
                                         StartSpeed=[1.5, 3], StartSize=[0.1, 0.16], StartColor="#ffffff", StartColor2="#ffe680",
                                         RandomColorBetween=True, ColorOverLifetime=["#ffffff", "#ffffff", "#ffffff00"], Gravity=0.12,
                                         Drag=2.5, Shape="Hemisphere", ShapeRadius=0.2, Look="Feather", StartRotation=[0, 360],
                                         SpinSpeed=[-240, 240])])
    out["CoinBurst"] = fx("CoinBurst", [
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 18}], StartLifetime=[0.7, 1.0], StartSpeed=[3, 5], StartSize=[0.14, 0.2],
           StartColor="#ffcc1a", Gravity=1.4, Shape="Cone", ConeAngle=30, Look="Disc", ShapeRadius=0.1),
        ps(Duration=0.05, Bursts=[{"Time": 0, "Count": 10}], StartLifetime=[0.3, 0.6], StartSpeed=[1, 3], StartSize=[0.08, 0.14],
           StartColor="#fff6b0", Shape="Sphere", ShapeRadius=0.2, Look="Star", Blend="Additive")])
    for v in out.values():
        for c in v.get("components", []):
            c.pop("Duration_", None)
    return out


# ------------------------------------------------------------------ write --


def npc_template():
    # The duck actor: physics body on the "Player" layer and the actor parts;
    # the skin ("NPCs/N{group}") is hung under it by the actor at spawn.
    return node("NPC", layer="Player", comps=[
        {"type": "Rigidbody", "Mass": 100, "Drag": 2.5, "AngularDrag": 5, "Constraints": 16 | 64},
        {"type": "CapsuleCollider", "Radius": 0.3, "Height": 0.9, "Center": [0, 0.45, 0]},
        {"type": "AudioSource", "PlayOnAwake": False},
        {"type": "ActorRoot"},
        {"type": "NpcAgent"},
        {"type": "ActorSkill"},
        {"type": "ActorHud"},
        {"type": "ActorAudio", "Source": {"ref": ".", "component": "AudioSource"}},
    ])


def boss_template():
    # The chapter boss as the chapter maps place it: a heavier body, the pan
    # (hung on the right hook when it starts), its three attacks and the
    # patrol ground beyond z 15 that a map may move; the skin is authored
    # under it. Attack, hit points and rest come from PveBossCfg at entry.
    swing = {"SkillId": 700, "SType": 0, "SkillLength": 20, "HitTickIdx": 10,
             "HitBoxInfo": {"PosOffset": {"x": 0, "y": 0.6, "z": 0.9}, "BoxSize": {"x": 1.6, "y": 1.2, "z": 1.6}},
             "SkillCastDis": 1.5}
    throw = {"SkillId": 700, "SType": 1, "SkillLength": 22, "HitTickIdx": 12,
             "BulletInfo": {"BulletId": 402, "BulletLifeTime": 1.6, "BulletSpeed": 9}, "SkillCastDis": 8}
    return node("Boss", layer="Player", comps=[
        {"type": "Rigidbody", "Mass": 400, "Drag": 4, "AngularDrag": 5, "Constraints": 16 | 64},
        {"type": "CapsuleCollider", "Radius": 0.5, "Height": 1.5, "Center": [0, 0.75, 0]},
        {"type": "AudioSource", "PlayOnAwake": False},
        {"type": "ActorRoot", "MaxHp": 150, "CurHp": 150, "CurAtk": 26, "MoveSpeed": 26000, "TurnSpeed": 120000,
         "PunchForceXZ": 450, "PunchForceY": 120, "AttackSpeed": 10000, "CurAttackDis": 1.5, "SkinScaleFactor": 1,
         "CurAtkFactor": 1, "CurWeaponId": 701, "CurWeaponLv": 1},
        {"type": "BossAgent", "ShortDistSkillInfo": swing, "LongDistSkillInfo": throw,
         "RotateSkillInfo": {"SkillLength": 60, "HitSphereRadius": 1.1, "HitIntervalFrame": 10, "MoveSpeed": 14000,
                             "CastDist": 2},
         "PatroXRange": [-3, 3], "PatroZRang": [18, 24], "ChaseZRang": 15, "LongViewRadius": 10,
         "ShortViewRadius": 5, "IdleTime": 1, "PatrolTotalTime": 2, "PatrolChangeMinTime": 0.5,
         "PatrolChangeMaxTime": 1, "HealCDTime": 10, "HealInterval": 2, "HealMaxHpRatio": 0.01, "AttackCd": 2,
         "WindUpTime": 0.7},
        {"type": "ActorHud"},
        {"type": "ActorAudio", "Source": {"ref": ".", "component": "AudioSource"}},
    ], children=[{"name": "Skin", "template": "Actors/Boss"}])


def main():
    for lv in range(1, 6):
        write("Actors/P101_%d" % lv, player_skin(lv))
    write("Actors/Boss", boss_skin())
    for g in DUCKS:
        write("NPCs/N%d" % g, duck_skin(g))
    write("NPCS/NPC", npc_template())
    write("NPCS/Boss", boss_template())
    for wid, parts in WEAPONS.items():
        write("Weapons/%d" % wid, weapon(wid, parts))
    for bid, data in bullets().items():
        write("Bullets/%d" % bid, data)
    write("Weapons/AC_Base", base_set())
    for fam in range(100, 800, 100):
        write("Weapons/AC_%d" % fam, family_set(fam))
    write("Actors/AC_Boss", boss_set())
    for name, data in effects().items():
        write("Effects/" + name, data)


if __name__ == "__main__":
    main()
