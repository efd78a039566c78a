#!/usr/bin/env python3
"""Runs one benchmark job and writes its result as one JSON record.

    run_one.py --program PATH --instance FILE --family F --size N --opts "..."
               --out RESULT.json [--time-limit S] [--mem-limit BYTES] [--series ID]

The planner runs in a fresh temporary working directory under the time and
memory limits, with --plan-file; wall time and peak resident memory are
measured for that one process. A plan that was found is executed again from its
plan file with --execute-plan by the same program and options (so plans of
any length are checked), and it must end in a belief state marked " (GOAL)".

With --translate PDDL2AL the instance is a PDDL file that the given pddl2al
first translates (under the same limits) for the program, normally dnfplan; a
failed translation is recorded as an error of the job. The peak memory is
then the larger of the translation's and the planner's.

confplan runs with the job's limits as its own --time-limit and
--memory-limit (the harness allows it a few seconds more to end its
children); its exit status gives the result, its --json record the peak
memory of its methods, and its plan is checked with confplan --validate.

With --peer cff|t0 the program is another conformant planner (Conformant-FF's
binary, T0's driver), run on --domain and --problem under the same limits; its
plan, read from its own output format, is checked with --validator (confplan
--validate on the joined instance). Its "unsolvable" is recorded as "no plan"
with the claim in the note: neither peer's verdict is a proof.

With --cross-check PDDL2AL,DNFPLAN a plan that approxplan found is also
executed by dnfplan on pddl2al's translation of the instance, its PDDL forms
mapped to identifiers by the translation's declaration comments (field
cross_check): "goal", "static laws" when it stops on a domain with static
laws (which dnfplan keeps but does not apply while progressing), or
"BUG: ..." otherwise.

With --translate-opts "..." pddl2al gets those options first; the planner is
named "pddl2al-full+dnfplan" for --full-grounding, "pddl2al-merged+dnfplan" for
--merge-complements, else "pddl2al+dnfplan".
With --cross-check-full PDDL2AL a plan found on the (default, pruned) translation is
also executed by the program on pddl2al's --full-grounding translation (field
cross_check): "goal", "no translation" when that translation fails or is past
dnfplan's fluent limit, "static laws", or "BUG: ..." as above.

With --sat-check DNFPLAN a plan that dnfplan found is also checked by that
dnfplan's SAT check, --execute-plan PLAN --brief --by-sat, under twice the time
limit like the belief-state execution (field sat_verified: "goal", "time-out",
"BUG: ..." when it says the plan fails, or "check failed (status N)"). When the
belief-state execution runs out of time and the SAT check reaches the goal, the
SAT check's verdict stands, and the note says so.

--run-opts "..." are more options of the planner that are not part of its
configuration's name. With --result-status among them, an exit status of 4 or
5 with "No plan was found" is "no plan", and 4 with "the problem is
unsolvable" (the sample method's proof) is "unsolvable".

A run of dnfplan --search samples also records its statistics block: the size
of the last sample (sample_size), the rounds, and the seconds in the search of
the samples' problems and in the SAT check (sample_search_s, sample_sat_s). A
run cut short by a limit prints no block: these then come from the "Sample
round" lines it printed on standard error, the rounds it completed, and the
note says so.

--config NAME names the job's configuration for bench/run --programs; the
record does not keep it.

A job whose series (same family, planner and options) already timed out or ran
out of memory at a smaller --order (the size for generated families, the rank by
file size within a standard domain) is skipped, so that sizes grow until the
limit is hit, whether the jobs run one at a time or side by side.
"""
import argparse
import glob
import json
import os
import re
import resource
import shutil
import signal
import sys
import subprocess
import tempfile
import threading
import time


# How much of the end of an execution's output is read: more than the last
# belief state of any instance of the suite.
EXECUTION_TAIL = 256 << 20


def limit(mem_bytes):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (mem_bytes, mem_bytes))
        os.setsid()
    return apply


