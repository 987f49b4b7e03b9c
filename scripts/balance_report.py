#!/usr/bin/env python3
"""The balance report of scripts/balance.

  balance_report.py collect LINES RECORDS   tagged autopilot lines -> one record a line
  balance_report.py report RECORDS DIR      report.html and its plots
  balance_report.py compare A B DIR         compare.html: two runs side by side

A record is the autopilot's "level" event with the run's mode, seed and the
level's place in the run; a run's summary is kept as a record with
"event":"summary" (its error, when it stopped early, shows in the report).
"""

import html
import json
import math
import os
import statistics
import sys

MODES = ("career", "challenge")
# What a level's money is made of: income first, then what it costs.
INCOME = (("fares", "fares"), ("bonuses", "boarding bonuses"))
COSTS = (("fines_paid", "fines"), ("fuel_paid", "fuel"), ("damage_paid", "damage"))


def collect(lines_path, records_path):
    runs = {}
    for line in open(lines_path, encoding="utf-8"):
        mode, seed, text = line.rstrip("\n").split(" ", 2)
        runs.setdefault((mode, int(seed)), []).append(json.loads(text))
    with open(records_path, "w", encoding="utf-8") as out:
        for (mode, seed) in sorted(runs):
            played = 0
            for event in runs[(mode, seed)]:
                record = {"seed": seed, "run": mode}
                if event["event"] == "level":
                    played += 1
                    record["played"] = played
                # Where in the process's life it came: not a property of the game.
                for moment in ("frame", "game_time"):
                    event.pop(moment, None)
                record.update(event)
                out.write(json.dumps(record, separators=(",", ":")) + "\n")


def load(records_path):
    levels, summaries = [], []
    for line in open(records_path, encoding="utf-8"):
        record = json.loads(line)
        (levels if record["event"] == "level" else summaries).append(record)
    return levels, summaries


def mean_sd(values):
    if not values:
        return float("nan"), float("nan")
    return statistics.fmean(values), statistics.pstdev(values) if len(values) > 1 else 0.0


def by_level(levels, mode):
    table = {}
    for record in levels:
        if record["mode"] == mode and "level" in record:
            table.setdefault(record["level"], []).append(record)
    return dict(sorted(table.items()))


# What each level shows: a figure's name, how it is read off a level's records.
METRICS = (
    ("win rate", lambda rs: [1.0 if r["won"] else 0.0 for r in rs]),
    ("stars gained", lambda rs: [r["stars_gained"] for r in rs]),
    ("level time (s)", lambda rs: [r["level_time"] for r in rs]),
    ("dents", lambda rs: [r["dents"] for r in rs]),
    ("fares ($)", lambda rs: [r["fares"] for r in rs]),
    ("fines ($)", lambda rs: [r["fines_paid"] for r in rs]),
    ("fuel ($)", lambda rs: [r["fuel_paid"] for r in rs]),
    ("damage ($)", lambda rs: [r["damage_paid"] for r in rs]),
    ("cash after ($)", lambda rs: [r["cash"] for r in rs]),
)


