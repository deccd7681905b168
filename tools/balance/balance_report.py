#!/usr/bin/env python3
"""The balance report: plays chapters and the endless mode with the
autoplayer at each skill and video policy and writes one self-contained HTML
page with SVG plots (drawn here, standard library only).

    python3 tools/balance/balance_report.py [--seeds 1-20] [--jobs 4]
        [--chapters 101-104] [--skills novice,casual,good] [--videos never,always]
        [--html docs/balance.html] [--json FILE] [--bin build/app/duckbrawl]

Chapter 101 is a first launch; a later chapter is played by a player who
won the chapters before it with the character and fist levels that the
table generator expects their coins to buy (tools/tablegen/gen_tables.py),
and no coins left. The endless mode is a new player's first endless run.
Standard output gets the summary table (markdown) that the page shows too.
"""
import argparse
import concurrent.futures
import html
import json
import math
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tablegen"))
import gen_tables  # noqa: E402
import run_seeds  # noqa: E402

COLOURS = {"novice": "#d9534f", "casual": "#f0ad4e", "good": "#5cb85c", "bot": "#5bc0de"}
DASH = {"never": "", "sometimes": "6,3", "always": "2,2"}


def builds(chapters):
    """The character and fist levels each chapter is expected to be played with."""
    design = {d["chapter"]["Id"]: d for d in gen_tables.design_chapters()}
    out = {}
    for c in chapters:
        st = design[c]["state"] if c in design else {"char": 1, "wlv": 1}
        out[c] = (st["char"], st["wlv"])
    return out


def next_price(char_lv, fist_lv):
    """What the cheaper of the next character and the next fist level costs."""
    return min(gen_tables.actor_cost(char_lv), gen_tables.weapon_cost(101, fist_lv))


def run_all(a, chapters, skills, videos, seeds):
    lv = builds(chapters)
    jobs = []
    for c in chapters:
        for s in skills:
            for v in videos:
                for seed in seeds:
                    jobs.append(("chapter", c, s, v, seed))
    for s in skills:
        for v in videos:
            for seed in seeds:
                jobs.append(("endless", 0, s, v, seed))

    def one(job):
        kind, c, s, v, seed = job
        if kind == "endless":
            r = run_seeds.play_endless(a.bin, seed, a.seconds, s, v)
        else:
            r = run_seeds.play(a.bin, seed, c, a.seconds, lv[c][0], lv[c][1], s, v)
            r["build"] = lv[c]
        r.update(kind=kind, chapter=c, skill=s, videos=v)
        return r

    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        return list(pool.map(one, jobs)), lv


def cell(results):
    """Win count, median time of the wins and median revives of one config."""
    won = [r for r in results if r.get("outcome") == "won"]
    t = [r["run"]["seconds"] for r in won]
    txt = "%d/%d" % (len(won), len(results))
    if t:
        txt += ", %.0f s" % statistics.median(t)
    return txt


def endless_cell(results):
    waves = [r["endless"]["wave"] for r in results if r.get("endless")]
    if not waves:
        return "-"
    return "wave %s (%d-%d)" % (statistics.median(waves), min(waves), max(waves))


def table(results, chapters, skills, videos):
    cols = [(s, v) for s in skills for v in videos]
    lines = ["| | " + " | ".join("%s, videos %s" % c for c in cols) + " |",
             "|---|" + "---|" * len(cols)]
    for c in chapters:
        row = [cell([r for r in results if r["kind"] == "chapter" and r["chapter"] == c and (r["skill"], r["videos"]) == k])
               for k in cols]
        lines.append("| %d (wins, median winning time) | " % c + " | ".join(row) + " |")
    row = [endless_cell([r for r in results if r["kind"] == "endless" and (r["skill"], r["videos"]) == k]) for k in cols]
    lines.append("| endless (median wave reached) | " + " | ".join(row) + " |")
    return "\n".join(lines)


# --- SVG ---------------------------------------------------------------------
def esc(t):
    return html.escape(str(t), quote=True)


def nice_top(lo, hi, ticks):
    """(top, ticks): hi raised, with 4 to 6 ticks near the one asked for, so
    that each step is 1, 2 or 5 times a power of ten; the lowest such top."""
    best = None
    for n in sorted({max(1, ticks - 1), ticks, ticks + 1}):
        raw = max((hi - lo) / n, 1e-9)
        power = 10 ** math.floor(math.log10(raw))
        step = next(m * power for m in (1, 2, 5, 10) if m * power >= raw - 1e-9)
        if best is None or lo + step * n < best[0]:
            best = (lo + step * n, n)
    return best


