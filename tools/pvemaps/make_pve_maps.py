#!/usr/bin/env python3
"""Writes the chapter arenas "PveMaps/Map{id}" (one per PveCfg row) and the
chapter scene "Scenes/Play".

    python3 tools/pvemaps/make_pve_maps.py [ASSETS_DIR]

Every arena has the same plan, so the one chapter scene fits all of them:

    z 19  fence behind the boss
          boss ground: patrol rectangle x -3..3, z 12..16 (the boss never
          chases below z 9)
          spawn-point groups, one per weapon type the chapter's levels use
    z  0  the player starts at the origin
    z -8  fence behind the player (the camera looks over it)

The floor is 18 wide (x -9..9); its two long sides are open water, so a
duck knocked over the edge drops into the fall-out area (a DieArea trigger
3 units below). Obstacles are static crates, rocks or bales on the "Ground"
layer, kept off the spawn points, the boss's rectangle and the start.
Themes repeat with their own colours and props; the tables decide which
spawn groups a map gets (tools read assets/tables/*.json).
"""
import json
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")

HALF_W = 9.0        # floor half width (x)
Z_NEAR, Z_FAR = -8.0, 19.0
BOSS_X = (-3.0, 3.0)
BOSS_Z = (12.0, 16.0)
BOSS_CHASE_Z = 9.0
BOSS_START = (0.0, 0.0, 14.0)


def r(v):
    return [round(x, 3) for x in v]


def write(rel, data):
    path = os.path.join(ASSETS, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def load_rows(table):
    with open(os.path.join(ASSETS, "tables", table + ".json"), encoding="utf-8") as f:
        return json.load(f)["_entryList"]


def node(name, pos=(0, 0, 0), euler=None, comps=None, children=None, layer=None, scale=None):
    n = {"name": name}
    if any(pos):
        n["position"] = r(pos)
    if euler and any(euler):
        n["euler"] = r(euler)
    if scale is not None:
        n["scale"] = scale
    if layer is not None:
        n["layer"] = layer
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(kind, size, color, offset=(0, 0, 0), seg=None, shadow=True, lit=True):
    c = {"type": "MeshRenderer", "Mesh": kind, "Size": r(size), "Color": color}
    if any(offset):
        c["Offset"] = r(offset)
    if seg:
        c["Segments"] = seg
    if not shadow:
        c["CastShadow"] = False
    if not lit:
        c["Lit"] = False
    return c


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "Size": r(size)}
    if any(center):
        c["Center"] = r(center)
    if trigger:
        c["IsTrigger"] = True
    return c


# ------------------------------------------------------------------ themes --

THEMES = {
    "pond": dict(floor="patches", ground="#8ccf5e", edge="#6fae47", water="#4fa8d8", fence="#b98a55",
                 obstacle="crate", ob_color="#c8924f", deco=["reed", "lily", "flower"]),
    "paddy": dict(floor="rows", ground="#a7d36a", edge="#7fb04c", water="#6fb7c9", fence="#a67c4a",
                  obstacle="bale", ob_color="#e3c565", deco=["rice", "reed", "flower"]),
    "yard": dict(floor="patches", ground="#c9b27c", edge="#a58d5b", water="#5b9fc7", fence="#8d6a43",
                 obstacle="crate", ob_color="#b07a3e", deco=["flower", "bucket", "rice"]),
    "river": dict(floor="patches", ground="#9cc56a", edge="#7a9e4f", water="#3f8fc4", fence="#7d6448",
                  obstacle="rock", ob_color="#9aa0a6", deco=["reed", "rock_small", "lily"]),
    "market": dict(floor="tiles", ground="#d6c7a6", edge="#b3a17c", water="#4d94b8", fence="#c0563f",
                   obstacle="crate", ob_color="#d08a3c", deco=["melon", "bucket", "awning"]),
    "square": dict(floor="tiles", ground="#c2c2c8", edge="#9c9ca6", water="#4a8fbf", fence="#6d6f7c",
                   obstacle="rock", ob_color="#b6b1a8", deco=["lamp", "flower", "bucket"]),
    "factory": dict(floor="planks", ground="#9a9c9f", edge="#76787c", water="#4f7f94", fence="#555a61",
                    obstacle="crate", ob_color="#7f8a94", deco=["barrel", "lamp", "rock_small"]),
    "bamboo": dict(floor="patches", ground="#86b862", edge="#5f8f45", water="#4a9c9c", fence="#9cb35a",
                   obstacle="rock", ob_color="#8f978a", deco=["bamboo", "reed", "rock_small"]),
    "dock": dict(floor="planks", ground="#8b6d4e", edge="#6b5239", water="#2d5a86", fence="#5c4632",
                 obstacle="crate", ob_color="#a07445", deco=["lamp", "barrel", "rope"]),
    "kingdom": dict(floor="tiles", ground="#e2cf8a", edge="#c2ad63", water="#3d8fd0", fence="#d9a53b",
                    obstacle="rock", ob_color="#e8e0c8", deco=["flag", "flower", "lamp"]),
    "volcano": dict(floor="patches", ground="#5b4a44", edge="#3f322e", water="#e0551f", fence="#2f2623",
                    obstacle="rock", ob_color="#4a3c38", deco=["rock_small", "ember", "barrel"]),
    "palace": dict(floor="tiles", ground="#b9a6d6", edge="#9079b3", water="#3f6fc4", fence="#e2c15a",
                   obstacle="rock", ob_color="#efe7f7", deco=["flag", "lamp", "flower"]),
}
THEME_ORDER = ["pond", "paddy", "yard", "river", "market", "square",
               "factory", "bamboo", "dock", "kingdom", "volcano", "palace"]


