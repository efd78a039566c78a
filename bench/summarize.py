#!/usr/bin/env python3
"""Turns the job records of a benchmark run into results.csv, summary.md and plots.

    summarize.py DIR [--also DIR2 [--also DIR3 ...]]
                          reads DIR/raw/*.json (or, without them, DIR/results.csv),
                          and with --also the records of more run folders the
                          same way, writes DIR/results.csv (when DIR has raw
                          records), DIR/summary.md and the plots (with gnuplot):
      coverage-standard.png, coverage-families.png
                          instances solved against time, one line per planner
      scatter-time-A-vs-B.png, scatter-length-A-vs-B.png
                          per instance, planner A against planner B (PAIRS)
      time-FAMILY.png, memory-FAMILY.png
                          time and peak memory against size per family
      solved.png          solved instances per domain and planner

summary.md holds the coverage tables: per domain and planner, the instances
solved within the limits, the best entry of each row in bold; then, for the
configurations that ran, the sample method's rounds, samples and times per
domain, the cost of confplan's plan reduction (confplan against
confplan-noreduce), and the plan lengths of confplan's configurations against
the shortest peer plan (on the standard set and on the families), and with
the peers on the families the largest size of each family that confplan and
each peer solved.

With --also, the records of all the folders are summarized together (runs made
apart on the same instances and limits, such as one of the peers and a later
one of confplan): a job (instance, planner, options) in more than one folder is
taken from the first that has it, DIR first. results.csv then names each
record's folder (column run), and the summary names the folders, their commits
(DIR/run.json, written by bench/run, or the first line of their summary.md)
and their limits (from their jobs.txt), and says when the limits differ.
"""
import argparse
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
         ("confplan --jobs 2", "t0", "standard"),
         ("confplan --jobs 2", "cff", "families"),
         ("confplan --jobs 2", "t0", "families"),
         ("confplan --jobs 2", "confplan --jobs 2 --no-reduce", "standard"),
         ("pddl2al-merged+dnfplan --search samples", "pddl2al-merged+dnfplan", "standard")]

# The peer planners of bench/run --peers, and the configurations measured against them
# (confplan, and those of bench/run --programs confplan-anytime,confplan-noreduce).
PEERS = ("cff", "t0")
OURS = "confplan --jobs 2"
ANYTIME = "confplan --jobs 2 --anytime"
NOREDUCE = "confplan --jobs 2 --no-reduce"
AGAINST_PEERS = (OURS, ANYTIME, NOREDUCE)

FIELDS = ["family", "size", "instance", "planner", "options", "result", "plan_length",
          "wall_s", "peak_mib", "verified", "states", "cstates", "explored", "cross_check",
          "sat_verified", "sample_size", "rounds", "sample_search_s", "sample_sat_s", "method",
          "original_length", "note", "run"]


def load(out):
    """The records of DIR/raw/*.json, else the rows of DIR/results.csv; and which ("raw",
    "csv", or "" for none)."""
    rows = []
    for path in glob.glob(os.path.join(out, "raw", "*.json")):
        with open(path) as f:
            rows.append(json.load(f))
    source = "raw" if rows else ""
    if not rows and os.path.exists(os.path.join(out, "results.csv")):
        source = "csv"
        with open(os.path.join(out, "results.csv"), newline="") as f:
            for r in csv.DictReader(f):
                r["size"] = int(r["size"] or 0)
                for k in ("wall_s", "peak_mib", "sample_search_s", "sample_sat_s"):
                    r[k] = float(r[k]) if r.get(k) else ""
                for k in ("plan_length", "sample_size", "rounds"):
                    r[k] = int(r[k]) if r.get(k) else ""
                rows.append(r)
    rows.sort(key=lambda r: (r["family"], r["size"], r["instance"], r["planner"], r["options"]))
    return rows, source


def job_key(r):
    return r["family"], r["instance"], r["planner"], r["options"]


