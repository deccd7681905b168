#!/usr/bin/env python3
"""Plays chapter runs with the autoplayer for a list of seeds, in parallel,
and tabulates what the autoplayer saw.

    python3 tools/balance/run_seeds.py [--seeds 1-20] [--jobs 8] [--chapter 101]
                                       [--skill novice|casual|good] [--videos never|sometimes|always]
                                       [--bin build/app/duckbrawl] [--json FILE]

Chapter 101 is the first launch: a fresh data folder, boot, consent, 101.
Any later chapter is played by a new player who has just won the chapters
before it and spent nothing (starting character, fist level 1, no coins):
the save is written with `duckbrawl kv set`, and the autoplayer walks from
home to the highest open chapter.

Everything comes from the run line on standard output and the "autoplay:"
lines of the log (what the fight screen shows), never from the game's
insides.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

WAVE = re.compile(r"autoplay: sees 第(\d+)/(\d+)波, hp (-?\d+)/(\d+) at ([\d.]+) s")
LEFT = re.compile(r"autoplay: sees 剩(\d+)/(\d+) at ([\d.]+) s")
CROWD = re.compile(r"autoplay: sees (\d+) ducks on screen, (\d+) cursors, hp (-?\d+)/(\d+) at ([\d.]+) s")
RUN = re.compile(r'^\{"run":.*\}$')
ENDLESS = re.compile(r'^\{"endless":.*\}$')


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            seeds.extend(range(int(a), int(b) + 1))
        elif part:
            seeds.append(int(part))
    return seeds


def kv(binary, data, *args):
    subprocess.run([binary, "kv", *args, "--data-dir", data], check=True, capture_output=True)


def prepare(binary, data, chapter, char_lv, fist_lv):
    """A player who has won every chapter before `chapter` and kept no coins,
    with the character and the fist at the given levels."""
    if chapter == 101 and char_lv == 1 and fist_lv == 1:
        return
    done = [{"PveId": c, "IsFinished": True, "HisMaxLvId": 9} for c in range(101, chapter)]
    kv(binary, data, "set", "PveDataStorage", json.dumps({"PveInfoList": done}, separators=(",", ":")))
    profile = {"UsingActorId": 101, "ActorLvId": char_lv, "UsingWeaponId": 101,
               "WeaponInfoList": [{"WeaponId": w, "IsOwn": w == 101, "Level": fist_lv if w == 101 else 1}
                                  for w in (101, 201, 301, 401, 501, 601, 701)],
               "PlayerName": "Tuvelo", "HisMaxLevel": 0, "HisMaxKill": 0, "BattledCnt": 1, "OwnCoinCnt": 0}
    kv(binary, data, "set", "DataStorage", json.dumps(profile, separators=(",", ":")))


def player_flags(skill, videos):
    """The autoplayer's skill and video policy (None: its defaults)."""
    flags = []
    if skill:
        flags += ["--autoplay-skill", skill]
    if videos:
        flags += ["--autoplay-videos", videos]
    return flags


def play_endless(binary, seed, seconds, skill=None, videos=None):
    """One endless run of a new player; the over window's line, or None."""
    data = tempfile.mkdtemp(prefix="balance-endless-%d-" % seed)
    try:
        cmd = [binary, "--headless", "--autoplay", "--endless", "--fixed-dt", "0.025", "--seed", str(seed),
               "--seconds", str(seconds), "--data-dir", data] + player_flags(skill, videos)
        p = subprocess.run(cmd, capture_output=True, text=True)
        for line in p.stdout.splitlines():
            if ENDLESS.match(line.strip()):
                return dict(seed=seed, endless=json.loads(line)["endless"])
        return dict(seed=seed, endless=None)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def play(binary, seed, chapter, seconds, char_lv=1, fist_lv=1, skill=None, videos=None):
    data = tempfile.mkdtemp(prefix="balance-%d-" % seed)
    try:
        prepare(binary, data, chapter, char_lv, fist_lv)
        cmd = [binary, "--headless", "--autoplay", "--autoplay-runs", "1", "--fixed-dt", "0.025",
               "--seed", str(seed), "--seconds", str(seconds), "--data-dir", data] + player_flags(skill, videos)
        p = subprocess.run(cmd, capture_output=True, text=True)
        with open(os.path.join(data, "duckbrawl.log"), encoding="utf-8", errors="replace") as f:
            log = f.read()
        return analyse(seed, p.stdout, log)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def chapter_ducks(chapter):
    """The ducks of all the chapter's levels, as its level rows declare them."""
    with open(os.path.join(ROOT, "assets", "tables", "PveLevelCfg.json"), encoding="utf-8") as f:
        rows = json.load(f)["_entryList"]
    return sum(row["NPC%dCnt" % g] for row in rows if row["Id"] // 1000 == chapter
               for g in range(1, 5) if row["NPC%dId" % g])