def floor_pattern(t, length, mid_z, rnd):
    """Flat marks on the floor so that it does not read as one colour."""
    marks = []
    kind = t["floor"]
    if kind == "planks":
        n = int(length / 1.2)
        for i in range(n):
            z = Z_NEAR + 0.6 + i * 1.2
            marks.append(node("Seam%d" % i, (0, 0.004, z),
                              comps=[mesh("box", (HALF_W * 2 - 0.1, 0.01, 0.06), t["edge"], shadow=False)]))
    elif kind == "rows":
        for i in range(int(HALF_W * 2 / 1.5)):
            x = -HALF_W + 0.75 + i * 1.5
            marks.append(node("Row%d" % i, (x, 0.004, mid_z),
                              comps=[mesh("box", (0.18, 0.01, length - 0.4), t["edge"], shadow=False)]))
    elif kind == "tiles":
        for i in range(int(HALF_W * 2 / 3)):
            x = -HALF_W + 3 * i + 3
            if x < HALF_W - 0.5:
                marks.append(node("TileX%d" % i, (x, 0.004, mid_z),
                                  comps=[mesh("box", (0.06, 0.01, length - 0.2), t["edge"], shadow=False)]))
        for i in range(int(length / 3)):
            z = Z_NEAR + 3 * i + 3
            marks.append(node("TileZ%d" % i, (0, 0.004, z),
                              comps=[mesh("box", (HALF_W * 2 - 0.2, 0.01, 0.06), t["edge"], shadow=False)]))
    else:  # patches
        for i in range(16):
            x = rnd.uniform(-HALF_W + 1.5, HALF_W - 1.5)
            z = rnd.uniform(Z_NEAR + 1.5, Z_FAR - 1.5)
            d = rnd.uniform(1.2, 2.6)
            marks.append(node("Patch%d" % i, (x, 0.004, z),
                              comps=[mesh("cylinder", (d, 0.01, d * rnd.uniform(0.6, 1.0)), t["edge"], seg=14, shadow=False)]))
    return node("FloorMarks", children=marks)


def obstacle(kind, color, pos, rot):
    if kind == "crate":
        s = 0.9
        return node("Crate", pos, (0, rot, 0), layer="Ground",
                    comps=[mesh("box", (s, s, s), color, offset=(0, s / 2, 0)),
                           box_collider((s, s, s), center=(0, s / 2, 0))],
                    children=[node("Band", comps=[mesh("box", (s + 0.04, 0.14, s + 0.04), "#7a5230",
                                                       offset=(0, s * 0.72, 0))])])
    if kind == "bale":
        return node("Bale", pos, (0, rot, 0), layer="Ground",
                    comps=[mesh("cylinder", (1.0, 1.4, 1.0), color, offset=(0, 0.5, 0), seg=16),
                           box_collider((1.3, 1.0, 0.95), center=(0, 0.5, 0))],
                    children=[node("Roll", euler=(0, 0, 90))])
    # rock
    return node("Rock", pos, (0, rot, 0), layer="Ground",
                comps=[mesh("sphere", (1.4, 0.9, 1.2), color, offset=(0, 0.35, 0), seg=10),
                       box_collider((1.2, 0.9, 1.0), center=(0, 0.45, 0))])