def merge(folders):
    """The records of several run folders, a job taken from the first folder that has
    it; and per folder (path, source, records taken, records left out as duplicates)."""
    rows, seen, report = [], set(), []
    for folder in folders:
        part, source = load(folder)
        taken = 0
        for r in part:
            if job_key(r) in seen:
                continue
            seen.add(job_key(r))
            r["run"] = os.path.basename(os.path.normpath(folder))
            rows.append(r)
            taken += 1
        report.append((folder, source, taken, len(part) - taken))
    rows.sort(key=lambda r: (r["family"], r["size"], r["instance"], r["planner"], r["options"]))
    return rows, report


def run_commits(folder):
    """The commits a run folder was made at: DIR/run.json's, else the first line of its
    summary.md ("Commit X; ..."); [] when neither tells."""
    try:
        with open(os.path.join(folder, "run.json")) as f:
            return list(json.load(f).get("commits", []))
    except (OSError, ValueError):
        pass
    try:
        with open(os.path.join(folder, "summary.md")) as f:
            m = re.match(r"Commit (\S+?);", f.readline())
            return [m.group(1)] if m else []
    except OSError:
        return []


def run_limits(folder):
    """(time limit in s, memory limit in GiB) of the first line of DIR/jobs.txt, or None."""
    try:
        with open(os.path.join(folder, "jobs.txt")) as f:
            line = f.readline()
    except OSError:
        return None
    t = re.search(r"--time-limit (\S+)", line)
    m = re.search(r"--mem-limit (\d+)", line)
    if not t or not m:
        return None
    return float(t.group(1)), int(m.group(1)) / (1 << 30)


def merged_lines(report):
    """Markdown lines naming the merged run folders, their commits and limits."""
    parts, limits = [], set()
    for folder, source, taken, dropped in report:
        commits = run_commits(folder)
        lim = run_limits(folder)
        if lim:
            limits.add(lim)
        what = [("commit " if len(commits) == 1 else "commits ") + ", ".join(commits) if commits
                else "commit not recorded"]
        if lim:
            what.append(f"{lim[0]:g} s, {lim[1]:g} GiB")
        what.append(f"{taken} records" + (f" from {source}" if source == "csv" else "")
                    if source else "no records")
        if dropped:
            what.append(f"{dropped} left out, already in an earlier folder")
        parts.append(f"`{folder}` ({'; '.join(what)})")
    lines = [f"Merged from {len(report)} run folders: " + ", ".join(parts) + "."]
    if len(limits) > 1:
        lines.append("The folders' limits differ: their times and outcomes do not compare as they are.")
    return lines


def generated(family):
    return family.startswith("gen-")


SETS = (("standard", "Standard benchmarks", lambda r: not generated(r["family"])),
        ("families", "Generated families", lambda r: generated(r["family"])))


def solved(r):
    return r["result"] == "plan"


def config(r):
    return r["planner"] + (" " + r["options"] if r["options"] else "")


def sat_stands(r):
    """A plan whose belief-state execution ran out of time or memory and which the SAT
    check verified."""
    return r["verified"] in ("time-out", "memory-out") and r.get("sat_verified") == "goal"


def plan_verified(r):
    """A plan executed again to the goal, or verified by the SAT check where the
    belief-state execution ran out of time."""
    return r["verified"] == "goal" or sat_stands(r)


def median(values):
    values = sorted(values)
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2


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