def plots(levels, out_dir, prefix=""):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    made = []

    def save(fig, name):
        path = os.path.join(out_dir, prefix + name)
        fig.tight_layout()
        fig.savefig(path, dpi=90)
        plt.close(fig)
        made.append(os.path.basename(path))

    # Win rate, stars and time per level, each with its spread.
    fig, axes = plt.subplots(1, 3, figsize=(15, 4))
    for mode, colour in zip(MODES, ("tab:blue", "tab:orange")):
        table = by_level(levels, mode)
        if not table:
            continue
        xs = list(table)
        wins = [mean_sd([1.0 if r["won"] else 0.0 for r in rs]) for rs in table.values()]
        # The binomial standard error: the spread of a share.
        err = [math.sqrt(max(m * (1 - m), 0.0) / len(rs)) for (m, _), rs in zip(wins, table.values())]
        axes[0].errorbar(xs, [100 * m for m, _ in wins], yerr=[100 * e for e in err], marker="o",
                         capsize=3, label=mode, color=colour)
        times = [[r["level_time"] for r in rs] for rs in table.values()]
        axes[2].boxplot(times, positions=[x + (0.2 if mode == "challenge" else -0.2) for x in xs], widths=0.35,
                        patch_artist=True, boxprops={"facecolor": colour, "alpha": 0.5}, showfliers=True,
                        manage_ticks=False)
        axes[2].plot([], [], color=colour, label=mode)
        if mode == "career":
            stars = [[r["stars_gained"] for r in rs if r["won"]] for rs in table.values()]
            axes[1].boxplot(stars, positions=xs, widths=0.5, patch_artist=True,
                            boxprops={"facecolor": colour, "alpha": 0.5}, manage_ticks=False)
    axes[0].set(title="levels won (± standard error)", xlabel="level", ylabel="% won")
    axes[0].set_ylim(min(axes[0].get_ylim()[0], 90), 101)
    axes[1].set(title="career stars gained per won level", xlabel="level", ylabel="stars")
    axes[2].set(title="game time per level", xlabel="level", ylabel="seconds")
    for ax in (axes[0], axes[2]):
        ax.legend()
    save(fig, "levels.png")

    # The cash curve over the career: after each level played, median and spread.
    fig, ax = plt.subplots(figsize=(7, 4))
    for mode, colour in zip(MODES, ("tab:blue", "tab:orange")):
        curve = {}
        for r in levels:
            if r["mode"] == mode:
                curve.setdefault(r["played"], []).append(r["cash"])
        if not curve:
            continue
        xs = sorted(curve)
        qs = [statistics.quantiles(curve[x], n=10) if len(curve[x]) > 1 else [curve[x][0]] * 9 for x in xs]
        ax.fill_between(xs, [q[0] for q in qs], [q[-1] for q in qs], color=colour, alpha=0.2)
        ax.plot(xs, [statistics.median(curve[x]) for x in xs], marker="o", color=colour,
                label=f"{mode}: median, 10-90 %")
    ax.set(title="cash after each level played", xlabel="levels played", ylabel="$")
    ax.legend()
    save(fig, "cash.png")

    # Where the money goes: per level, the mean income and costs.
    fig, axes = plt.subplots(1, 2, figsize=(14, 4))
    for ax, mode in zip(axes, MODES):
        table = by_level(levels, mode)
        xs = list(table)
        bottom = [0.0] * len(xs)
        for key, name in INCOME:
            ys = [statistics.fmean(r[key] for r in rs) for rs in table.values()]
            ax.bar(xs, ys, bottom=bottom, label=name)
            bottom = [b + y for b, y in zip(bottom, ys)]
        bottom = [0.0] * len(xs)
        for key, name in COSTS:
            ys = [-statistics.fmean(r[key] for r in rs) for rs in table.values()]
            ax.bar(xs, ys, bottom=bottom, label=name)
            bottom = [b + y for b, y in zip(bottom, ys)]
        ax.axhline(0, color="black", linewidth=0.8)
        ax.set(title=f"{mode}: money per level (mean)", xlabel="level", ylabel="$ (costs below 0)")
        ax.legend(fontsize="small")
    save(fig, "money.png")
    return made


def metric_table(levels, mode):
    rows = []
    for level, rs in by_level(levels, mode).items():
        rows.append((level, len(rs), [mean_sd(values(rs)) for _, values in METRICS]))
    return rows


def page(title, body):
    style = ("body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
             "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
             ".marked{background:#ffd27f;font-weight:bold}img{max-width:100%}")
    return (f"<!doctype html><html><head><meta charset='utf-8'><title>{html.escape(title)}</title>"
            f"<style>{style}</style></head><body><h1>{html.escape(title)}</h1>{body}</body></html>\n")