class Plot:
    """A plot area with axes, in pixels: x and y map data to the area."""

    def __init__(self, title, w=720, h=300, left=60, right=160, top=34, bottom=46):
        self.w, self.h, self.l, self.r, self.t, self.b = w, h, left, right, top, bottom
        self.items = ['<text x="%d" y="20" class="title">%s</text>' % (left, esc(title))]

    def area(self):
        return self.l, self.t, self.w - self.l - self.r, self.h - self.t - self.b

    def y_axis(self, lo, hi, label, ticks=5, fmt="%g"):
        x0, y0, aw, ah = self.area()
        hi, ticks = nice_top(lo, hi, ticks)
        self.ylo, self.yhi = lo, hi
        for i in range(ticks + 1):
            v = lo + (hi - lo) * i / ticks
            y = self.y(v)
            self.items.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" class="grid"/>' % (x0, y, x0 + aw, y))
            self.items.append('<text x="%d" y="%.1f" class="tick" text-anchor="end">%s</text>' % (x0 - 6, y + 4, fmt % v))
        self.items.append('<text x="14" y="%d" class="label" transform="rotate(-90 14 %d)" text-anchor="middle">%s</text>'
                          % (y0 + ah // 2, y0 + ah // 2, esc(label)))

    def y(self, v):
        x0, y0, aw, ah = self.area()
        span = (self.yhi - self.ylo) or 1
        return y0 + ah - (v - self.ylo) / span * ah

    def x_axis(self, lo, hi, label, ticks=5, fmt="%g"):
        x0, y0, aw, ah = self.area()
        self.xlo, self.xhi = lo, hi
        for i in range(ticks + 1):
            v = lo + (hi - lo) * i / ticks
            x = self.x(v)
            self.items.append('<text x="%.1f" y="%d" class="tick" text-anchor="middle">%s</text>' % (x, y0 + ah + 16, fmt % v))
        self.items.append('<text x="%d" y="%d" class="label" text-anchor="middle">%s</text>'
                          % (x0 + aw // 2, y0 + ah + 36, esc(label)))

    def x(self, v):
        x0, y0, aw, ah = self.area()
        span = (self.xhi - self.xlo) or 1
        return x0 + (v - self.xlo) / span * aw

    def categories(self, names, label):
        x0, y0, aw, ah = self.area()
        self.cat_w = aw / max(1, len(names))
        for i, n in enumerate(names):
            self.items.append('<text x="%.1f" y="%d" class="tick" text-anchor="middle">%s</text>'
                              % (x0 + (i + 0.5) * self.cat_w, y0 + ah + 16, esc(n)))
        self.items.append('<text x="%d" y="%d" class="label" text-anchor="middle">%s</text>'
                          % (x0 + aw // 2, y0 + ah + 36, esc(label)))

    def legend(self, entries):
        x = self.w - self.r + 12
        for i, (name, colour, dash) in enumerate(entries):
            y = self.t + 8 + 18 * i
            self.items.append('<rect x="%d" y="%d" width="14" height="10" fill="%s" %s/>' % (
                x, y - 9, colour, 'stroke="#333" stroke-dasharray="%s"' % dash if dash else ""))
            self.items.append('<text x="%d" y="%d" class="tick">%s</text>' % (x + 20, y, esc(name)))

    def add(self, s):
        self.items.append(s)

    def svg(self):
        x0, y0, aw, ah = self.area()
        frame = '<rect x="%d" y="%d" width="%d" height="%d" class="frame"/>' % (x0, y0, aw, ah)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>'
                % (self.w, self.h, self.w, self.h, frame, "".join(self.items)))


def configs(skills, videos):
    return [(s, v) for s in skills for v in videos]


def legend_for(cols):
    return [("%s, %s" % (s, v), COLOURS.get(s, "#999"), DASH.get(v, "")) for s, v in cols]


def bar_style(s, v):
    dash = DASH.get(v, "")
    return 'fill="%s" fill-opacity="%s" %s' % (COLOURS.get(s, "#999"), "0.45" if v == "always" else "1",
                                              'stroke="#333" stroke-dasharray="%s"' % dash if dash else "")


def plot_win_rates(results, chapters, cols):
    p = Plot("Win rate per chapter, by skill and video policy")
    p.y_axis(0, 100, "wins (% of seeds)", fmt="%d%%")
    p.categories([str(c) for c in chapters], "chapter")
    x0, _, _, _ = p.area()
    bw = p.cat_w * 0.8 / len(cols)
    for i, c in enumerate(chapters):
        for j, (s, v) in enumerate(cols):
            rs = [r for r in results if r["kind"] == "chapter" and r["chapter"] == c and (r["skill"], r["videos"]) == (s, v)]
            if not rs:
                continue
            rate = 100.0 * sum(r.get("outcome") == "won" for r in rs) / len(rs)
            x = x0 + i * p.cat_w + p.cat_w * 0.1 + j * bw
            p.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" %s><title>%d %s %s: %.0f%%</title></rect>' % (
                x, p.y(rate), bw - 1, p.y(0) - p.y(rate), bar_style(s, v), c, s, v, rate))
    p.legend(legend_for(cols))
    return p.svg()


def plot_times(results, chapters, cols):
    ts = [r["run"]["seconds"] for r in results if r["kind"] == "chapter" and r.get("run")]
    hi = max(ts + [60])
    p = Plot("Time per run (game seconds; filled: won, open: lost)")
    p.y_axis(0, hi * 1.05, "game seconds", fmt="%.0f")
    p.categories([str(c) for c in chapters], "chapter")
    x0, _, _, _ = p.area()
    bw = p.cat_w * 0.8 / len(cols)
    for i, c in enumerate(chapters):
        for j, (s, v) in enumerate(cols):
            rs = [r for r in results if r["kind"] == "chapter" and r["chapter"] == c and (r["skill"], r["videos"]) == (s, v)
                  and r.get("run")]
            cx = x0 + i * p.cat_w + p.cat_w * 0.1 + (j + 0.5) * bw
            for k, r in enumerate(rs):
                won = r["run"]["won"]
                jitter = ((k * 37) % 11 - 5) * bw / 14
                p.add('<circle cx="%.1f" cy="%.1f" r="3" fill="%s" stroke="%s"><title>seed %d: %.0f s, %s</title></circle>' % (
                    cx + jitter, p.y(r["run"]["seconds"]), COLOURS.get(s) if won else "none", COLOURS.get(s, "#999"),
                    r["seed"], r["run"]["seconds"], "won" if won else "lost"))
    p.legend(legend_for(cols))
    return p.svg()


def plot_deaths(results, chapter, skills, videos):
    rs = [r for r in results if r["kind"] == "chapter" and r["chapter"] == chapter]
    phases = sorted({ph for r in rs for ph in r.get("death_phases", [])},
                    key=lambda ph: (ph == "boss", int(ph.split()[1]) if ph != "boss" else 0))
    cols = configs(skills, videos)
    counts = {(k, ph): sum(r.get("death_phases", []).count(ph) for r in rs if (r["skill"], r["videos"]) == k)
              for k in cols for ph in phases}
    hi = max(list(counts.values()) + [1])
    p = Plot("Deaths by wave, chapter %d (all seeds; each revive offer is a death)" % chapter)
    p.y_axis(0, hi, "deaths", ticks=5, fmt="%.0f")
    p.categories(phases or ["-"], "where the player went down")
    x0, _, _, _ = p.area()
    bw = p.cat_w * 0.8 / len(cols)
    for i, ph in enumerate(phases):
        for j, k in enumerate(cols):
            n = counts[(k, ph)]
            x = x0 + i * p.cat_w + p.cat_w * 0.1 + j * bw
            p.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" %s><title>%s %s: %d</title></rect>' % (
                x, p.y(n), bw - 1, p.y(0) - p.y(n), bar_style(*k), ph, "%s/%s" % k, n))
    p.legend(legend_for(cols))
    return p.svg()


def plot_coins(results, chapters, cols, lv):
    rs = [r for r in results if r["kind"] == "chapter" and r.get("run")]
    ratios = [r["run"]["coins"] / next_price(*lv[r["chapter"]]) for r in rs]
    hi = max(ratios + [1.2])
    p = Plot("Coins per run against the next upgrade's price (1 = buys it; filled: won, open: lost)")
    p.y_axis(0, hi * 1.05, "coins / next upgrade price", fmt="%.1f")
    p.categories([str(c) for c in chapters], "chapter (price: cheaper of next character and fist level)")
    x0, _, _, _ = p.area()
    p.add('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#333" stroke-dasharray="4,2"/>' % (
        x0, p.y(0.5), p.w - p.r, p.y(0.5)))
    p.add('<text x="%d" y="%.1f" class="tick">half</text>' % (p.w - p.r + 4, p.y(0.5) + 4))
    bw = p.cat_w * 0.8 / len(cols)
    for i, c in enumerate(chapters):
        price = next_price(*lv[c])
        for j, k in enumerate(cols):
            cx = x0 + i * p.cat_w + p.cat_w * 0.1 + (j + 0.5) * bw
            for n, r in enumerate([r for r in rs if r["chapter"] == c and (r["skill"], r["videos"]) == k]):
                won = r["run"]["won"]
                jitter = ((n * 37) % 11 - 5) * bw / 14
                p.add('<circle cx="%.1f" cy="%.1f" r="3" fill="%s" stroke="%s"><title>seed %d: %d coins of %d</title></circle>'
                      % (cx + jitter, p.y(r["run"]["coins"] / price), COLOURS.get(k[0]) if won else "none",
                         COLOURS.get(k[0], "#999"), r["seed"], r["run"]["coins"], price))
    p.legend(legend_for(cols))
    return p.svg()


def plot_endless(results, cols):
    rs = [r for r in results if r["kind"] == "endless" and r.get("endless")]
    waves = [r["endless"]["wave"] for r in rs]
    hi = max(waves + [5])
    p = Plot("Endless: the wave reached (each dot a seed; bar: median)")
    p.y_axis(0, hi + 1, "wave", fmt="%.0f")
    p.categories(["%s/%s" % k for k in cols], "skill / videos")
    x0, _, _, _ = p.area()
    for j, k in enumerate(cols):
        ws = [r["endless"]["wave"] for r in rs if (r["skill"], r["videos"]) == k]
        cx = x0 + (j + 0.5) * p.cat_w
        if ws:
            m = statistics.median(ws)
            p.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#333" stroke-width="2"/>' % (
                cx - p.cat_w * 0.3, p.y(m), cx + p.cat_w * 0.3, p.y(m)))
        for n, w in enumerate(ws):
            jitter = ((n * 37) % 11 - 5) * p.cat_w / 30
            p.add('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (cx + jitter, p.y(w), COLOURS.get(k[0], "#999")))
    return p.svg()


CSS = """body{font-family:sans-serif;margin:24px;color:#222;max-width:980px}
table{border-collapse:collapse;margin:12px 0}td,th{border:1px solid #bbb;padding:4px 8px;font-size:13px}
th{background:#eee}.title{font-size:14px;font-weight:bold}.tick{font-size:11px;fill:#333}
.label{font-size:12px;fill:#333}.grid{stroke:#ddd}.frame{fill:none;stroke:#999}code{background:#f4f4f4;padding:2px 4px}"""


def md_to_html_table(md):
    rows = [r.strip().strip("|").split("|") for r in md.splitlines() if not r.startswith("|---")]
    out = ["<table>"]
    for i, r in enumerate(rows):
        tag = "th" if i == 0 else "td"
        out.append("<tr>" + "".join("<%s>%s</%s>" % (tag, esc(c.strip()), tag) for c in r) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def page(results, chapters, skills, videos, lv, command, md):
    cols = configs(skills, videos)
    builds_txt = ", ".join("%d: character %d / fist %d (next upgrade %d coins)" % (c, lv[c][0], lv[c][1], next_price(*lv[c]))
                           for c in chapters)
    parts = ["<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Duck Brawl balance report</title>",
             "<style>%s</style></head><body>" % CSS,
             "<h1>Duck Brawl balance report</h1>",
             "<p>Made with <code>%s</code>. Each run is the autoplayer on a fresh data folder under "
             "<code>--fixed-dt 0.025</code>, so a seed replays the same way.</p>" % esc(command),
             "<p>Builds: %s.</p>" % esc(builds_txt),
             md_to_html_table(md),
             plot_win_rates(results, chapters, cols),
             plot_times(results, chapters, cols)]
    for c in chapters[:1]:
        parts.append(plot_deaths(results, c, skills, videos))
    parts += [plot_coins(results, chapters, cols, lv), plot_endless(results, cols), "</body></html>"]
    return "\n".join(parts)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seeds", default="1-20")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--chapters", default="101-104")
    ap.add_argument("--skills", default="novice,casual,good")
    ap.add_argument("--videos", default="never,always")
    ap.add_argument("--seconds", type=int, default=1200)
    ap.add_argument("--html", default=os.path.join(run_seeds.ROOT, "docs", "balance.html"))
    ap.add_argument("--json", help="also write the raw results here")
    ap.add_argument("--bin", default=os.path.join(run_seeds.ROOT, "build", "app", "duckbrawl"))
    a = ap.parse_args(argv)
    seeds = run_seeds.parse_seeds(a.seeds)
    chapters = run_seeds.parse_seeds(a.chapters)
    skills = [s for s in a.skills.split(",") if s]
    videos = [v for v in a.videos.split(",") if v]
    results, lv = run_all(a, chapters, skills, videos, seeds)
    md = table(results, chapters, skills, videos)
    print(md)
    # The command as it made the page (where the raw results went is no part of it).
    shown = []
    skip = False
    for arg in argv:
        if skip:
            skip = False
        elif arg == "--json":
            skip = True
        elif not arg.startswith("--json="):
            shown.append(arg)
    command = " ".join(["python3 tools/balance/balance_report.py"] + shown)
    os.makedirs(os.path.dirname(os.path.abspath(a.html)), exist_ok=True)
    with open(a.html, "w", encoding="utf-8") as f:
        f.write(page(results, chapters, skills, videos, lv, command, md))
    if a.json:
        with open(a.json, "w", encoding="utf-8") as f:
            json.dump(results, f, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