def deco(kind, pos, rnd):
    rot = rnd.uniform(0, 360)
    if kind == "reed":
        return node("Reed", pos, (0, rot, 0), children=[
            node("Stalk%d" % i, (rnd.uniform(-0.2, 0.2), 0, rnd.uniform(-0.2, 0.2)),
                 comps=[mesh("cylinder", (0.05, 0.9 + 0.3 * i, 0.05), "#5e8f3a", offset=(0, 0.5, 0), seg=6)])
            for i in range(3)])
    if kind == "lily":
        return node("Lily", pos, comps=[mesh("cylinder", (0.6, 0.03, 0.6), "#4f9a3c", seg=12, shadow=False)])
    if kind == "flower":
        c = rnd.choice(["#ff7aa8", "#ffd84a", "#ffffff", "#b98cff"])
        return node("Flower", pos, children=[
            node("Stem", comps=[mesh("cylinder", (0.04, 0.3, 0.04), "#4e8a34", offset=(0, 0.15, 0), seg=6)]),
            node("Bloom", (0, 0.32, 0), comps=[mesh("sphere", (0.16, 0.1, 0.16), c, seg=8)])])
    if kind == "rice":
        return node("Rice", pos, comps=[mesh("cylinder", (0.25, 0.55, 0.25), "#d9c25a", offset=(0, 0.27, 0), seg=6)])
    if kind == "bucket":
        return node("Bucket", pos, comps=[mesh("cylinder", (0.45, 0.5, 0.45), "#6f8fa8", offset=(0, 0.25, 0), seg=12)])
    if kind == "melon":
        return node("Melons", pos, children=[
            node("M%d" % i, (0.35 * i - 0.35, 0, 0), comps=[mesh("sphere", (0.4, 0.34, 0.4), "#3c8f3a", offset=(0, 0.17, 0), seg=10)])
            for i in range(3)])
    if kind == "awning":
        return node("Stall", pos, (0, rot, 0), children=[
            node("Roof", comps=[mesh("box", (1.6, 0.08, 1.0), "#e25b4a", offset=(0, 1.4, 0))]),
            node("PoleL", (-0.75, 0, 0), comps=[mesh("cylinder", (0.06, 1.4, 0.06), "#7a5a3a", offset=(0, 0.7, 0), seg=6)]),
            node("PoleR", (0.75, 0, 0), comps=[mesh("cylinder", (0.06, 1.4, 0.06), "#7a5a3a", offset=(0, 0.7, 0), seg=6)])])
    if kind == "lamp":
        return node("Lamp", pos, children=[
            node("Post", comps=[mesh("cylinder", (0.08, 1.8, 0.08), "#3b3b44", offset=(0, 0.9, 0), seg=6)]),
            node("Light", (0, 1.85, 0), comps=[mesh("sphere", (0.25, 0.25, 0.25), "#fff1b0", seg=8, lit=False)])])
    if kind == "barrel":
        return node("Barrel", pos, comps=[mesh("cylinder", (0.6, 0.8, 0.6), "#8a5a34", offset=(0, 0.4, 0), seg=12)])
    if kind == "rope":
        return node("Rope", pos, comps=[mesh("cylinder", (0.55, 0.18, 0.55), "#cdb27a", offset=(0, 0.09, 0), seg=12)])
    if kind == "bamboo":
        return node("Bamboo", pos, children=[
            node("Cane%d" % i, (rnd.uniform(-0.3, 0.3), 0, rnd.uniform(-0.3, 0.3)),
                 comps=[mesh("cylinder", (0.12, 2.2 + 0.5 * i, 0.12), "#7fae45", offset=(0, 1.1 + 0.25 * i, 0), seg=8)])
            for i in range(3)])
    if kind == "flag":
        return node("Flag", pos, children=[
            node("Pole", comps=[mesh("cylinder", (0.06, 2.2, 0.06), "#d9d2c0", offset=(0, 1.1, 0), seg=6)]),
            node("Cloth", (0.3, 1.9, 0), comps=[mesh("box", (0.6, 0.4, 0.03), "#d8423a")])])
    if kind == "ember":
        return node("Ember", pos, comps=[mesh("sphere", (0.3, 0.2, 0.3), "#ff7a2a", seg=8, lit=False)])
    # rock_small
    return node("Pebble", pos, (0, rot, 0), comps=[mesh("sphere", (0.5, 0.3, 0.4), "#8d918f", offset=(0, 0.12, 0), seg=8)])


