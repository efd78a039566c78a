#!/usr/bin/env python3
"""Turns the job records of a benchmark run into results.csv, summary.md and plots.

    summarize.py DIR      reads DIR/raw/*.json (or, without them, DIR/results.csv),
                          writes DIR/results.csv, DIR/summary.md and the plots
                          (with gnuplot):
      coverage-standard.png, coverage-families.png
                          instances solved against time, one line per planner
      scatter-time-A-vs-B.png, scatter-length-A-vs-B.png
                          per instance, planner A against planner B (PAIRS)
      time-FAMILY.png, memory-FAMILY.png
                          time and peak memory against size per family
      solved.png          solved instances per domain and planner

summary.md holds the coverage tables: per domain and planner, the instances
solved within the limits, the best entry of each row in bold.
"""
import csv
import glob
import json
import math
import os
import platform
import re
import shutil
import subprocess
import sys
from collections import defaultdict

# The planners compared instance by instance: (A, B, set of instances).
PAIRS = [("approxplan -pc -c", "pddl2al+dnfplan", "standard"),
         ("approxplan -ph -c", "pddl2al+dnfplan", "standard"),
         ("approxplan -pc -c", "approxplan -ph -c", "standard"),
         ("approxplan -pc -c", "dnfplan", "families"),
         ("confplan --jobs 2", "pddl2al+dnfplan", "standard"),
         ("confplan --jobs 2", "approxplan -ph -c", "standard"),
         ("confplan --jobs 2", "approxplan -pc -c", "standard"),
         ("pddl2al-full+dnfplan", "pddl2al+dnfplan", "standard"),
         ("confplan --jobs 2", "cff", "standard"),
         ("confplan --jobs 2", "t0", "standard")]

# The peer planners of bench/run --peers, and the configuration measured against them.
PEERS = ("cff", "t0")
OURS = "confplan --jobs 2"

FIELDS = ["family", "size", "instance", "planner", "options", "result", "plan_length",
          "wall_s", "peak_mib", "verified", "states", "cstates", "explored", "cross_check", "note"]


def load(out):
    """The records of DIR/raw/*.json, else the rows of DIR/results.csv; and which."""
    rows = []
    for path in glob.glob(os.path.join(out, "raw", "*.json")):
        with open(path) as f:
            rows.append(json.load(f))
    source = "raw"
    if not rows and os.path.exists(os.path.join(out, "results.csv")):
        source = "csv"
        with open(os.path.join(out, "results.csv"), newline="") as f:
            for r in csv.DictReader(f):
                r["size"] = int(r["size"] or 0)
                for k in ("wall_s", "peak_mib"):
                    r[k] = float(r[k]) if r[k] else ""
                r["plan_length"] = int(r["plan_length"]) if r["plan_length"] else ""
                rows.append(r)
    rows.sort(key=lambda r: (r["family"], r["size"], r["instance"], r["planner"], r["options"]))
    return rows, source


def generated(family):
    return family.startswith("gen-")


SETS = (("standard", "Standard benchmarks", lambda r: not generated(r["family"])),
        ("families", "Generated families", lambda r: generated(r["family"])))


def solved(r):
    return r["result"] == "plan"


def config(r):
    return r["planner"] + (" " + r["options"] if r["options"] else "")


def commit():
    try:
        return subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                              cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    except OSError:
        return "unknown"


def machine():
    cpu = ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{platform.system()} {platform.machine()}, {os.cpu_count()} cores, {cpu}"