def run(cmd, cwd, time_limit, mem_limit, tail=None):
    """Runs cmd; returns (status, stdout, stderr, wall seconds, peak KiB, timed_out).

    The outputs go to anonymous files and the child is reaped with wait4, so
    the peak is that one run's, however many runs this process makes. With
    tail, only the last tail bytes of stdout are read: an execution prints
    every belief state of a long plan, gigabytes that would fill this
    process's memory, and only its last step is looked at."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.monotonic()
        proc = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                preexec_fn=limit(mem_limit))
        expired = threading.Event()

        def kill():
            expired.set()
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        timer = threading.Timer(time_limit, kill)
        timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        timer.cancel()
        wall = time.monotonic() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        size = out.seek(0, os.SEEK_END)
        out.seek(max(0, size - tail) if tail is not None else 0)
        err.seek(0)
        return proc.returncode, out.read(), err.read(), wall, usage.ru_maxrss, expired.is_set()


def error_text(err, folders, last=False):
    """A program's standard error for a record's note: its first (or last) 200
    characters, with the given folders left out of the paths it names, so that
    results read the same whichever machine or scratch folder produced them."""
    text = err.decode("utf-8", "replace").strip()
    for folder in folders:
        text = text.replace(folder.rstrip(os.sep) + os.sep, "")
    return text[-200:] if last else text[:200]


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


SAMPLE_BLOCK = r"Samples: (\d+) initial state\(s\), (\d+) round\(s\), \d+ expansion\(s\), \d+ SAT solver call\(s\)\n" \
    r"\s*Sample search: ([0-9.]+) \(sec\)\n\s*SAT check: ([0-9.]+) \(sec\)"
SAMPLE_ROUND = r"^Sample round (\d+): (\d+) initial state\(s\), search ([0-9.]+) s(?:, plan of length \d+, " \
    r"SAT check ([0-9.]+) s)?: "


def sample_stats(out, err):
    """dnfplan --search samples: {sample_size, rounds, sample_search_s, sample_sat_s} from
    its statistics block, else from the round lines of standard error (the rounds that
    were completed: a run cut short prints no block); and whether they came from there."""
    m = re.search(SAMPLE_BLOCK, out.decode("utf-8", "replace"))
    if m:
        return {"sample_size": int(m.group(1)), "rounds": int(m.group(2)),
                "sample_search_s": float(m.group(3)), "sample_sat_s": float(m.group(4))}, False
    rounds = re.findall(SAMPLE_ROUND, err.decode("utf-8", "replace"), re.M)
    if not rounds:
        return {}, False
    return {"sample_size": max(int(r[1]) for r in rounds), "rounds": len(rounds),
            "sample_search_s": round(sum(float(r[2]) for r in rounds), 3),
            "sample_sat_s": round(sum(float(r[3] or 0) for r in rounds), 3)}, True


def brief_verdict(out, length):
    """Whether an execution with --brief named all steps and ended with "Goal satisfied."."""
    lines = out.decode("utf-8", "replace").splitlines()
    return sum(1 for line in lines if line.startswith("-> Action: ")) == length and "Goal satisfied." in lines


def reaches_goal(out, length):
    """Whether an execution printed all steps and its last belief state is a goal."""
    last = out.decode("utf-8", "replace").split("STEP ")[-1].splitlines()
    return len(last) > 2 and last[0] == str(length) and last[1].startswith("CState:") \
        and last[2].endswith(" (GOAL)")


def read_plan_file(path):
    """The actions of a plan file, or None when there is none."""
    try:
        with open(path) as f:
            lines = (line.split(";", 1)[0].strip() for line in f)
            return [line for line in lines if line]
    except OSError:
        return None


def declared_forms(al):
    """PDDL form -> identifier, from the "action ID;  % FORM" lines of a translation."""
    forms = {}
    for line in al.splitlines():
        m = re.match(r"action (\S+);  % (.*)$", line)
        if m:
            forms[m.group(2)] = m.group(1)
    return forms


def al_identifier(name):
    """The action-language identifier pddl2al gives a ground name."""
    ident = re.sub(r"[^A-Za-z0-9_]", "_", name)
    if not re.match(r"[A-Za-z]", ident) or ident in (
            "fluent", "action", "if", "causes", "executable", "impossible", "initially", "goal"):
        ident = "x" + ident
    return ident


def has_static_laws(al):
    keywords = ("fluent ", "action ", "executable ", "impossible ", "initially ", "goal ", "%")
    return any(line and not line.startswith(keywords) and " causes " not in line
               for line in al.splitlines())


def cross_check(a, instance, plan, work):
    """dnfplan on pddl2al's translation of instance, with approxplan's plan (PDDL forms)."""
    pddl2al, dnfplan = a.cross_check.split(",")
    status, al, err, _, _, timed_out = run([pddl2al, instance], work, a.time_limit, a.mem_limit)
    if status != 0 or timed_out:
        return "no translation"
    path = os.path.join(work, "cross-check.al")
    with open(path, "wb") as f:
        f.write(al)
    forms = declared_forms(al.decode("utf-8", "replace"))
    if any(step not in forms for step in plan):
        return "BUG: a plan action is not declared in the translation"
    mapped = os.path.join(work, "cross-check.plan")
    with open(mapped, "w") as f:
        f.write("".join(forms[step] + "\n" for step in plan))
    _, out, _, _, _, timed_out = run([dnfplan, path, "--execute-plan", mapped], work,
                                     a.time_limit * 2, a.mem_limit, tail=EXECUTION_TAIL)
    if timed_out:
        return "time-out"
    if reaches_goal(out, len(plan)):
        return "goal"
    if has_static_laws(al.decode("utf-8", "replace")):
        return "static laws"
    return "BUG: dnfplan does not reach the goal"


def translated_label(opts):
    """The prefix of a translated planner's name: "pddl2al+", "pddl2al-full+" with --full-grounding,
    "pddl2al-merged+" with --merge-complements."""
    words = opts.split()
    if "--full-grounding" in words:
        return "pddl2al-full+"
    return "pddl2al-merged+" if "--merge-complements" in words else "pddl2al+"


def cross_check_full(a, instance, plan_file, work):
    """dnfplan on pddl2al's --full-grounding translation of instance, with the plan of the
    default (pruned) translation: both name the actions alike."""
    status, al, _, _, _, timed_out = run([a.cross_check_full, "--full-grounding", instance], work,
                                         a.time_limit, a.mem_limit)
    if status != 0 or timed_out:
        return "no translation"
    path = os.path.join(work, "full.al")
    with open(path, "wb") as f:
        f.write(al)
    steps = read_plan_file(plan_file)
    _, out, _, _, _, timed_out = run([a.program, path, "--execute-plan", plan_file], work,
                                     a.time_limit * 2, a.mem_limit, tail=EXECUTION_TAIL)
    if timed_out:
        return "time-out"
    if reaches_goal(out, len(steps)):
        return "goal"
    if b"ERROR: Too many fluents" in out:
        return "no translation"  # past dnfplan's fluent limit
    if has_static_laws(al.decode("utf-8", "replace")):
        return "static laws"
    return "BUG: dnfplan does not reach the goal"


def sat_check(a, instance, plan_file, length, work, record):
    """dnfplan's SAT check of the plan file (field sat_verified); where the belief-state
    execution ran out of time, its verdict stands, and the note says so."""
    status, out, _, _, _, timed_out = run([a.sat_check, instance, "--execute-plan", plan_file, "--brief", "--by-sat"],
                                          work, a.time_limit * 2, a.mem_limit)
    if brief_verdict(out, length):
        record["sat_verified"] = "goal"
    elif timed_out:
        record["sat_verified"] = "time-out"
    elif status == 0:
        record["sat_verified"] = "BUG: plan does not reach the goal"
    else:
        record["sat_verified"] = f"check failed (status {status})"
    if record["verified"] in ("time-out", "memory-out") and record["sat_verified"] == "goal":
        what = "time" if record["verified"] == "time-out" else "memory"
        record["note"] = (record["note"] + "; " if record["note"] else "") + \
            f"the belief-state execution ran out of {what}; the SAT check's verdict (goal) stands"


def earlier_failure(out_path, series, order):
    for path in glob.glob(os.path.join(os.path.dirname(out_path), "*.json")):
        try:
            with open(path) as f:
                r = json.load(f)
        except (OSError, ValueError):
            continue
        if r.get("series") == series and r.get("order", 0) < order and \
                r.get("result") in ("time-out", "memory-out"):
            return r
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--instance", required=True)
    ap.add_argument("--family", required=True)
    ap.add_argument("--size", type=int, default=0)
    ap.add_argument("--order", type=int, default=None, help="position in the series (default: size)")
    ap.add_argument("--name", default="")
    ap.add_argument("--opts", default="")
    ap.add_argument("--out", required=True)
    ap.add_argument("--series", default="")
    ap.add_argument("--time-limit", type=float, default=60)
    ap.add_argument("--mem-limit", type=int, default=8 << 30)
    ap.add_argument("--keep-output", default="", help="file that receives the planner's stdout")
    ap.add_argument("--cross-check", default="", help="PDDL2AL,DNFPLAN that re-execute approxplan's plan")
    ap.add_argument("--translate", default="", help="pddl2al that turns the PDDL instance into the program's input")
    ap.add_argument("--translate-opts", default="", help="pddl2al's options for --translate, e.g. --full-grounding")
    ap.add_argument("--cross-check-full", default="",
                    help="PDDL2AL whose --full-grounding translation executes a plan of the translation too")
    ap.add_argument("--peer", choices=["cff", "t0"], default="", help="the program is this peer planner")
    ap.add_argument("--domain", default="", help="a peer's domain file")
    ap.add_argument("--problem", default="", help="a peer's problem file")
    ap.add_argument("--validator", default="", help="confplan, whose --validate checks a peer's plan")
    ap.add_argument("--sat-check", default="",
                    help="DNFPLAN that also checks a plan with --execute-plan --brief --by-sat")
    ap.add_argument("--run-opts", default="",
                    help="more options of the planner that do not name the configuration (--result-status)")
    ap.add_argument("--config", default="", help="the configuration's name (for bench/run --programs)")
    a = ap.parse_args()

    planner = a.peer or os.path.basename(a.program)
    opts = a.opts.split()
    result_status = "--result-status" in a.run_opts.split()
    record = {"family": a.family, "size": a.size, "instance": a.name or os.path.basename(a.instance),
              "planner": planner, "options": a.opts, "series": a.series,
              "order": a.size if a.order is None else a.order,
              "result": "", "plan_length": "", "wall_s": "", "peak_mib": "", "verified": "",
              "states": "", "cstates": "", "explored": "", "cross_check": "", "method": "", "original_length": "", "note": ""}
    if a.sat_check:
        record["sat_verified"] = ""
    if a.translate:
        record["planner"] = translated_label(a.translate_opts) + planner

    prior = earlier_failure(a.out, a.series, record["order"]) if a.series else None
    if prior:
        record["result"] = "skipped"
        record["note"] = f"{prior['result']} at {prior['instance']}"
    else:
        work = tempfile.mkdtemp(prefix="bench-")
        try:
            instance = os.path.abspath(a.instance)
            translation_error = None
            if a.translate:
                status, out, err, _, translation_peak, timed_out = run(
                    [a.translate] + a.translate_opts.split() + [instance], work, a.time_limit, a.mem_limit)
                if status != 0 or timed_out:
                    translation_error = "pddl2al: " + ("time-out" if timed_out else
                                                       error_text(err, [os.path.dirname(instance), work]))
                else:
                    instance = os.path.join(work, "translation.al")
                    with open(instance, "wb") as f:
                        f.write(out)
            if translation_error is not None:
                status, out, err, wall, peak, timed_out = 1, b"", translation_error.encode(), 0, 0, False
            elif a.peer:
                run_peer(a, instance, work, record)
                return write_record(a, record)
            elif planner == "confplan":
                run_confplan(a, instance, opts, work, record)
                return write_record(a, record)
            else:
                plan_file = os.path.join(work, "found.plan")
                status, out, err, wall, peak, timed_out = run(
                    [a.program, instance] + opts + ["--plan-file", plan_file]
                    + a.run_opts.split(), work, a.time_limit, a.mem_limit)
            if a.keep_output:
                with open(a.keep_output, "wb") as f:
                    f.write(out)
            if a.translate:
                peak = max(peak, translation_peak)
            record["wall_s"] = round(wall, 3)
            record["peak_mib"] = round(peak / 1024, 1)
            plan, length = parse_plan(planner, out)
            if timed_out:
                record["result"] = "time-out"
            elif b"bad_alloc" in err or b"ERROR: Out of memory." in err or \
                    (status < 0 and peak * 1024 > a.mem_limit * 0.9):
                record["result"] = "memory-out"
            elif result_status and status == 4 and b"No plan was found: the problem is unsolvable" in out:
                record["result"] = "unsolvable"
            elif result_status and status in (4, 5) and b"No plan was found" in out:
                record["result"] = "no plan"
            elif status != 0:
                record["result"] = "error"
                record["note"] = f"status {status}: " + error_text(
                    err, [os.path.dirname(os.path.abspath(a.instance)), work])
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
                if "samples" in opts:
                    counts, from_rounds = sample_stats(out, err)
                    record.update(counts)
                    if from_rounds:
                        record["note"] = (record["note"] + "; " if record["note"] else "") + \
                            f"sample statistics of the {counts['rounds']} completed round(s)"

            if record["result"] == "plan":
                steps = read_plan_file(plan_file)
                if steps is None:
                    record["verified"] = "BUG: no plan file"
                elif len(steps) != length or (plan is not None and len(plan) != len(steps)):
                    record["verified"] = "BUG: the plan file and the printed plan differ in length"
                else:
                    # The plan file without -e: approxplan's options stay before the file.
                    cmd = [a.program, instance] + opts + ["--execute-plan", plan_file]
                    check_status, out, _, _, _, check_timed_out = run(cmd, work, a.time_limit * 2, a.mem_limit,
                                                                      tail=EXECUTION_TAIL)
                    # A long plan over large belief states prints gigabytes: an
                    # execution cut short by the limit, of time or of memory
                    # (the planners' status 3), proves nothing either way.
                    record["verified"] = "goal" if reaches_goal(out, len(steps)) \
                        else "time-out" if check_timed_out \
                        else "memory-out" if check_status == OUT_OF_MEMORY else "BUG: plan does not reach the goal"
                    if a.sat_check:
                        sat_check(a, instance, plan_file, len(steps), work, record)
                    if a.cross_check:
                        record["cross_check"] = cross_check(a, instance, steps, work)
                    if a.cross_check_full:
                        record["cross_check"] = cross_check_full(a, os.path.abspath(a.instance), plan_file, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    write_record(a, record)


def write_record(a, record):
    tmp = a.out + ".tmp"
    with open(tmp, "w") as f:
        json.dump(record, f)
    os.replace(tmp, a.out)


# The planners' exit status when memory runs out.
OUT_OF_MEMORY = 3

# confplan's exit statuses and the harness's results.
CONFPLAN_RESULTS = {0: "plan", 11: "unsolvable", 12: "no plan", 22: "memory-out", 23: "time-out"}


def run_confplan(a, instance, opts, work, record):
    """confplan on the instance under the job's limits, its plan checked by --validate."""
    plan_file = os.path.join(work, "found.plan")
    json_file = os.path.join(work, "run.json")
    mem_mib = a.mem_limit >> 20
    cmd = [a.program, instance] + opts + ["--plan-file", plan_file, "--json", json_file,
                                          "--time-limit", str(a.time_limit), "--memory-limit", str(mem_mib)]
    status, out, err, wall, peak, timed_out = run(cmd, work, a.time_limit + 10, a.mem_limit)
    if a.keep_output:
        with open(a.keep_output, "wb") as f:
            f.write(out + err)
    try:
        with open(json_file) as f:
            run_record = json.load(f)
        methods = run_record.get("methods", [])
        peak = max([peak / 1024] + [m["peak_mib"] for m in methods]) * 1024
        # The method whose plan was reported, and the length it found.
        plan = run_record.get("plan") or {}
        record["method"] = plan.get("method", "")
        record["original_length"] = plan.get("original_length", "")
    except (OSError, ValueError, KeyError):
        pass
    record["wall_s"] = round(wall, 3)
    record["peak_mib"] = round(peak / 1024, 1)
    record["result"] = "time-out" if timed_out else CONFPLAN_RESULTS.get(status, "error")
    if record["result"] == "error":
        record["note"] = f"status {status}: " + error_text(err, [os.path.dirname(instance), work], last=True)
    if record["result"] != "plan":
        return
    steps = read_plan_file(plan_file)
    if steps is None:
        record["verified"] = "BUG: no plan file"
        return
    record["plan_length"] = len(steps)
    status, out, _, _, _, timed_out = run([a.program, "--validate", instance, plan_file], work, a.time_limit * 2,
                                          a.mem_limit)
    # Only a verdict of "not valid" (status 1) marks a bug; a check that ran
    # out of time or memory says nothing about the plan.
    if out.startswith(b"Plan valid:"):
        record["verified"] = "goal"
    elif timed_out:
        record["verified"] = "time-out"
    elif status == 1:
        record["verified"] = "BUG: plan does not validate"
    else:
        record["verified"] = f"check failed (status {status})"