def report(records_path, out_dir):
    levels, summaries = load(records_path)
    body = []
    for mode in MODES:
        mine = [r for r in levels if r["mode"] == mode]
        runs = [s for s in summaries if s["run"] == mode]
        won = sum(r["won"] for r in mine)
        lost = sum(r["result"] == "failed" for r in mine)
        errors = [s for s in runs if "error" in s]
        slowest = max(mine, key=lambda r: r["level_time"], default=None)
        line = (f"<p><b>{mode}</b>: {len(runs)} runs, {len(mine)} levels, {won} won, {lost} failed "
                f"({100 * won / max(won + lost, 1):.1f} % won), {len(errors)} runs stopped early")
        if mine:
            line += (f"; dents per level {statistics.fmean(r['dents'] for r in mine):.2f}, "
                     f"frames per level {statistics.fmean(r['frames'] for r in mine):.0f}, "
                     f"game time per level {statistics.fmean(r['level_time'] for r in mine):.0f} s")
        reasons = {}
        for r in mine:
            if r["result"] == "failed":
                reasons[r.get("why", "unknown")] = reasons.get(r.get("why", "unknown"), 0) + 1
        if reasons:
            line += "; failed: " + ", ".join(f"{n} {why}" for why, n in sorted(reasons.items()))
        if slowest:
            line += (f"; slowest: level {slowest.get('level')} of seed {slowest['seed']}, "
                     f"{slowest['level_time']:.0f} s in {slowest['frames']} frames")
        body.append(line + "</p>")
        # The same figures on the terminal.
        print(html.unescape(line.replace("<p>", "").replace("<b>", "").replace("</b>", "")))
        for s in errors[:10]:
            body.append(f"<p>seed {s['seed']}: {html.escape(s['error'])}</p>")
    for image in plots(levels, out_dir):
        body.append(f"<p><img src='{image}'></p>")
    for mode in MODES:
        body.append(f"<h2>{mode}: mean ± spread (standard deviation) per level</h2><table><tr><th>level</th><th>n</th>")
        body.extend(f"<th>{html.escape(name)}</th>" for name, _ in METRICS)
        body.append("</tr>")
        for level, n, cells in metric_table(levels, mode):
            body.append(f"<tr><td>{level}</td><td>{n}</td>")
            body.extend(f"<td>{m:.2f} ± {sd:.2f}</td>" for m, sd in cells)
            body.append("</tr>")
        body.append("</table>")
    with open(os.path.join(out_dir, "report.html"), "w", encoding="utf-8") as f:
        f.write(page(f"Balance over {len(summaries) // len(MODES)} seeds", "".join(body)))


def beyond_spread(a_values, b_values):
    """Whether two samples' means differ by more than twice the standard
    error of their difference; never for an empty sample."""
    if not a_values or not b_values:
        return False
    (ma, sa), (mb, sb) = mean_sd(a_values), mean_sd(b_values)
    spread = 2 * math.sqrt(sa * sa / len(a_values) + sb * sb / len(b_values))
    return abs(ma - mb) > max(spread, 1e-9)


def compare(a_path, b_path, out_dir):
    a_levels, _ = load(a_path)
    b_levels, _ = load(b_path)
    body = [f"<p>A: {html.escape(a_path)}<br>B: {html.escape(b_path)}</p>",
            "<p>Marked: the means differ by more than their spread, twice the standard error of the "
            "difference (a share's spread is its binomial one).</p>"]
    for mode in MODES:
        a_table, b_table = by_level(a_levels, mode), by_level(b_levels, mode)
        body.append(f"<h2>{mode}</h2><table><tr><th>level</th>")
        body.extend(f"<th>{html.escape(name)}<br>A | B</th>" for name, _ in METRICS)
        body.append("</tr>")
        for level in sorted(set(a_table) | set(b_table)):
            body.append(f"<tr><td>{level}</td>")
            for _, values in METRICS:
                a_values, b_values = values(a_table.get(level, [])), values(b_table.get(level, []))
                ma, mb = mean_sd(a_values)[0], mean_sd(b_values)[0]
                cls = " class='marked'" if beyond_spread(a_values, b_values) else ""
                body.append(f"<td{cls}>{ma:.2f} | {mb:.2f}</td>")
            body.append("</tr>")
        body.append("</table>")
    for label, levels in (("A", a_levels), ("B", b_levels)):
        body.append(f"<h2>{label}</h2>")
        for image in plots(levels, out_dir, prefix=label + "-"):
            body.append(f"<p><img src='{image}'></p>")
    with open(os.path.join(out_dir, "compare.html"), "w", encoding="utf-8") as f:
        f.write(page("Balance: two runs compared", "".join(body)))


def main(argv):
    if len(argv) == 4 and argv[1] == "collect":
        collect(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "report":
        report(argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "compare":
        compare(argv[2], argv[3], argv[4])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