def write_csv(out, rows):
    with open(os.path.join(out, "results.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS, extrasaction="ignore")
        w.writeheader()
        w.writerows(rows)


def coverage_table(rows):
    """Markdown lines: per domain and planner, solved / instances and the total time of
    the solved ones; the most solved of each row in bold."""
    solved_n = defaultdict(int)
    total = defaultdict(int)
    seconds = defaultdict(float)
    configs = sorted({config(r) for r in rows})
    families = sorted({r["family"] for r in rows})
    for r in rows:
        key = (r["family"], config(r))
        total[key] += 1
        if solved(r):
            solved_n[key] += 1
            seconds[key] += float(r["wall_s"])
    for c in configs:
        for fam in families:
            solved_n[("**all**", c)] += solved_n[(fam, c)]
            total[("**all**", c)] += total[(fam, c)]
            seconds[("**all**", c)] += seconds[(fam, c)]
    lines = ["| domain | " + " | ".join(configs) + " |", "|---|" + "---|" * len(configs)]
    for fam in families + ["**all**"]:
        best = max(solved_n[(fam, c)] for c in configs)
        cells = []
        for c in configs:
            if total[(fam, c)] == 0:
                cells.append("")
                continue
            count = f"{solved_n[(fam, c)]}/{total[(fam, c)]}"
            if best > 0 and solved_n[(fam, c)] == best:
                count = f"**{count}**"
            cells.append(f"{count} ({seconds[(fam, c)]:.2f} s)")
        lines.append(f"| {fam} | " + " | ".join(cells) + " |")
    return lines


def write_summary(out, rows, header):
    bugs = [r for r in rows if r["verified"].startswith("BUG")]
    lines = [header, "",
             "Solved instances (plan found within the limits) / instances, and the total wall time "
             "of the solved ones in seconds; the most solved of each row in bold.", ""]
    for _, title, member in SETS:
        part = [r for r in rows if member(r)]
        if part:
            lines += [f"{title}:", ""] + coverage_table(part) + [""]
    outcomes = defaultdict(int)
    for r in rows:
        outcomes[r["result"]] += 1
    lines.append("Outcomes: " + ", ".join(f"{k or 'none'} {v}" for k, v in sorted(outcomes.items())) + ".")
    unverified = sum(1 for r in rows if r["verified"] == "not printed")
    lines.append(f"Plans executed again from their plan files and reaching the goal: "
                 f"{sum(1 for r in rows if r['verified'] == 'goal')}; "
                 + (f"plans not checked (a run before plan files): {unverified}; " if unverified else "")
                 + f"plans that do not reach the goal (bugs): {len(bugs)}.")
    for r in bugs:
        lines.append(f"- BUG: {r['instance']} {config(r)}")
    unfinished = [r for r in rows if r["result"] == "plan" and
                  (r["verified"] == "time-out" or r["verified"].startswith("check failed"))]
    if unfinished:
        lines.append(f"Plan checks that did not finish within the limits (no verdict): {len(unfinished)}.")
        for r in unfinished:
            lines.append(f"- {r['verified']}: {r['instance']} {config(r)}")
    ended = [r for r in rows if r.get("slurm_state")]
    if ended:
        lines.append(f"Jobs that Slurm ended before they gave a result of their own: {len(ended)}.")
        for r in ended:
            lines.append(f"- {r['result']}: {r['family']}/{r['instance']} {config(r)}: {r['note']}")
    for what, checked in (
            ("approxplan plans executed by dnfplan on the pddl2al translation",
             [r for r in rows if r.get("cross_check") and r["planner"] == "approxplan"]),
            ("pddl2al+dnfplan plans executed by dnfplan on the pddl2al --full-grounding translation",
             [r for r in rows if r.get("cross_check") and r["planner"] != "approxplan"])):
        if not checked:
            continue
        kinds = defaultdict(int)
        for r in checked:
            kinds[r["cross_check"]] += 1
        lines.append(what + ": " + ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) + ".")
        for r in checked:
            if r["cross_check"] not in ("goal", "static laws", "no translation"):
                lines.append(f"- cross-check {r['cross_check']}: {r['family']}/{r['instance']} {config(r)}")
    lines += peer_lengths(rows)
    try:
        with open(os.path.join(out, "peers", "notes.txt")) as f:
            lines += ["", "Peers: " + "; ".join(line.strip() for line in f if line.strip())]
    except OSError:
        pass
    with open(os.path.join(out, "summary.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return lines


def peer_lengths(rows):
    """Markdown lines: on the standard instances solved by confplan and by a peer, the
    ratio of confplan's plan length to the shortest peer plan (validated plans only)."""
    if not any(r["planner"] in PEERS for r in rows):
        return []
    best = {}
    ours = {}
    for r in rows:
        if generated(r["family"]) or not solved(r) or r["verified"] != "goal" or r["plan_length"] == "":
            continue
        key = (r["family"], r["instance"])
        if r["planner"] in PEERS:
            best[key] = min(best.get(key, math.inf), int(r["plan_length"]))
        elif config(r) == OURS:
            ours[key] = int(r["plan_length"])
    both = sorted(k for k in ours if k in best and best[k] > 0)
    lines = ["", f"Plan length of {OURS} against the shortest validated peer plan "
             f"({', '.join(PEERS)}), on the {len(both)} standard instances solved by both:"]
    if both:
        ratios = sorted(ours[k] / best[k] for k in both)
        mid = len(ratios) // 2
        median = ratios[mid] if len(ratios) % 2 else (ratios[mid - 1] + ratios[mid]) / 2
        above = [k for k in both if ours[k] / best[k] > 1.5]
        lines.append(f"median ratio {median:.2f}, mean {sum(ratios) / len(ratios):.2f}, "
                     f"shorter {sum(1 for k in both if ours[k] < best[k])}, "
                     f"equal {sum(1 for k in both if ours[k] == best[k])}, "
                     f"longer {sum(1 for k in both if ours[k] > best[k])}; above 1.5: {len(above)}.")
        lines += [f"- {fam}/{inst}: {ours[(fam, inst)]} against {best[(fam, inst)]}" for fam, inst in above]
    return lines


def gnuplot(script):
    proc = subprocess.run(["gnuplot"], input=script, text=True, capture_output=True)
    if proc.returncode != 0:
        sys.stderr.write(proc.stderr)


def plots(out, rows):
    if not shutil.which("gnuplot"):
        return
    by_family = defaultdict(lambda: defaultdict(list))
    for r in rows:
        if r["size"] and r["result"] == "plan":
            by_family[r["family"]][config(r)].append((r["size"], r["wall_s"], r["peak_mib"]))
    for fam, series in by_family.items():
        for metric, col, label in (("time", 1, "wall time (s)"), ("memory", 2, "peak memory (MiB)")):
            data = ""
            plot = []
            for c, pts in sorted(series.items()):
                data += "".join(f"{p[0]} {p[col]}\n" for p in sorted(pts)) + "e\n"
                plot.append(f"'-' using 1:2 with linespoints title '{c}'")
            gnuplot(f"""set terminal pngcairo size 800,500 noenhanced
set output '{os.path.join(out, f'{metric}-{fam}.png')}'
set title '{fam}: {label} against size'
set xlabel 'size n'
set ylabel '{label}'
set logscale xy
set key left top
set grid
plot {', '.join(plot)}
{data}""")
    counts = defaultdict(lambda: defaultdict(int))
    for r in rows:
        if r["result"] == "plan":
            counts[r["family"]][config(r)] += 1
    configs = sorted({config(r) for r in rows})
    families = sorted({r["family"] for r in rows})
    if not families:
        return
    table = "\n".join(f"{fam} " + " ".join(str(counts[fam][c]) for c in configs) for fam in families)
    cols = ", ".join(f"'-' using {i + 2}:xtic(1) title '{c}'" for i, c in enumerate(configs))
    gnuplot(f"""set terminal pngcairo size {max(800, 40 * len(families) * max(1, len(configs)) // 2)},500 noenhanced
set output '{os.path.join(out, 'solved.png')}'
set title 'solved instances per domain and planner'
set style data histograms
set style histogram cluster gap 1
set style fill solid border -1
set xtics rotate by -45
set key outside right
set yrange [0:*]
plot {cols}
""" + "".join(table + "\ne\n" for _ in configs))


# Line colours that stay apart on white, one per planner.
LINE_COLORS = "\n".join(f"set linetype {i} lc rgb '{c}'" for i, c in enumerate(
    ("#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f"), 1))


def slug(text):
    return re.sub(r"[^A-Za-z0-9]+", "-", text).strip("-")


def coverage_plots(out, rows):
    """Per set of instances, the instances each planner solved within a time."""
    for name, title, member in SETS:
        times = defaultdict(list)
        part = [r for r in rows if member(r)]
        for r in part:
            times[config(r)]
            if solved(r):
                times[config(r)].append(max(float(r["wall_s"]), 0.001))
        every = [t for ts in times.values() for t in ts]
        if not every:
            continue
        lo = 10 ** math.floor(math.log10(min(every)))
        hi = 10 ** math.ceil(math.log10(max(every)))
        instances = len({(r["family"], r["instance"]) for r in part})
        data = ""
        plot = []
        for c, ts in sorted(times.items()):
            ts.sort()
            points = [(lo, 0)] + [(t, i) for i, t in enumerate(ts, 1)] + [(hi, len(ts))]
            data += "".join(f"{t} {n}\n" for t, n in points) + "e\n"
            plot.append(f"'-' using 1:2 with steps lw 2 title '{c} ({len(ts)})'")
        gnuplot(f"""set terminal pngcairo size 800,500 noenhanced
{LINE_COLORS}
set output '{os.path.join(out, f'coverage-{name}.png')}'
set title '{title} ({instances} instances): solved within a time'
set xlabel 'wall time per instance (s)'
set ylabel 'instances solved'
set logscale x
set xrange [{lo}:{hi}]
set yrange [0:*]
set key below
set grid
plot {', '.join(plot)}
{data}""")


def scatter_plots(out, rows):
    """Per pair of PAIRS, one point per instance: wall time and plan length of A against B."""
    for a, b, which in PAIRS:
        member = dict((n, m) for n, _, m in SETS)[which]
        by = {a: {}, b: {}}
        for r in rows:
            if member(r) and config(r) in by:
                by[config(r)][(r["family"], r["instance"])] = r
        both = sorted(by[a].keys() & by[b].keys())
        if not both:
            continue
        name = f"{slug(a)}-vs-{slug(b)}"
        times = [float(by[c][k]["wall_s"]) for k in both for c in (a, b) if solved(by[c][k])]
        if times:
            # An instance that one planner did not solve stands on the edge line.
            lo = 10 ** math.floor(math.log10(max(min(times), 0.001)))
            edge = 10 ** math.ceil(math.log10(max(times) * 1.2))
            pts = []
            for k in both:
                ra, rb = by[a][k], by[b][k]
                if solved(ra) or solved(rb):
                    pts.append((max(float(ra["wall_s"]), lo) if solved(ra) else edge,
                                max(float(rb["wall_s"]), lo) if solved(rb) else edge))
            only_a = sum(1 for x, y in pts if y == edge and x != edge)
            only_b = sum(1 for x, y in pts if x == edge and y != edge)
            gnuplot(f"""set terminal pngcairo size 600,600 noenhanced
set output '{os.path.join(out, f'scatter-time-{name}.png')}'
set title "wall time per instance (s): {len(pts) - only_a - only_b} solved by both;\\nsolved by one only (on the dashed lines): x {only_a}, y {only_b}"
set xlabel '{a}'
set ylabel '{b}'
set logscale xy
set xrange [{lo}:{edge * 2}]
set yrange [{lo}:{edge * 2}]
set size square
set grid
set key off
set arrow from {lo},{edge} to {edge * 2},{edge} nohead dt 2
set arrow from {edge},{lo} to {edge},{edge * 2} nohead dt 2
plot x with lines lc rgb 'gray', '-' using 1:2 with points pt 7 ps 0.8 lc rgb '#1f77b4'
""" + "".join(f"{x} {y}\n" for x, y in pts) + "e\n")
        lengths = [(by[a][k]["plan_length"], by[b][k]["plan_length"]) for k in both
                   if solved(by[a][k]) and solved(by[b][k])]
        lengths = [(int(x), int(y)) for x, y in lengths if x != "" and y != "" and int(x) > 0 and int(y) > 0]
        if lengths:
            hi = 10 ** math.ceil(math.log10(max(max(p) for p in lengths) * 1.2))
            shorter_a = sum(1 for x, y in lengths if x < y)
            shorter_b = sum(1 for x, y in lengths if y < x)
            gnuplot(f"""set terminal pngcairo size 600,600 noenhanced
set output '{os.path.join(out, f'scatter-length-{name}.png')}'
set title "plan length per instance solved by both ({len(lengths)}):\\nshorter with x: {shorter_a}, with y: {shorter_b}"
set xlabel '{a}'
set ylabel '{b}'
set logscale xy
set xrange [1:{hi}]
set yrange [1:{hi}]
set size square
set grid
set key off
plot x with lines lc rgb 'gray', '-' using 1:2 with points pt 7 ps 0.8 lc rgb '#d62728'
""" + "".join(f"{x} {y}\n" for x, y in lengths) + "e\n")


def main():
    out = sys.argv[1]
    rows, source = load(out)
    for r in rows:
        for k in FIELDS:
            r.setdefault(k, "")
    header = f"Commit {commit()}; {machine()}."
    if source == "csv":
        # Summarized again from results.csv: the run's own commit and machine.
        try:
            with open(os.path.join(out, "summary.md")) as f:
                first = f.readline().strip()
            if first.startswith("Commit "):
                header = first
        except OSError:
            pass
    else:
        write_csv(out, rows)
    for line in write_summary(out, rows, header):
        print(line)
    plots(out, rows)
    if shutil.which("gnuplot"):
        coverage_plots(out, rows)
        scatter_plots(out, rows)


if __name__ == "__main__":
    main()