# ------------------------------------------------------------ spawn points --

# Where each weapon type's ducks come from: melee from the sides and the
# middle, throwers and lobbers from further away, the big sticks from the
# corners. Six points a group, x within the floor, z between start and boss.
SPAWN_LAYOUT = {
    100: [(-6.5, 3.0), (6.5, 3.0), (-5.0, 6.5), (5.0, 6.5), (-2.0, 8.0), (2.0, 8.0)],
    200: [(-7.0, 5.0), (7.0, 5.0), (-4.0, 8.5), (4.0, 8.5), (-7.0, 1.0), (7.0, 1.0)],
    300: [(-6.0, 7.5), (6.0, 7.5), (-3.0, 5.5), (3.0, 5.5), (-7.5, 4.0), (7.5, 4.0)],
    400: [(-6.5, 9.5), (6.5, 9.5), (0.0, 10.0), (-7.5, 7.0), (7.5, 7.0), (0.0, 8.5)],
    500: [(-5.5, 10.0), (5.5, 10.0), (-7.5, 8.5), (7.5, 8.5), (-2.5, 10.5), (2.5, 10.5)],
    600: [(-7.5, 10.5), (7.5, 10.5), (-7.5, -2.0), (7.5, -2.0), (-6.0, 9.0), (6.0, 9.0)],
    700: [(-4.5, 10.5), (4.5, 10.5), (-7.0, 6.0), (7.0, 6.0), (0.0, 7.0), (-1.5, 9.5)],
}

OBSTACLE_SLOTS = [(-4.0, 0.5), (4.2, 1.5), (-2.5, 4.0), (5.5, 4.8), (-5.6, 9.0), (2.2, 10.5), (-0.3, 6.2)]


