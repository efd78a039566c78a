#!/usr/bin/env python3
"""Runs one benchmark job and writes its result as one JSON record.

    run_one.py --program PATH --instance FILE --family F --size N --opts "..."
               --out RESULT.json [--time-limit S] [--mem-limit BYTES] [--series ID]

The planner runs in a fresh temporary working directory under the time and
memory limits; wall time and peak resident memory are measured for that one
process. A plan that was found is executed again with "-e" by the same program
and options, and it must end in a belief state marked " (GOAL)".

A job whose series (same family, planner and options) already timed out or ran
out of memory at a smaller size is skipped, so that sizes grow until the limit
is hit, whether the jobs run one at a time or side by side.
"""
import argparse
import glob
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time


def limit(mem_bytes):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (mem_bytes, mem_bytes))
        os.setsid()
    return apply


def run(cmd, cwd, time_limit, mem_limit):
    """Runs cmd; returns (status, stdout, stderr, wall seconds, peak KiB, timed_out)."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, preexec_fn=limit(mem_limit))
    timed_out = False
    try:
        out, err = proc.communicate(timeout=time_limit)
    except subprocess.TimeoutExpired:
        timed_out = True
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
    wall = time.monotonic() - start
    # The first child of this process is the planner run, so the children's peak is its peak.
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return proc.returncode, out, err, wall, peak, timed_out


def parse_plan(program, out):
    """(action names or None when not printed, plan length or None when no plan)."""
    text = out.decode("utf-8", "replace")
    if program == "dnfplan":
        if "Found a plan of length 0:" in text:
            return [], 0
        m = re.search(r"Found a plan \n(.*)\nLength: (\d+)", text)
        if not m:
            return None, None
        length = int(m.group(2))
        names = re.findall(r'"([^"]*)" ', m.group(1))
        return (names if len(names) == length else None), length
    m = re.search(r"Found a plan of length (\d+):\n((?:\d+: .*\n)*)", text)
    if not m:
        return None, None
    names = [line.split(": ", 1)[1] for line in m.group(2).splitlines()]
    return names, int(m.group(1))


def stats(out):
    counts = {}
    text = out.decode("utf-8", "replace")
    for key, pattern in (("states", r"Total states allocated: (\d+)"),
                         ("cstates", r"Total cstate\(s\): (\d+)"),
                         ("explored", r"Total cstate\(s\) explored (-?\d+)")):
        m = re.search(pattern, text)
        if m:
            counts[key] = int(m.group(1))
    return counts


def reaches_goal(out, plan):
    """Whether an execution printed all steps and its last belief state is a goal."""
    last = out.decode("utf-8", "replace").split("STEP ")[-1].splitlines()
    return len(last) > 2 and last[0] == str(len(plan)) and last[1].startswith("CState:") \
        and last[2].endswith(" (GOAL)")


def earlier_failure(out_path, series, size):
    for path in glob.glob(os.path.join(os.path.dirname(out_path), "*.json")):
        try:
            with open(path) as f:
                r = json.load(f)
        except (OSError, ValueError):
            continue
        if r.get("series") == series and r.get("size", 0) < size and \
                r.get("result") in ("time-out", "memory-out"):
            return r
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--instance", required=True)
    ap.add_argument("--family", required=True)
    ap.add_argument("--size", type=int, default=0)
    ap.add_argument("--name", default="")
    ap.add_argument("--opts", default="")
    ap.add_argument("--out", required=True)
    ap.add_argument("--series", default="")
    ap.add_argument("--time-limit", type=float, default=60)
    ap.add_argument("--mem-limit", type=int, default=8 << 30)
    ap.add_argument("--keep-output", default="", help="file that receives the planner's stdout")
    a = ap.parse_args()

    planner = os.path.basename(a.program)
    opts = a.opts.split()
    record = {"family": a.family, "size": a.size, "instance": a.name or os.path.basename(a.instance),
              "planner": planner, "options": a.opts, "series": a.series,
              "result": "", "plan_length": "", "wall_s": "", "peak_mib": "", "verified": "",
              "states": "", "cstates": "", "explored": "", "note": ""}

    prior = earlier_failure(a.out, a.series, a.size) if a.series else None
    if prior:
        record["result"] = "skipped"
        record["note"] = f"{prior['result']} at size {prior['size']}"
    else:
        work = tempfile.mkdtemp(prefix="bench-")
        try:
            instance = os.path.abspath(a.instance)
            status, out, err, wall, peak, timed_out = run(
                [a.program, instance] + opts, work, a.time_limit, a.mem_limit)
            if a.keep_output:
                with open(a.keep_output, "wb") as f:
                    f.write(out)
            record["wall_s"] = round(wall, 3)
            record["peak_mib"] = round(peak / 1024, 1)
            plan, length = parse_plan(planner, out)
            if timed_out:
                record["result"] = "time-out"
            elif b"bad_alloc" in err or (status < 0 and peak * 1024 > a.mem_limit * 0.9):
                record["result"] = "memory-out"
            elif status != 0:
                record["result"] = "error"
                record["note"] = f"status {status}: " + err.decode("utf-8", "replace").strip()[:200]
            elif length is not None:
                record["result"] = "plan"
                record["plan_length"] = length
            elif b"No plan was found." in out or planner == "approxplan":
                record["result"] = "no plan"
            else:
                record["result"] = "error"
                record["note"] = "no result in the output"
            if planner == "dnfplan":
                record.update(stats(out))

            if record["result"] == "plan":
                if plan is None:
                    record["verified"] = "not printed"
                else:
                    cmd = [a.program, instance] + opts + ["-e"] + plan
                    _, out, _, _, _, _ = run(cmd, work, a.time_limit * 2, a.mem_limit)
                    record["verified"] = "goal" if reaches_goal(out, plan) \
                        else "BUG: plan does not reach the goal"
        finally:
            shutil.rmtree(work, ignore_errors=True)

    tmp = a.out + ".tmp"
    with open(tmp, "w") as f:
        json.dump(record, f)
    os.replace(tmp, a.out)


if __name__ == "__main__":
    main()