def analyse(seed, stdout, log):
    run = None
    for line in stdout.splitlines():
        if RUN.match(line.strip()):
            run = json.loads(line)["run"]
    waves = {}   # wave -> dict(start, hp, maxhp, kills=[t], crowd=[(t, n)])
    cur = None
    revives = []  # the wave each revive came in
    deaths = []
    phases = []  # where each death came: "wave N", or "boss" once the last wave's ducks were all down
    t_now = 0.0
    for line in log.splitlines():
        m = WAVE.search(line)
        if m:
            n = int(m.group(1))
            t_now = float(m.group(5))
            cur = waves.setdefault(n, dict(start=t_now, hp=int(m.group(3)), maxhp=int(m.group(4)), total=None,
                                           kills=[], crowd=[], levels=int(m.group(2))))
            continue
        m = LEFT.search(line)
        if m and cur is not None:
            left, total, t_now = int(m.group(1)), int(m.group(2)), float(m.group(3))
            if cur["total"] is None:
                cur["total"] = total
            if left < total:
                cur["kills"].append(t_now)
            continue
        m = CROWD.search(line)
        if m and cur is not None:
            t_now = float(m.group(5))
            cur["crowd"].append((t_now, int(m.group(1))))
            continue
        if "tap ReviveBtn" in line:
            revives.append(max(waves) if waves else 0)
        if "tap ReviveBtn" in line or "tap CancelBtn" in line:
            deaths.append(max(waves) if waves else 0)
            last_down = cur is not None and cur["total"] is not None and len(cur["kills"]) >= cur["total"]
            boss = cur is not None and cur["levels"] == max(waves) and last_down
            phases.append("boss" if boss else "wave %d" % (max(waves) if waves else 0))
    r = dict(seed=seed, run=run, revives=len(revives), revive_waves=revives, deaths=deaths, death_phases=phases,
             waves=waves)
    first = waves.get(1)
    r["first_kill"] = round(first["kills"][0] - first["start"], 1) if first and first["kills"] else None
    if run is None:
        r["outcome"] = "no result (stalled)"
    elif run["won"]:
        r["outcome"] = "won"
    else:
        # Every level cleared (the run line counts the ducks of cleared levels): the boss was left.
        boss_only = run["level"] == run["levels"] and run["kills"] >= chapter_ducks(run["chapter"])
        r["outcome"] = "lost at the boss" if boss_only else "lost in wave %d" % run["level"]
    return r