def write_summary(out, rows, header, merged=(), notes=()):
    bugs = [r for r in rows if r["verified"].startswith("BUG") or r.get("sat_verified", "").startswith("BUG")]
    lines = [header] + list(merged) + ["",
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
    by_config = defaultdict(list)
    for r in rows:
        by_config[config(r)].append(r)
    for c, part in sorted(by_config.items()):
        if all(r["result"] == "error" for r in part):
            first = (part[0]["note"].splitlines() or [""])[0][:120]
            lines.append(f"{c}: every run ended in an error ({len(part)}), the first: {first}")
    stood = [r for r in rows if r["result"] == "plan" and sat_stands(r)]
    lines.append(f"Plans executed again from their plan files and reaching the goal: "
                 f"{sum(1 for r in rows if r['verified'] == 'goal')}; "
                 + (f"verified by the SAT check where the belief-state execution ran out of time or memory: "
                    f"{len(stood)}; " if stood else "")
                 + (f"plans not checked (a run before plan files): {unverified}; " if unverified else "")
                 + f"plans that do not reach the goal (bugs): {len(bugs)}.")
    for r in bugs:
        which = r["verified"] if r["verified"].startswith("BUG") else "SAT check: " + r["sat_verified"]
        lines.append(f"- BUG: {r['instance']} {config(r)} ({which})")
    for r in stood:
        lines.append(f"- the SAT check's verdict stands: {r['family']}/{r['instance']} {config(r)}")
    sat = [r for r in rows if r["result"] == "plan" and r.get("sat_verified")]
    if sat:
        kinds = defaultdict(int)
        for r in sat:
            kinds[r["sat_verified"]] += 1
        lines.append("Plans also checked by dnfplan's SAT check (--by-sat): "
                     + ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) + ".")
    unfinished = [r for r in rows if r["result"] == "plan" and not sat_stands(r) and
                  (r["verified"] in ("time-out", "memory-out") or r["verified"].startswith("check failed"))]
    if unfinished:
        lines.append(f"Plan checks that did not finish within the limits (no verdict): {len(unfinished)}.")
        for r in unfinished:
            lines.append(f"- {r['verified']}: {r['instance']} {config(r)}")
    lines += winner_lines(rows)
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
    lines += sample_table(rows)
    lines += reduction_tables(rows)
    lines += peer_lengths(rows)
    lines += peer_lengths(rows, families=True)
    lines += largest_sizes(rows)
    if notes:
        lines += ["", "Peers: " + "; ".join(notes)]
    with open(os.path.join(out, "summary.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return lines


def peer_lengths(rows, families=False):
    """Markdown lines: on the standard instances (or the families' instances) solved by a
    confplan configuration and by a peer, the ratio of its plan length to the shortest peer
    plan (verified plans only), one row per configuration that ran (confplan,
    confplan-anytime, confplan-noreduce)."""
    rows = [r for r in rows if generated(r["family"]) == families]
    if not any(r["planner"] in PEERS for r in rows):
        return []
    best = {}
    ours = defaultdict(dict)
    for r in rows:
        if not solved(r) or not plan_verified(r) or r["plan_length"] == "":
            continue
        key = (r["family"], r["instance"])
        if r["planner"] in PEERS:
            best[key] = min(best.get(key, math.inf), int(r["plan_length"]))
        elif config(r) in AGAINST_PEERS:
            ours[config(r)][key] = int(r["plan_length"])
    ran = [c for c in AGAINST_PEERS if any(config(r) == c for r in rows)]
    if not ran:
        return []
    lines = ["", f"Plan length against the shortest validated peer plan ({', '.join(PEERS)}), "
             f"on the {'families' if families else 'standard'} instances solved by both:", "",
             "| configuration | instances | median ratio | mean | shorter | equal | longer | above 1.5 |",
             "|---|---|---|---|---|---|---|---|"]
    above = []
    for c in ran:
        both = sorted(k for k in ours[c] if k in best and best[k] > 0)
        if not both:
            lines.append(f"| {c} | 0 | | | | | | |")
            continue
        mine = ours[c]
        ratios = [mine[k] / best[k] for k in both]
        high = [k for k in both if mine[k] / best[k] > 1.5]
        lines.append(f"| {c} | {len(both)} | {median(ratios):.2f} | {sum(ratios) / len(ratios):.2f} | "
                     f"{sum(1 for k in both if mine[k] < best[k])} | {sum(1 for k in both if mine[k] == best[k])} | "
                     f"{sum(1 for k in both if mine[k] > best[k])} | {len(high)} |")
        above += [f"- {c}: {fam}/{inst}: {mine[(fam, inst)]} against {best[(fam, inst)]}" for fam, inst in high]
    if above:
        lines += ["", "Above 1.5:"] + above
    return lines


def largest_sizes(rows):
    """Markdown lines: per family, the largest size that confplan --jobs 2 and each peer
    solved with a validated plan, and the ratio of confplan's to the larger of the peers'."""
    rows = [r for r in rows if generated(r["family"])]
    peers = [p for p in PEERS if any(r["planner"] == p for r in rows)]
    if not peers or not any(config(r) == OURS for r in rows):
        return []
    largest = defaultdict(int)
    tried = defaultdict(int)
    for r in rows:
        key = (r["family"], config(r))
        if r["result"] != "skipped":
            tried[key] = max(tried[key], r["size"])
        if solved(r) and plan_verified(r):
            largest[key] = max(largest[key], r["size"])
    lines = ["", "Largest size solved with a validated plan, per family (0: none; in parentheses the "
             "largest size it ran, not skipped), and confplan's against the larger of the peers':", "",
             f"| family | {OURS} | " + " | ".join(peers) + " | ratio |",
             "|---|---|" + "---|" * len(peers) + "---|"]
    for fam in sorted({r["family"] for r in rows}):
        ours = largest[(fam, OURS)]
        theirs = max(largest[(fam, p)] for p in peers)
        ratio = f"{ours / theirs:.2f}" if theirs else ("—" if not ours else "only ours")
        cells = [f"{largest[(fam, c)]} ({tried[(fam, c)]})" for c in [OURS] + peers]
        lines.append(f"| {fam[len('gen-'):]} | " + " | ".join(cells) + f" | {ratio} |")
    return lines


def winner_lines(rows):
    """Per confplan configuration, how many reported plans each method found."""
    lines = []
    by_config = defaultdict(lambda: defaultdict(int))
    for r in rows:
        if r["planner"] == "confplan" and r["result"] == "plan" and r.get("method"):
            by_config[config(r)][r["method"]] += 1
    for c, counts in sorted(by_config.items()):
        lines.append(f"{c}, the method of the plan reported: "
                     + ", ".join(f"{m} {n}" for m, n in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])))
                     + ".")
    return lines