def peer_plan(peer, out):
    """The actions of a peer's plan as PDDL forms "(a b c)", or None without one.

    Conformant-FF prints "found legal plan as follows" and then "step N: A B C"
    lines (continued as "N: A B C"), in upper case; T0 prints "(a b c)" lines."""
    text = out.decode("utf-8", "replace")
    if peer == "cff":
        marker = text.find("found legal plan as follows")
        if marker < 0:
            return None
        steps = []
        for line in text[marker:].splitlines()[1:]:
            m = re.match(r"\s*(?:step\s+)?\d+:\s+(.*\S)", line)
            if m:
                steps.append("(" + m.group(1).lower() + ")")
            elif line.strip() and steps:
                break
        return steps
    steps = [line.strip().lower() for line in text.splitlines() if line.strip().startswith("(")]
    return steps


def run_peer(a, instance, work, record):
    """A peer planner on the instance's domain and problem files; its plan checked by confplan --validate."""
    if a.peer == "cff":
        # It reads its own :init form, and file names relative to -p.
        problem = os.path.join(work, "cff-problem.pddl")
        shutil.copyfile(a.domain, os.path.join(work, "domain.pddl"))
        tocff = os.path.join(os.path.dirname(a.program), "tocff.py")
        conv = subprocess.run([sys.executable, tocff, a.problem, problem], capture_output=True)
        if conv.returncode != 0:
            record["result"] = "error"
            record["note"] = "tocff: " + error_text(conv.stderr, [work])
            return
        cmd = [a.program, "-p", "./", "-o", "domain.pddl", "-f", "cff-problem.pddl"]
    else:
        cmd = [a.program, a.domain, a.problem]
        # Its driver's own address-space limit, the job's; the scratch folder, the job's.
        os.environ["T0_MEM_MB"] = str(a.mem_limit >> 20)
        os.environ["T0_TMPDIR"] = work
    status, out, err, wall, peak, timed_out = run(cmd, work, a.time_limit, a.mem_limit)
    if a.keep_output:
        with open(a.keep_output, "wb") as f:
            f.write(out)
    record["wall_s"] = round(wall, 3)
    record["peak_mib"] = round(peak / 1024, 1)
    steps = peer_plan(a.peer, out)
    folders = [os.path.dirname(a.domain), work]
    if timed_out:
        record["result"] = "time-out"
    elif steps is not None and (a.peer == "cff" or status == 0):
        record["result"] = "plan"
    elif a.peer == "cff" and b"unsolvable" in out:
        record["result"] = "no plan"
        record["note"] = "claims unsolvable"
    elif a.peer == "t0" and status == 1:
        record["result"] = "no plan"
        # Its translator calls helpers of its own; one that is missing ends
        # the strategy list early, which says nothing of the instance.
        missing = re.search(rb"Be sure (\S+) in \$TRANSLATOR_HOME", err)
        if missing:
            record["result"] = "error"
            record["note"] = f"its translator's helper {missing.group(1).decode()} is missing"
    elif b"memory" in (out + err).lower() and status != 0:
        record["result"] = "memory-out"
    else:
        record["result"] = "error"
        record["note"] = f"status {status}: " + error_text(err or out, folders, last=True)
    if record["result"] != "plan":
        return
    record["plan_length"] = len(steps)
    plan_file = os.path.join(work, "peer.plan")
    with open(plan_file, "w") as f:
        f.write("".join(s + "\n" for s in steps) + f"; cost = {len(steps)} (unit cost)\n")
    status, out, _, _, _, timed_out = run([a.validator, "--validate", instance, plan_file], work,
                                          a.time_limit * 2, a.mem_limit)
    record["verified"] = "goal" if out.startswith(b"Plan valid:") else "time-out" if timed_out \
        else "not valid" if status == 1 else f"check failed (status {status})"
    if record["verified"] == "not valid":
        # The peer's fault, not ours: a plan that does not validate solves nothing.
        record["result"] = "invalid plan"


if __name__ == "__main__":
    main()
