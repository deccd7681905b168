#!/usr/bin/env python3
"""Generates the long data tables of Duck Brawl from a few curves.

Writes, into assets/tables/:
  ActorCfg, WeaponLvCfg, NPCCfg, PveLevelCfg, PveBossCfg, LevelCfg,
  BuffFactorCfg, PveBuffFactorCfg
from the hand-authored WeaponCfg.json and PveCfg.json beside them.

  gen_tables.py            write the tables
  gen_tables.py --check    fail when the committed tables differ from the output
  gen_tables.py --report   print the balance estimate (the README's table)

The output is deterministic: same inputs, same bytes. The combat estimate
below is a rough model of the fight rules (damage = attack x weapon factor,
pan holders take a share, ducks add their weapon's level attack to their
own); it sizes each chapter against the upgrades its coins can buy.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLES = os.path.join(ROOT, "assets", "tables")

ACTOR_ID = 101
ACTOR_MAX_LV = 40
WEAPON_MAX_LV = 50

# --- weapons -----------------------------------------------------------------
# a0: attack at level 1; interval: rest after a swing at level 1 (1/10000 s);
# reach; knock-back; c0: coins from level 1 to 2; bullet life/speed for the
# thrown ones (no feature reads them, kept for the record).
WEAPONS = {
    101: dict(a0=10, interval=2500, reach=1.4, xz=380, y=90, c0=50, life=0, speed=0),
    201: dict(a0=12, interval=3000, reach=1.9, xz=520, y=140, c0=60, life=0, speed=0),
    301: dict(a0=14, interval=4200, reach=1.7, xz=450, y=160, c0=75, life=0, speed=0),
    401: dict(a0=13, interval=3500, reach=5.0, xz=300, y=80, c0=70, life=1.2, speed=14),
    501: dict(a0=16, interval=5000, reach=3.0, xz=420, y=260, c0=85, life=3.0, speed=0),
    601: dict(a0=13, interval=4000, reach=2.6, xz=480, y=120, c0=80, life=0, speed=0),
    701: dict(a0=15, interval=3500, reach=1.5, xz=350, y=100, c0=90, life=0, speed=0),
}
# Assumed skill lengths in seconds at AttackSpeed 10000 (SkillLength x 0.034):
# 14, 18, 20, 16, 22, 24, 18 frames. The skill table lives with the fight
# scenes; the estimate only needs it roughly.
SKILL_TIME = {101: 0.476, 201: 0.612, 301: 0.68, 401: 0.544, 501: 0.748, 601: 0.816, 701: 0.612}
# Share of damage a pan holder takes, per attacking weapon (GlobalCfg 104).
PAN_FACTOR = {101: 0.30, 201: 0.35, 301: 0.40, 401: 0.30, 501: 1.20, 601: 1.20, 701: 0.50}


def nice(v, step):
    """Rounds a price to a friendly step."""
    return int(max(step, round(v / step) * step))


def weapon_atk(wid, lv):
    # Every paid level shows a higher attack: at least one more than the last.
    atk = WEAPONS[wid]["a0"]
    for n in range(2, lv + 1):
        atk = max(atk + 1, int(round(WEAPONS[wid]["a0"] * 1.06 ** (n - 1))))
    return atk


def weapon_interval(wid, lv):
    # Up to 20 % less rest at level 50.
    i0 = WEAPONS[wid]["interval"]
    return int(round(i0 * (1 - 0.2 * (lv - 1) / (WEAPON_MAX_LV - 1)) / 10) * 10)


def weapon_cost(wid, lv):
    if lv >= WEAPON_MAX_LV:
        return 0
    c = WEAPONS[wid]["c0"] * 1.1 ** (lv - 1)
    return nice(c, 5 if c < 200 else 10 if c < 2000 else 50)


def actor_hp(lv):
    return int(round(400 * 1.06 ** (lv - 1)))


def actor_atk(lv):
    return int(round(20 * 1.05 ** (lv - 1)))


def actor_speed(lv):
    return 32000 + 250 * (lv - 1)


def actor_turn(lv):
    return 18 + (lv - 1) // 8


def actor_attack_speed(lv):
    return 10000 + 60 * (lv - 1)


def actor_cost(lv):
    if lv >= ACTOR_MAX_LV:
        return 0
    c = 80 * 1.12 ** (lv - 1)
    return nice(c, 5 if c < 200 else 10 if c < 2000 else 50)


LEVEL_TITLES = ["菜鸟斗士", "街头斗士", "鸭场勇士", "护鸭先锋", "斗鸭高手", "鸭界精英", "一代鸭王", "传说斗神"]
STARS = ["一星", "二星", "三星", "四星", "五星"]


def actor_title(lv):
    if lv == ACTOR_MAX_LV:
        return "至尊鸭神"
    return LEVEL_TITLES[(lv - 1) // 5] + "·" + STARS[(lv - 1) % 5]


# --- ducks -------------------------------------------------------------------
# Skin groups (the look "NPCs/N{group}") with their character. Each group has
# one row per chapter (id = group x 1000 + chapter number 1..12, stats sized
# for that chapter) and one per endless tier (id = group x 1000 + 100 + tier).
# Variants scale hit points and attack; speeds stay the group's own so that
# ducks never outrun the player.
DUCKS = {
    1: dict(name="小黄鸭", hp=40, atk=4, move=22000, turn=100000, aspd=9000),     # the everyday duck
    2: dict(name="麻鸭", hp=32, atk=5, move=29000, turn=140000, aspd=10000),      # quick runner
    3: dict(name="大白鸭", hp=110, atk=6, move=17000, turn=80000, aspd=8500),     # slow tank
    4: dict(name="黑鸭", hp=65, atk=11, move=23000, turn=110000, aspd=11000),     # hard hitter
    5: dict(name="绿头鸭", hp=45, atk=7, move=21000, turn=100000, aspd=10000),    # thrower (bricks)
    6: dict(name="鸭老大", hp=200, atk=14, move=24000, turn=100000, aspd=10500),  # elite, often with a pan
}
ENDLESS_TIERS = 30
DUCK_SCALES = {}  # variant -> scale, filled by the chapter design and the endless tiers


def endless_scale(tier):
    return 1.12 ** (tier - 1)


def duck_row(group, variant):
    d = DUCKS[group]
    s = DUCK_SCALES[variant]
    label = "第%d章" % variant if variant < 100 else "无尽%d阶" % (variant - 100)
    return {"Id": group * 1000 + variant, "Name": "%s·%s" % (d["name"], label), "MaxHp": int(round(d["hp"] * s)),
            "Atk": max(1, int(round(d["atk"] * s))), "MoveSpeed": d["move"], "TurnSpeed": d["turn"],
            "AttackSpeed": d["aspd"]}


for _t in range(1, ENDLESS_TIERS + 1):
    DUCK_SCALES[100 + _t] = endless_scale(_t)


# --- the combat estimate -----------------------------------------------------
EFFICIENCY = 0.6      # share of the fight the player is actually swinging at something
DUCK_CYCLE = 3.0      # seconds between a melee duck's swings: wind-up, swing, idle, chase
DUCK_LAND = 0.45      # share of those swings that land (knock-back and hit states cut many)
THROW_LAND = 0.30     # share of bricks that land
ENGAGED = 3           # ducks that can crowd the player at once


def player_build(char_lv, wid, wlv):
    atk = actor_atk(char_lv) + weapon_atk(wid, wlv)
    aspd = actor_attack_speed(char_lv) / 10000
    cycle = SKILL_TIME[wid] / aspd + weapon_interval(wid, wlv) / 10000
    factor = {101: 1.0, 201: 1.0, 301: 1.15, 401: 1.1, 501: 1.2, 601: 1.1, 701: 1.0}[wid]
    return dict(hp=actor_hp(char_lv), dmg=atk * factor, cycle=cycle, wid=wid)


def level_estimate(build, groups, attr):
    """(seconds, damage taken) for one level: groups of (duck id, count, weapon code)."""
    work = 0.0        # hit points to clear, pan holders counted at what the player's weapon gets through
    melee_dmg = 0.0
    melee_n = 0
    throw_dps = 0.0
    for npc, cnt, wcode in groups:
        row = duck_row(npc // 1000, npc % 1000)
        wid, wlv = wcode // 1000, wcode % 1000
        hp = round(attr * row["MaxHp"])
        work += cnt * hp / (PAN_FACTOR[build["wid"]] if wid == 701 else 1.0)
        duck_dmg = round(attr * row["Atk"]) + weapon_atk(wid, wlv)
        if wid == 401:
            throw_dps += cnt * duck_dmg * THROW_LAND / DUCK_CYCLE
        else:
            melee_dmg += cnt * duck_dmg
            melee_n += cnt
    n = sum(c for _, c, _ in groups)
    multi = 1.35 if build["wid"] in (301, 601, 701) else 1.0
    seconds = work / (build["dmg"] / build["cycle"] * EFFICIENCY * multi)
    # On average half the level is still alive; at most ENGAGED of them reach the player at once.
    engaged = min(n / 2.0 * melee_n / max(1, n), ENGAGED)
    per_duck = (melee_dmg / max(1, melee_n)) * DUCK_LAND / DUCK_CYCLE
    incoming = engaged * per_duck + throw_dps / 2.0
    return seconds, seconds * incoming


def boss_estimate(build, boss):
    dmg = build["dmg"] * PAN_FACTOR[build["wid"]]
    seconds = boss["MaxHp"] / (dmg / build["cycle"] * EFFICIENCY)
    incoming = boss["Atk"] * 0.6 / (boss["AttackCd"] + 1.2)
    return seconds, seconds * incoming


def chapter_estimate(build, levels, boss):
    secs = 0.0
    taken = 0.0
    for lv in levels:
        s, t = level_estimate(build, lv["groups"], lv["attr"])
        secs += s
        taken += t
    s, t = boss_estimate(build, boss)
    return secs + s, taken + t


# --- chapters ----------------------------------------------------------------
def read_table(name):
    with open(os.path.join(TABLES, name + ".json"), encoding="utf-8") as f:
        return json.load(f)["_entryList"]


def chapter_level_count(i):
    return CH101_LEVELS if i == 0 else min(10, 5 + i // 2)


def chapter_groups(i, lv, n_lv, tier, wlv):
    """Duck groups of chapter index i (0-based), level lv (1-based).

    Levels grow from about 4 ducks (chapter 102) to about 15 (the last
    levels of chapter 112); chapter 101 has its own counts. New kinds join chapter by chapter: runners from
    102, tanks from 103, brick throwers from 104, hard hitters with bamboo
    poles from 105, and from 106 the last level brings pan-carrying elites."""
    # Chapter 101 is a new player's first few minutes: more, weaker ducks, so
    # each wave fills the arena before it thins out.
    n = CH101_DUCKS[lv - 1] if i == 0 else int(round(3 + 0.5 * lv + 0.35 * i))
    common_w = 101 if i < 3 else 201 if i < 6 else 301
    kinds = []  # (duck group, share, weapon)
    if i >= 1 and lv >= 2:
        kinds.append((2, 0.25, 101))
    if i >= 2 and lv >= 3:
        kinds.append((3, 0.2, 201))
    if i >= 3 and lv % 2 == 0:
        kinds.append((5, 0.15, 401))
    elif i >= 4 and lv >= 3:
        kinds.append((4, 0.15, 601))
    if i >= 5 and lv == n_lv:
        kinds = kinds[:2] + [(6, 0.1, 701)]
    groups = []
    rest = n
    for g, share, w in kinds:
        cnt = max(1, int(round(n * share)))
        groups.append((g * 1000 + tier, cnt, w * 1000 + wlv))
        rest -= cnt
    return [(1000 + tier, max(1, rest), common_w * 1000 + wlv)] + groups


def spend(coins, state):
    """Greedy upgrades of the character and the fist with the coins at hand."""
    while True:
        ca = actor_cost(state["char"]) if state["char"] < ACTOR_MAX_LV else None
        cw = weapon_cost(101, state["wlv"]) if state["wlv"] < WEAPON_MAX_LV else None
        options = [(c, k) for c, k in ((ca, "char"), (cw, "wlv")) if c]
        if not options:
            return coins
        cost, key = min(options)
        if cost > coins:
            return coins
        coins -= cost
        state[key] += 1


def solve_scale(build, make_levels, make_boss, margin):
    lo, hi = 0.05, 40.0
    for _ in range(60):
        mid = math.sqrt(lo * hi)
        _, taken = chapter_estimate(build, make_levels(mid), make_boss(mid))
        if build["hp"] / taken > margin:
            lo = mid
        else:
            hi = mid
    return lo


# HP / estimated damage a later chapter leaves its expected build. The
# estimate counts the fight bot's play as clumsier than it is: at 1.3 a new
# player won 102 and 103 with the starting character (assets/tables/README.md).
LATER_MARGIN = 0.7
CH101_DUCK_SCALE = 0.6
# The first boss is the run's climax: a fight of 35-60 s for a newcomer who
# rarely steps out of its wind-ups (the autoplayer's novices take about 0.7
# of the estimate), hitting hard enough that more of them fall to it than to
# any wave: at 0.5 of the share the last waves took more of them.
CH101_BOSS_SECS = 68
CH101_BOSS_SHARE = 0.6
# Chapter 101 is tuned by play. Levels, not crowds, make it last three
# minutes or more for a novice: every group comes in at the level's start,
# so a crowd's damage grows with its size, and more levels mean more buff
# offers between them.
CH101_DUCKS = (8, 8, 8, 8, 8, 9, 9, 9, 10)  # per level; their count is the chapter's level count
CH101_LEVELS = len(CH101_DUCKS)


def design_chapters():
    """Sizes every chapter against the build its coins can buy.

    The player is assumed to spend all coins on the cheaper of the next
    character level and the next fist level, to win each chapter once, to
    replay it half a time on average and to collect its rescue task once.
    The chapter then gets the strongest duck tier whose estimated damage
    leaves the player the target share of hit points."""
    chapters = read_table("PveCfg")
    out = []
    state = {"char": 1, "wlv": 1}
    coins = next(g["IntValue"] for g in read_table("GlobalCfg") if g["Id"] == 101)
    history = []
    for i, ch in enumerate(chapters):
        # Chapter 101 is played before the first visit home: no upgrades yet.
        if i > 0:
            coins = spend(coins, state)
        build = player_build(state["char"], 101, state["wlv"])
        n_lv = chapter_level_count(i)
        wlv = min(WEAPON_MAX_LV, 1 + i)
        attr = round(1.0 + 0.02 * i, 2)
        cd = round(max(2.0, 3.5 - 0.14 * i), 2)

        variant = i + 1

        def levels_for(scale):
            DUCK_SCALES[variant] = scale
            return [dict(groups=chapter_groups(i, lv, n_lv, variant, wlv), attr=attr) for lv in range(1, n_lv + 1)]

        # A new player must win chapter 101 with room to spare; later
        # chapters are sized against the estimate as calibrated by play.
        target = 1.5 if i == 0 else LATER_MARGIN
        # The boss stands behind its pan: sized for a fight of 22 s (chapter
        # 102) to 42 s (chapter 112) with the fist, taking a quarter of the
        # damage the chapter may deal; chapter 101's is a longer finale.
        boss_secs = CH101_BOSS_SECS if i == 0 else 45 + 2 * i
        boss_hp = int(round(boss_secs * build["dmg"] * PAN_FACTOR[101] / build["cycle"] * EFFICIENCY / 5) * 5)
        share = CH101_BOSS_SHARE if i == 0 else 0.25
        boss_atk = int(round(share * build["hp"] / target / (boss_secs * 0.6 / (cd + 1.2))))

        def boss_for(scale):
            return {"MaxHp": boss_hp, "Atk": boss_atk, "AttackCd": cd}

        lo, hi = 0.05, 50.0
        for _ in range(50):
            mid = math.sqrt(lo * hi)
            _, taken = chapter_estimate(build, levels_for(mid), boss_for(mid))
            lo, hi = (mid, hi) if build["hp"] / taken >= target else (lo, mid)
        scale = round(lo, 3)
        # Chapter 101 is tuned by play (the autoplayer, assets/tables/README.md):
        # ducks of two fist blows make its waves last, where the estimate would
        # shrink them to one.
        if i == 0:
            scale = CH101_DUCK_SCALE
        levels, boss = levels_for(scale), boss_for(scale)
        tier = variant
        secs, taken = chapter_estimate(build, levels, boss)
        before = []
        for st in history[-2:]:
            pbuild = player_build(st["char"], 101, st["wlv"])
            before.append((dict(st), pbuild["hp"] / chapter_estimate(pbuild, levels, boss)[1]))
        # A lost run pays the level it reached: even the first pays half of the
        # next upgrade this build can buy, so a loss still moves the player on.
        floor = 0.55 * min(actor_cost(state["char"]), weapon_cost(101, state["wlv"]))
        rewards = [nice(max(20 * 1.33 ** i, floor) * (1 + 0.25 * (lv - 1)), 5) for lv in range(1, n_lv + 1)]
        out.append(dict(chapter=ch, index=i, n_lv=n_lv, levels=levels, boss=boss, tier=tier, wlv=wlv, attr=attr,
                        rewards=rewards, scale=scale, state=dict(state), build=build, secs=secs, margin=build["hp"] / taken,
                        before=before, coins=coins))
        history.append(dict(state))
        coins += ch["FirstWinCoinCnt"] + ch["RescueTaskRewardCoin"] + rewards[-1]
        coins += (ch["NormalWinCoinCnt"] + rewards[-1]) // 2
    return out


def recommend(groups, n_total):
    if any(g[2] // 1000 == 701 for g in groups):
        return 601
    if n_total >= 12:
        return 301
    return 0


def gen_pve_levels(design):
    rows = []
    for d in design:
        cid = d["chapter"]["Id"]
        for lv, level in enumerate(d["levels"], start=1):
            groups = level["groups"] + [(0, 0, 0)] * (4 - len(level["groups"]))
            n_total = sum(c for _, c, _ in level["groups"])
            row = {"Id": cid * 1000 + lv, "Name": "%s-%d" % (d["chapter"]["Name"], lv), "OverSwitchWeapon": 0,
                   "AttrFactor": d["attr"], "RewardCoinCnt": d["rewards"][lv - 1]}
            for g, (npc, cnt, w) in enumerate(groups, start=1):
                row["NPC%dId" % g], row["NPC%dCnt" % g], row["NPC%dWeapon" % g] = npc, cnt, w
            row["RecommendWeapon"] = recommend(level["groups"], n_total)
            rows.append(row)
    return rows


def gen_bosses(design):
    names = ["鸭头目", "麻鸭头领", "大白鸭管家", "河堤鸭将", "菜市鸭霸", "广场鸭王", "工厂鸭头", "竹林鸭侠",
             "码头鸭帮主", "鸭国大将", "火山鸭魔", "鸭王"]
    return [{"Id": d["chapter"]["Id"], "Name": names[d["index"] % len(names)], "MaxHp": d["boss"]["MaxHp"],
             "Atk": d["boss"]["Atk"], "AttackCd": d["boss"]["AttackCd"]} for d in design]


def buff_factors(atk, hp, reward):
    return {"AddAtk": max(1, int(round(atk / 25))), "AddMoveSpeed": 1, "AddMaxHp": max(1, int(round(hp / 400))),
            "HealHp": 1, "AddAttackSpeed": 1, "GotCoin": max(1, int(round(reward / 25))), "SuckBloodV1": 1,
            "SuckBloodV2": 1, "CritV1": 1, "CritV2": 1}


def gen_pve_buff_factors(design):
    rows = []
    for d in design:
        cid = d["chapter"]["Id"]
        atk = d["build"]["dmg"]
        for lv in range(1, d["n_lv"] + 1):
            row = {"Id": cid * 1000 + lv - 1}
            row.update(buff_factors(atk, d["build"]["hp"], d["rewards"][lv - 1]))
            rows.append(row)
    return rows


# --- endless waves -----------------------------------------------------------
WAVES = 60


def wave_groups(w):
    tier = 100 + min(ENDLESS_TIERS, 1 + (w - 1) // 2)
    wlv = min(WEAPON_MAX_LV, 1 + (w - 1) * 5 // 6)
    # One more duck a wave up to twelve: wave 5 brings seven with a runner,
    # the first that presses a newcomer.
    groups = [(1000 + tier, min(12, 1 + w), (101 if w < 20 else 201) * 1000 + wlv)]
    if w >= 4:
        groups.append((2000 + tier, 1 + w // 8, 101000 + wlv))
    if w >= 8:
        groups.append((3000 + tier, 1 + w // 15, (201 if w < 25 else 301) * 1000 + wlv))
    if w >= 12:
        kind = [5000, 4000, 6000][(w // 4) % 3] if w >= 24 else [5000, 4000][(w // 4) % 2]
        weapon = {5000: 401, 4000: 601, 6000: 701}[kind]
        groups.append((kind + tier, 1 + w // 16, weapon * 1000 + wlv))
    return groups


def gen_waves():
    rows = []
    for w in range(1, WAVES + 1):
        groups = wave_groups(w) + [(0, 0, 0)] * (4 - len(wave_groups(w)))
        row = {"Id": w, "Name": "第%d波" % w, "OverSwitchWeapon": 0, "AttrFactor": round(1.0 + 0.005 * (w - 1), 3),
               "RewardCoinCnt": nice(15 + 12 * w + 0.6 * w * w, 5)}
        for g, (npc, cnt, wc) in enumerate(groups, start=1):
            row["NPC%dId" % g], row["NPC%dCnt" % g], row["NPC%dWeapon" % g] = npc, cnt, wc
        rows.append(row)
    return rows


def gen_wave_buff_factors(waves):
    rows = []
    for w in waves:
        lv = min(ACTOR_MAX_LV, 1 + w["Id"] // 2)
        row = {"Id": w["Id"] - 1}
        row.update(buff_factors(actor_atk(lv) + weapon_atk(101, min(50, w["Id"])), actor_hp(lv), w["RewardCoinCnt"]))
        rows.append(row)
    return rows


# --- the fixed tables --------------------------------------------------------
def gen_actors():
    return [{"Id": ACTOR_ID * 1000 + lv, "UpLvCoinCnt": actor_cost(lv), "Name": actor_title(lv), "MaxHp": actor_hp(lv),
             "Atk": actor_atk(lv), "MoveSpeed": actor_speed(lv), "TurnSpeed": actor_turn(lv),
             "AttackSpeed": actor_attack_speed(lv)} for lv in range(1, ACTOR_MAX_LV + 1)]


def gen_weapon_levels():
    names = {w["Id"]: w["Name"] for w in read_table("WeaponCfg")}
    rows = []
    for wid in sorted(WEAPONS):
        p = WEAPONS[wid]
        for lv in range(1, WEAPON_MAX_LV + 1):
            grow = 1 + 0.25 * (lv - 1) / (WEAPON_MAX_LV - 1)
            rows.append({"Id": wid * 1000 + lv, "Name": "%s Lv%d" % (names[wid], lv), "Atk": weapon_atk(wid, lv),
                         "AttackInterval": weapon_interval(wid, lv),
                         "AttackDis": round(p["reach"] + 0.2 * (lv - 1) / (WEAPON_MAX_LV - 1), 2),
                         "PunchXZForce": float(round(p["xz"] * grow)), "PunchYForce": float(round(p["y"] * grow)),
                         "BulleLifeTime": p["life"], "BulletSpeed": p["speed"], "UpNeedCoin": weapon_cost(wid, lv)})
    return rows


def gen_ducks(design):
    variants = [d["index"] + 1 for d in design] + [100 + t for t in range(1, ENDLESS_TIERS + 1)]
    return [duck_row(g, v) for g in sorted(DUCKS) for v in variants]


def render(rows):
    lines = ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows)
    return '{\n  "_entryList": [\n' + lines + "\n  ]\n}\n"


def build_all():
    design = design_chapters()
    waves = gen_waves()
    return design, {
        "ActorCfg": gen_actors(),
        "WeaponLvCfg": gen_weapon_levels(),
        "NPCCfg": gen_ducks(design),
        "PveLevelCfg": gen_pve_levels(design),
        "PveBossCfg": gen_bosses(design),
        "PveBuffFactorCfg": gen_pve_buff_factors(design),
        "LevelCfg": waves,
        "BuffFactorCfg": gen_wave_buff_factors(waves),
    }


def report(design):
    print("| chapter | levels | ducks | duck scale | duck weapon lv | build: char lv / fist lv | est. fight (s) | "
          "HP / est. damage | ... with the build of one chapter earlier | ... two chapters earlier |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for d in design:
        n = sum(sum(c for _, c, _ in lv["groups"]) for lv in d["levels"])
        cells = ["%.2f (lv %d / %d)" % (m, st["char"], st["wlv"]) for st, m in reversed(d["before"])]
        before = " | ".join((cells + ["-", "-"])[:2])
        print("| %d | %d | %d | %.2f | %d | %d / %d | %.0f | %.2f | %s |" % (
            d["chapter"]["Id"], d["n_lv"], n, d["scale"], d["wlv"], d["state"]["char"], d["state"]["wlv"], d["secs"],
            d["margin"], before))


def main(argv):
    design, tables = build_all()
    if "--report" in argv:
        report(design)
        return 0
    stale = []
    for name, rows in tables.items():
        path = os.path.join(TABLES, name + ".json")
        text = render(rows)
        if "--check" in argv:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("stale tables: " + ", ".join(stale) + " (run tools/tablegen/gen_tables.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