def sample_table(rows):
    """Markdown lines: per standard domain, for dnfplan --search samples, its outcomes,
    its rounds, the largest sample, and the time in the search against the SAT check."""
    runs = [r for r in rows if not generated(r["family"]) and "--search samples" in r["options"]]
    if not runs:
        return []
    lines = []
    for c in sorted({config(r) for r in runs}):
        mine = [r for r in runs if config(r) == c]
        lines += ["", f"{c}, per domain: plans, unsolvable (proved on a sample), other outcomes; rounds "
                  "(total and most in one instance), the largest sample |S| (initial states), and the "
                  "total seconds in the search of the samples' problems and in the SAT check:", "",
                  "| domain | plan | unsolvable | other | rounds | most rounds | largest S | search (s) | "
                  "SAT check (s) |",
                  "|---|---|---|---|---|---|---|---|---|"]
        cut = 0
        for fam in sorted({r["family"] for r in mine}) + [None]:
            part = [r for r in mine if fam is None or r["family"] == fam]
            counted = [r for r in part if r.get("rounds") not in ("", None)]
            cut += sum(1 for r in counted if r["result"] not in ("plan", "unsolvable", "no plan")) if fam else 0
            other = defaultdict(int)
            for r in part:
                if r["result"] not in ("plan", "unsolvable"):
                    other[r["result"]] += 1
            rounds = [int(r["rounds"]) for r in counted]
            sizes = [int(r["sample_size"]) for r in counted if r.get("sample_size") not in ("", None)]
            search = sum(float(r["sample_search_s"] or 0) for r in counted)
            sat = sum(float(r["sample_sat_s"] or 0) for r in counted)
            lines.append(f"| {fam or '**all**'} | {sum(1 for r in part if r['result'] == 'plan')} | "
                         f"{sum(1 for r in part if r['result'] == 'unsolvable')} | "
                         + (", ".join(f"{k} {v}" for k, v in sorted(other.items())) or "0") + " | "
                         + (f"{sum(rounds)} | {max(rounds)} | " if rounds else " | | ")
                         + (f"{max(sizes)} | " if sizes else " | ")
                         + (f"{search:.3f} | {sat:.3f} |" if counted else " | |"))
        if cut:
            lines.append("")
            lines.append(f"Of these, {cut} run(s) cut short by a limit count the rounds they completed, "
                         "from the round lines they printed (the round under way is not counted).")
    return lines