def crowd_line(w, end):
    """Ducks on screen, one figure per 2 s of the wave (max of the two seconds)."""
    out = []
    t0 = w["start"]
    buckets = {}
    for t, n in w["crowd"]:
        if t > end:
            break
        b = int((t - t0) // 2)
        buckets[b] = max(buckets.get(b, 0), n)
    if not buckets:
        return ""
    for b in range(0, max(buckets) + 1):
        out.append(str(buckets.get(b, "-")))
    return " ".join(out)


def kill_line(w, end):
    """Kills per 5 s of the wave."""
    t0 = w["start"]
    counts = {}
    for t in w["kills"]:
        if t <= end:
            b = int((t - t0) // 5)
            counts[b] = counts.get(b, 0) + 1
    if not counts:
        return ""
    return " ".join(str(counts.get(b, 0)) for b in range(0, max(counts) + 1))


def shape(w, end):
    """Whether the screen's crowd builds to a peak and eases before the wave ends."""
    pts = [n for t, n in w["crowd"] if w["start"] <= t <= end]
    if len(pts) < 4:
        return "?"
    peak = max(pts)
    ip = pts.index(peak)
    starts_lower = pts[0] < peak
    ends_lower = pts[-1] < peak
    return "build/peak/ease" if starts_lower and ends_lower and 0 < ip < len(pts) - 1 else "flat"


def report(results, out):
    results.sort(key=lambda r: r["seed"])
    w = out.write
    w("| seed | result | level | game time (s) | revives | first kill (s) | health at each wave |\n")
    w("|---|---|---|---|---|---|---|\n")
    for r in results:
        run = r["run"] or {}
        hp = " / ".join("%d" % r["waves"][n]["hp"] for n in sorted(r["waves"]))
        maxhp = max((v["maxhp"] for v in r["waves"].values()), default=0)
        w("| %d | %s | %s | %s | %d | %s | %s of %d |\n" % (
            r["seed"], r["outcome"], run.get("level", "-"), run.get("seconds", "-"), r["revives"],
            "-" if r["first_kill"] is None else r["first_kill"], hp, maxhp))
    w("\n")
    times = [r["run"]["seconds"] for r in results if r["run"] and r["run"]["won"]]
    won = sum(1 for r in results if r["outcome"] == "won")
    fk = [r["first_kill"] for r in results if r["first_kill"] is not None]
    losses = {}
    for r in results:
        if r["outcome"] != "won":
            losses[r["outcome"]] = losses.get(r["outcome"], 0) + 1
    shapes = {}
    for r in results:
        for n, wv in r["waves"].items():
            end = r["waves"][n + 1]["start"] if n + 1 in r["waves"] else (r["run"] or {}).get("seconds", 1e9)
            if wv["kills"]:
                end = min(end, wv["kills"][-1])
            s = shape(wv, end)
            shapes[s] = shapes.get(s, 0) + 1
    w("won %d of %d; " % (won, len(results)))
    if times:
        w("winning game time median %.0f s (min %.0f, max %.0f); " % (statistics.median(times), min(times), max(times)))
    w("revives median %s (max %d); " % (statistics.median([r["revives"] for r in results]),
                                         max(r["revives"] for r in results)))
    if fk:
        w("first kill median %.1f s after wave 1 starts (max %.1f); " % (statistics.median(fk), max(fk)))
    w("losses: %s; " % (", ".join("%s %d" % kv_ for kv_ in sorted(losses.items())) or "none"))
    w("wave shapes (ducks on screen): %s\n\n" % ", ".join("%s %d" % kv_ for kv_ in sorted(shapes.items())))
    w("Per-wave timeline (ducks on screen every 2 s | kills every 5 s):\n\n")
    for r in results:
        w("seed %d:\n" % r["seed"])
        for n in sorted(r["waves"]):
            wv = r["waves"][n]
            end = r["waves"][n + 1]["start"] if n + 1 in r["waves"] else (r["run"] or {}).get("seconds", 1e9)
            w("  wave %d at %5.1f s, hp %d: %s | %s\n" % (n, wv["start"], wv["hp"], crowd_line(wv, end),
                                                       kill_line(wv, end)))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seeds", default="1-20")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--chapter", type=int, default=101)
    ap.add_argument("--seconds", type=int, default=1200)
    ap.add_argument("--char-lv", type=int, default=1, help="the character's level (a later chapter, or 101 replayed)")
    ap.add_argument("--fist-lv", type=int, default=1, help="the fist's level")
    ap.add_argument("--skill", choices=["novice", "casual", "good"], help="the autoplayer's skill (default: the bot)")
    ap.add_argument("--videos", choices=["never", "sometimes", "always"], help="revives by video (default always)")
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "app", "duckbrawl"))
    ap.add_argument("--json", help="also write the raw results here")
    a = ap.parse_args(argv)
    seeds = parse_seeds(a.seeds)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda s: play(a.bin, s, a.chapter, a.seconds, a.char_lv, a.fist_lv, a.skill, a.videos),
                                seeds))
    print("chapter %d, seeds %s, character level %d, fist level %d, skill %s, videos %s\n" % (
        a.chapter, a.seeds, a.char_lv, a.fist_lv, a.skill or "bot", a.videos or "always"))
    report(results, sys.stdout)
    if a.json:
        with open(a.json, "w", encoding="utf-8") as f:
            json.dump(results, f, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
