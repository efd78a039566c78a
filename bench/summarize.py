#!/usr/bin/env python3
"""Turns the job records of a benchmark run into results.csv, summary.md and plots.

    summarize.py DIR      reads DIR/raw/*.json, writes DIR/results.csv,
                          DIR/summary.md, DIR/time-FAMILY.png, DIR/memory-FAMILY.png
                          and DIR/solved.png (plots need gnuplot)
"""
import csv
import glob
import json
import os
import platform
import shutil
import subprocess
import sys
from collections import defaultdict

FIELDS = ["family", "size", "instance", "planner", "options", "result", "plan_length",
          "wall_s", "peak_mib", "verified", "states", "cstates", "explored", "cross_check", "note"]


def load(out):
    rows = []
    for path in glob.glob(os.path.join(out, "raw", "*.json")):
        with open(path) as f:
            rows.append(json.load(f))
    rows.sort(key=lambda r: (r["family"], r["size"], r["instance"], r["planner"], r["options"]))
    return rows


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


def write_summary(out, rows):
    solved = defaultdict(int)
    total = defaultdict(int)
    seconds = defaultdict(float)
    configs = sorted({config(r) for r in rows})
    families = sorted({r["family"] for r in rows})
    bugs = [r for r in rows if r["verified"].startswith("BUG")]
    for r in rows:
        key = (r["family"], config(r))
        total[key] += 1
        if r["result"] == "plan":
            solved[key] += 1
            seconds[key] += float(r["wall_s"])

    lines = [f"Commit {commit()}; {machine()}.", "",
             "Solved instances (plan found within the limits) / instances, and the total wall time "
             "of the solved ones in seconds.", "",
             "| domain | " + " | ".join(configs) + " |",
             "|---|" + "---|" * len(configs)]
    for fam in families:
        cells = []
        for c in configs:
            if total[(fam, c)] == 0:
                cells.append("")
            else:
                cells.append(f"{solved[(fam, c)]}/{total[(fam, c)]} ({seconds[(fam, c)]:.2f} s)")
        lines.append(f"| {fam} | " + " | ".join(cells) + " |")
    all_cells = []
    for c in configs:
        s = sum(solved[(f, c)] for f in families)
        t = sum(total[(f, c)] for f in families)
        sec = sum(seconds[(f, c)] for f in families)
        all_cells.append(f"{s}/{t} ({sec:.2f} s)")
    lines.append("| **all** | " + " | ".join(all_cells) + " |")
    lines.append("")
    outcomes = defaultdict(int)
    for r in rows:
        outcomes[r["result"]] += 1
    lines.append("Outcomes: " + ", ".join(f"{k or 'none'} {v}" for k, v in sorted(outcomes.items())) + ".")
    unverified = sum(1 for r in rows if r["verified"] == "not printed")
    lines.append(f"Plans re-executed with -e and reaching the goal: "
                 f"{sum(1 for r in rows if r['verified'] == 'goal')}; "
                 f"plans not printed by the planner (dnfplan prints plans of length up to 9): {unverified}; "
                 f"plans that do not reach the goal (bugs): {len(bugs)}.")
    for r in bugs:
        lines.append(f"- BUG: {r['instance']} {config(r)}")
    checked = [r for r in rows if r.get("cross_check")]
    if checked:
        kinds = defaultdict(int)
        for r in checked:
            kinds[r["cross_check"]] += 1
        lines.append("approxplan plans executed by dnfplan on the pddl2al translation: "
                     + ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) + ".")
        for r in checked:
            if r["cross_check"] not in ("goal", "static laws"):
                lines.append(f"- cross-check {r['cross_check']}: {r['family']}/{r['instance']} {config(r)}")
    with open(os.path.join(out, "summary.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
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


def main():
    out = sys.argv[1]
    rows = load(out)
    for r in rows:
        for k in FIELDS:
            r.setdefault(k, "")
    write_csv(out, rows)
    for line in write_summary(out, rows):
        print(line)
    plots(out, rows)


if __name__ == "__main__":
    main()