def reduction_tables(rows):
    """Markdown lines, when confplan and confplan-noreduce both ran: their coverage, the
    wall-time overhead of the reduction of the found plan, and its effect on plan length."""
    by = {OURS: {}, NOREDUCE: {}}
    for r in rows:
        if config(r) in by:
            by[config(r)][(r["family"], r["instance"])] = r
    if not by[OURS] or not by[NOREDUCE]:
        return []
    common = sorted(by[OURS].keys() & by[NOREDUCE].keys())
    lines = ["", f"Reduction of the found plan: {OURS} (reducing) against {NOREDUCE}, "
             f"on the {len(common)} instances both ran:", "",
             "| configuration | solved | plans verified | total wall time of the solved (s) |", "|---|---|---|---|"]
    for c in (OURS, NOREDUCE):
        done = [by[c][k] for k in common if solved(by[c][k])]
        lines.append(f"| {c} | {len(done)}/{len(common)} | {sum(1 for r in done if plan_verified(r))} | "
                     f"{sum(float(r['wall_s']) for r in done):.2f} |")
    quick = [k for k in common if solved(by[NOREDUCE][k]) and float(by[NOREDUCE][k]["wall_s"]) < 1]
    timed = [float(by[OURS][k]["wall_s"]) / max(float(by[NOREDUCE][k]["wall_s"]), 0.001)
             for k in quick if solved(by[OURS][k])]
    both = [k for k in common if solved(by[OURS][k]) and solved(by[NOREDUCE][k])
            and by[OURS][k]["plan_length"] != "" and by[NOREDUCE][k]["plan_length"] != ""
            and int(by[NOREDUCE][k]["plan_length"]) > 0]
    lengths = [int(by[OURS][k]["plan_length"]) / int(by[NOREDUCE][k]["plan_length"]) for k in both]
    lines += ["", "| ratio, with reduction / without | instances | median | mean | max |", "|---|---|---|---|---|"]
    for what, values in (("wall time, on the instances solved without it in under 1 s", timed),
                         ("plan length, on the instances both solved", lengths)):
        if values:
            lines.append(f"| {what} | {len(values)} | {median(values):.2f} | {sum(values) / len(values):.2f} | "
                         f"{max(values):.2f} |")
        else:
            lines.append(f"| {what} | 0 | | | |")
    missed = len(quick) - len(timed)
    if missed:
        lines += ["", f"{missed} of the {len(quick)} instances solved without reduction in under 1 s "
                  f"were not solved by {OURS}."]
    if lengths:
        lines += ["", f"Plan length: shorter with reduction on {sum(1 for x in lengths if x < 1)}, "
                  f"equal on {sum(1 for x in lengths if x == 1)}, longer on {sum(1 for x in lengths if x > 1)}; "
                  f"{sum(int(by[OURS][k]['plan_length']) for k in both)} steps in total against "
                  f"{sum(int(by[NOREDUCE][k]['plan_length']) for k in both)}."]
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
        # A pair compared on both sets names the families' plots apart.
        name = f"{slug(a)}-vs-{slug(b)}" + ("-families" if which == "families" and (a, b, "standard") in PAIRS
                                           else "")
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


def peer_notes(folders):
    notes = []
    for folder in folders:
        try:
            with open(os.path.join(folder, "peers", "notes.txt")) as f:
                notes += [line.strip() for line in f if line.strip() and line.strip() not in notes]
        except OSError:
            pass
    return notes


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out", metavar="DIR", help="the run folder, where the summary goes")
    ap.add_argument("--also", metavar="DIR2", action="append", default=[],
                    help="also the records of this run folder (may be given more than once)")
    args = ap.parse_args()
    out = args.out
    folders = [out] + [d for d in args.also if os.path.abspath(d) != os.path.abspath(out)]
    rows, report = merge(folders)
    source = report[0][1]
    for r in rows:
        for k in FIELDS:
            r.setdefault(k, "")
    if len(folders) == 1:
        for r in rows:
            r["run"] = ""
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
    elif source == "raw":
        write_csv(out, rows)
    merged = merged_lines(report) if len(folders) > 1 else []
    for line in write_summary(out, rows, header, merged, peer_notes(folders)):
        print(line)
    plots(out, rows)
    if shutil.which("gnuplot"):
        coverage_plots(out, rows)
        scatter_plots(out, rows)


if __name__ == "__main__":
    main()