def weapon_types(pve_id, levels):
    types = set()
    for row in levels:
        if row["Id"] // 1000 != pve_id:
            continue
        for g in range(1, 5):
            if row["NPC%dId" % g] and row["NPC%dCnt" % g] and row["NPC%dWeapon" % g]:
                types.add(row["NPC%dWeapon" % g] // 100000 * 100)
    return sorted(types)


def spawn_points(types):
    groups = []
    for t in types:
        pts = [node("P%d" % i, (x, 0.05, z), comps=[{"type": "PveNpcPoint"}])
               for i, (x, z) in enumerate(SPAWN_LAYOUT[t])]
        groups.append(node(str(t), children=pts))
    return node("PveNpcPoints", comps=[{"type": "PveNpcPoints"}], children=groups)


def too_close(p, others, d):
    return any(math.hypot(p[0] - o[0], p[1] - o[1]) < d for o in others)


def arena(pve_id, theme_name, types, rnd):
    t = THEMES[theme_name]
    length = Z_FAR - Z_NEAR
    mid_z = (Z_FAR + Z_NEAR) / 2
    kids = []
    # The floor: its top is y 0.
    kids.append(node("Ground", (0, -0.5, mid_z), layer="Ground",
                     comps=[mesh("box", (HALF_W * 2, 1.0, length), t["ground"]),
                            box_collider((HALF_W * 2, 1.0, length))]))
    kids.append(floor_pattern(t, length, mid_z, rnd))
    # A darker rim along the open sides, so the edge reads from the camera.
    for side in (-1, 1):
        kids.append(node("Rim%s" % ("L" if side < 0 else "R"), (side * (HALF_W - 0.2), 0.005, mid_z),
                         comps=[mesh("box", (0.4, 0.02, length), t["edge"], shadow=False)]))
    # The boss's ground, marked on the floor.
    kids.append(node("BossGround", ((BOSS_X[0] + BOSS_X[1]) / 2, 0.006, (BOSS_Z[0] + BOSS_Z[1]) / 2),
                     comps=[mesh("box", (BOSS_X[1] - BOSS_X[0] + 2.0, 0.02, BOSS_Z[1] - BOSS_Z[0] + 2.0),
                                 t["edge"], shadow=False)]))
    # Water all round, below the floor.
    kids.append(node("Water", (0, -0.7, mid_z), comps=[mesh("box", (70, 0.1, 70), t["water"], shadow=False)]))
    # Fences behind the player and behind the boss (short, so the camera sees over the near one).
    for name, z, h in (("FenceNear", Z_NEAR + 0.15, 0.6), ("FenceFar", Z_FAR - 0.15, 1.3)):
        posts = [node("Post%d" % i, (x, 0, 0), comps=[mesh("box", (0.16, h + 0.2, 0.16), t["fence"], offset=(0, (h + 0.2) / 2, 0))])
                 for i, x in enumerate([-HALF_W + 0.1 + i * 2.2 for i in range(9)])]
        kids.append(node(name, (0, 0, z), layer="Ground",
                         comps=[mesh("box", (HALF_W * 2, 0.12, 0.1), t["fence"], offset=(0, h * 0.7, 0)),
                                box_collider((HALF_W * 2, h, 0.3), center=(0, h / 2, 0))],
                         children=posts))
    # The fall-out area: whatever drops off the floor dies in it.
    kids.append(node("DieArea", (0, -3.0, mid_z), layer="Trigger",
                     comps=[box_collider((80, 2, 80), trigger=True), {"type": "DieArea"}]))
    # Obstacles: away from spawn points, the start and the boss's ground.
    points = [p for ty in types for p in SPAWN_LAYOUT[ty]]
    obs = []
    slots = OBSTACLE_SLOTS[:]
    rnd.shuffle(slots)
    for (x, z) in slots:
        if len(obs) >= 4:
            break
        if too_close((x, z), points, 1.6) or math.hypot(x, z) < 2.5:
            continue
        if BOSS_X[0] - 1.5 < x < BOSS_X[1] + 1.5 and BOSS_Z[0] - 1.5 < z < BOSS_Z[1] + 1.5:
            continue
        obs.append(obstacle(t["obstacle"], t["ob_color"], (x, 0, z), rnd.uniform(0, 90)))
    kids.append(node("Obstacles", children=obs))
    # Decoration on the floor's margins and the far corners (no colliders).
    decos = []
    for i in range(14):
        side = -1 if i % 2 == 0 else 1
        x = side * rnd.uniform(HALF_W - 1.1, HALF_W - 0.5)
        z = rnd.uniform(Z_NEAR + 1.0, Z_FAR - 1.0)
        decos.append(deco(rnd.choice(t["deco"]), (x, 0, z), rnd))
    for x in (-HALF_W + 1.2, HALF_W - 1.2):
        decos.append(deco(t["deco"][0], (x, 0, Z_FAR - 1.0), rnd))
    kids.append(node("Deco", children=decos))
    kids.append(spawn_points(types))
    return node("Map%d" % pve_id, children=kids)


# ------------------------------------------------------------------- scene --

def actor_body(radius, height, mass):
    return [
        {"type": "Rigidbody", "Mass": mass, "Drag": 2.5, "AngularDrag": 5, "Constraints": 80},
        {"type": "CapsuleCollider", "Radius": radius, "Height": height, "Center": [0, height / 2, 0]},
        {"type": "AudioSource", "PlayOnAwake": False},
    ]


def skill(family, length, tick, box=None, bullet=None, cast=0.0):
    s = {"SkillId": family, "SType": 0 if box else 1, "SkillLength": length, "HitTickIdx": tick, "SkillCastDis": cast}
    if box:
        s["HitBoxInfo"] = {"PosOffset": {"x": 0, "y": box[0][1], "z": box[0][2]},
                           "BoxSize": {"x": box[1][0], "y": box[1][1], "z": box[1][2]}}
    if bullet:
        s["BulletInfo"] = {"BulletId": bullet[0], "BulletLifeTime": bullet[1], "BulletSpeed": bullet[2]}
    return s


def play_scene():
    def audio(owner):  # scene references name root objects
        return {"type": "ActorAudio", "Source": {"ref": owner, "component": "AudioSource"}}
    player = node("Player", layer="Player", comps=actor_body(0.3, 0.9, 100) + [
        {"type": "ActorRoot", "CurAttackDis": 1.2},
        {"type": "MasterAgent"},
        {"type": "ActorSkill"},
        {"type": "ActorHud"},
        audio("Player"),
    ])
    boss = node("Boss", BOSS_START, (0, 180, 0), layer="Player", comps=actor_body(0.45, 1.3, 400) + [
        {"type": "ActorRoot", "MoveSpeed": 40000, "TurnSpeed": 100000, "PunchForceXZ": 320, "PunchForceY": 60,
         "CurWeaponId": 701, "CurAttackDis": 1.6},
        {"type": "BossAgent",
         "ShortDistSkillInfo": skill(700, 16, 9, box=((0, 0.6, 1.0), (1.6, 1.2, 1.6)), cast=1.4),
         "LongDistSkillInfo": skill(400, 15, 8, bullet=(402, 1.4, 11), cast=7.5),
         "RotateSkillInfo": {"SkillLength": 60, "HitSphereRadius": 1.2, "HitIntervalFrame": 10,
                             "MoveSpeed": 9000, "CastDist": 2.5},
         "PatroXRange": {"x": BOSS_X[0], "y": BOSS_X[1]}, "PatroZRang": {"x": BOSS_Z[0], "y": BOSS_Z[1]},
         "ChaseZRang": BOSS_CHASE_Z, "LongViewRadius": 9, "ShortViewRadius": 4.5, "WindUpTime": 0.7},
        {"type": "ActorSkill"},
        {"type": "ActorHud"},
        audio("Boss"),
    ], children=[{"name": "Skin", "template": "Actors/Boss", "scale": 1.3}])
    objects = [
        node("PveScene", comps=[
            {"type": "PveScene", "Run": {"ref": "PveScene", "component": "PveLogic"},
             "Map": {"ref": "PveMap", "component": "PveMap"}},
            {"type": "PveLogic", "Master": {"ref": "Player", "component": "ActorRoot"},
             "Boss": {"ref": "Boss", "component": "ActorRoot"}, "CameraTf": {"ref": "Main Camera"},
             "CMIdle": {"ref": "CMIdle", "component": "VirtualCamera"},
             "CMMove": {"ref": "CMMove", "component": "VirtualCamera"}},
        ]),
        node("PveMap", comps=[{"type": "PveMap"}]),
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 9.5, -7.5], "euler": [48, 0, 0],
         "components": [{"type": "Camera", "FieldOfView": 45, "BackgroundColor": "#9fd3f5", "FarClipPlane": 120},
                        {"type": "CameraBrain", "BlendTime": 0.8}]},
        node("CMIdle", comps=[{"type": "VirtualCamera", "Priority": 10, "Follow": {"ref": "Player"},
                               "LookAt": {"ref": "Player"}, "FollowOffset": [0, 11.0, -8.0],
                               "LookAtOffset": [0, 0.4, 1.5], "FieldOfView": 46, "Damping": 0.25}]),
        {"name": "CMMove", "components": [{"type": "VirtualCamera", "enabled": False, "Priority": 10,
                                           "Follow": {"ref": "Player"}, "LookAt": {"ref": "Player"},
                                           "FollowOffset": [0, 12.5, -9.2], "LookAtOffset": [0, 0.4, 2.0],
                                           "FieldOfView": 48, "Damping": 0.4}]},
        node("Sun", euler=(52, -30, 0), comps=[{"type": "Light", "ShadowDistance": 26}]),
        player,
        boss,
        # The on-screen joystick is drawn on the HUD, under the fight windows.
        {"name": "Hud", "template": "Hud/Hud", "children": [{"name": "Joystick", "template": "Hud/Joystick",
            "components": [{"type": "JoystickView", "Joystick": {"ref": "Input", "component": "VariableJoystick"},
                            "Base": {"ref": "Hud/Joystick/Base", "component": "RectTransform"},
                            "Knob": {"ref": "Hud/Joystick/Knob", "component": "RectTransform"}}]}]},
        node("Effects", comps=[{"type": "EffectService"}]),
        # The skill table: a weapon switch reads each family's attack from it.
        {"name": "SkillCfg", "template": "Skills/SkillCfg"},
        node("Input", comps=[{"type": "VariableJoystick", "Type": 1},
                             {"type": "InputService", "Joystick": {"ref": "Input", "component": "VariableJoystick"}}]),
        {"name": "PveUIRoot", "template": "PveUI/PveUIRoot"},
        {"name": "PveDieStage", "template": "PveStage/PveDieStage"},
        {"name": "PveIntro", "template": "PveStage/PveIntro"},
    ]
    return {"objects": objects}


def main():
    levels = load_rows("PveLevelCfg")
    chapters = [row["Id"] for row in load_rows("PveCfg")]
    for i, pve_id in enumerate(chapters):
        theme = THEME_ORDER[i % len(THEME_ORDER)]
        types = weapon_types(pve_id, levels)
        write("PveMaps/Map%d" % pve_id, arena(pve_id, theme, types, random.Random(pve_id)))
    write("Scenes/Play", play_scene())
    print("wrote %d arenas and Scenes/Play" % len(chapters))


if __name__ == "__main__":
    main()
