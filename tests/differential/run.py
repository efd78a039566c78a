#!/usr/bin/env python3
"""Differential test of confplan against the reference, on generated problems.

    run.py --confplan PATH --seed S --count N [--out DIR] [--jobs J]
           [--methods M ...] [--time-limit T]

For each seed S, S+1, ..., S+N-1: the problem of generate.py, the reference's
answer (tests/reference/refplan.py), then
  - confplan (the portfolio) and each method alone (--method M; --methods
    picks them, "portfolio" for the whole), each with --time-limit T
    (default 10), --quiet and --jobs 1;
  - confplan --validate on the reference's plan (a random plan where the
    reference has none) and on mutations of it: a step dropped, two steps
    swapped, a step replaced by another ground action, an argument replaced by
    an object of another type.

A disagreement is a plan reported (status 0) that the reference rejects, a
proof of unsolvability (11) where the reference has a plan, an internal or
input error (32, 33: faults on a generated problem) or any other status
outside 0, 11, 12, 23 and 34, and a --validate verdict other than the
reference's. Each saves the domain, the problem, the plans and why.txt into
DIR/failures/seed-S/. No answer (12, 23) and a refusal (34, also of
--validate) are counted, not failures. The summary (also DIR/summary.txt) gives the problems, the
disagreements by kind, the statuses per method and how often each construct
occurred. Exit status 1 on any disagreement.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
from collections import Counter, defaultdict
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "reference"))
import generate  # noqa: E402
import refplan  # noqa: E402

METHODS = ["portfolio", "exact", "tags", "samples", "approx-ph", "approx-pc",
           "exact-ff", "approx-ph-ff", "approx-pc-ff"]
ANSWERED, UNSOLVABLE, NO_PLAN, TIME_OUT, UNSUPPORTED = 0, 11, 12, 23, 34
NOT_FAULTS = {ANSWERED, UNSOLVABLE, NO_PLAN, TIME_OUT, UNSUPPORTED}
REFERENCE_LIMIT = 200000
# Words of a failure to start a program, which a rebuild under way causes: run again once.
START_FAILURES = ("No such file", "Text file busy", "Permission denied", "cannot execute",
                  "Exec format error")


def run_confplan(args, timeout):
    """(status, stdout, stderr) of one confplan run, run again once when a program of the
    build could not be started."""
    for attempt in range(2):
        try:
            out = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired as e:
            return "hung", e.stdout or "", e.stderr or ""
        except OSError as e:
            if attempt == 0:
                time.sleep(2)
                continue
            return "no-start", "", str(e)
        if out.returncode in (126, 127) or (out.returncode in (32, 33) and
                                            any(w in out.stderr for w in START_FAILURES)):
            if attempt == 0:
                time.sleep(2)
                continue
        return out.returncode, out.stdout, out.stderr
    raise AssertionError("unreachable")


def mutations(plan, task, rng):
    """(label, plan) pairs: PLAN changed in one place each."""
    out = []
    actions = task.ground_actions
    if plan:
        i = rng.randrange(len(plan))
        out.append(("drop", plan[:i] + plan[i + 1:]))
    if len(plan) >= 2:
        i, j = sorted(rng.sample(range(len(plan)), 2))
        if plan[i] != plan[j]:
            swapped = list(plan)
            swapped[i], swapped[j] = plan[j], plan[i]
            out.append(("swap", swapped))
    if plan and len(actions) > 1:
        i = rng.randrange(len(plan))
        other = rng.choice([a for a in actions if a != plan[i]])
        out.append(("replace", plan[:i] + [other] + plan[i + 1:]))
    # An argument that the parameter's type does not allow: not a step of the problem.
    typed = [(i, k) for i, (name, args) in enumerate(plan) for k in range(len(args))]
    rng.shuffle(typed)
    for i, k in typed:
        name, args = plan[i]
        types = task.actions[name][0][k][1]
        wrong = [o for o in sorted(task.objects) if not task.is_of(o, types)]
        if wrong:
            bad = (name, args[:k] + (rng.choice(wrong),) + args[k + 1:])
            out.append(("ill-typed", plan[:i] + [bad] + plan[i + 1:]))
            break
    return out


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


class Check:
    """One problem: its runs, its disagreements and what they saved."""

    def __init__(self, seed, options, work):
        self.seed = seed
        self.options = options
        self.work = work
        self.statuses = {}          # method -> status (or "hung", "no-start")
        self.validations = Counter()
        self.disagreements = []     # (kind, text)
        self.files = {}             # file name -> text, saved on a disagreement

    def disagree(self, kind, text):
        # The messages name the files as saved, not in the scratch folder.
        self.disagreements.append((kind, text.replace(self.work + os.sep, "")))

    def run(self):
        problem = generate.generate(self.seed)
        self.constructs = problem.constructs
        domain_path = os.path.join(self.work, "domain.pddl")
        problem_path = os.path.join(self.work, "problem.pddl")
        write(domain_path, problem.domain)
        write(problem_path, problem.problem)
        self.files["domain.pddl"] = problem.domain
        self.files["problem.pddl"] = problem.problem
        task = refplan.Task(problem.domain, problem.problem)
        answer, plan = task.solve(REFERENCE_LIMIT)
        self.reference = answer if answer != "plan" else f"plan of length {len(plan)}"
        if answer == "plan":
            self.files["reference.plan"] = refplan.format_plan(plan)
        confplan = self.options.confplan
        limit = self.options.time_limit
        for method in self.options.methods:
            args = [confplan, domain_path, problem_path, "--time-limit", str(limit), "--quiet",
                    "--jobs", "1"]
            if method != "portfolio":
                args += ["--method", method]
            status, out, err = run_confplan(args, limit + 60)
            self.statuses[method] = status
            command = " ".join(["confplan", "domain.pddl", "problem.pddl"] + args[3:])
            if status == ANSWERED:
                try:
                    found = refplan.read_plan(out)
                except refplan.InputError as e:
                    self.disagree("unreadable-plan", f"{command}: status 0, its plan unreadable ({e})")
                    self.files[f"{method}.out"] = out
                    continue
                ok, why = task.validate(found)
                if not ok:
                    self.files[f"{method}.plan"] = out
                    self.disagree("plan-rejected",
                                  f"{command}: status 0, a plan the reference rejects: {why} "
                                  f"(reference: {self.reference}; plan in {method}.plan)")
            elif status == UNSOLVABLE and answer == "plan":
                self.disagree("unsolvable-but-plan",
                              f"{command}: status 11, but the reference has a plan of "
                              f"length {len(plan)} (reference.plan)")
            elif status not in NOT_FAULTS:
                message = err.strip()
                if not message and "--quiet" in args:
                    # No message under --quiet is a fault of its own; the log says more.
                    _, _, log = run_confplan([a for a in args if a != "--quiet"], limit + 60)
                    message = "(no message under --quiet; without it:) " + log.strip()
                self.disagree(f"status-{status}", f"{command}: status {status}: {message[:2000]}")
        self.validate(task, plan, domain_path, problem_path)

    def validate(self, task, plan, domain_path, problem_path):
        rng = random.Random(self.seed)
        if plan is None:
            plan = [rng.choice(task.ground_actions) for _ in range(rng.randint(1, 3))] \
                if task.ground_actions else []
            label = "random"
        else:
            label = "reference"
        for name, steps in [(label, plan)] + mutations(plan, task, rng):
            ok, why = task.validate(steps)
            path = os.path.join(self.work, f"validate-{name}.plan")
            text = refplan.format_plan(steps)
            write(path, text)
            status, out, err = run_confplan(
                [self.options.confplan, "--validate", domain_path, problem_path, path], 60)
            verdict = {0: "valid", 1: "invalid"}.get(status)
            self.validations[(name, verdict or f"status {status}")] += 1
            expected = "valid" if ok else "invalid"
            if verdict != expected and status != UNSUPPORTED:
                self.files[f"validate-{name}.plan"] = text
                kind = (f"validate-status-{status}" if verdict is None
                        else f"validate-says-{verdict}")
                self.disagree(kind, f"confplan --validate domain.pddl problem.pddl validate-{name}.plan: "
                                    f"{verdict or f'status {status}'} ({(out + err).strip()[:1000]}); "
                                    f"the reference: {expected}" + (f" ({why})" if why else ""))

    def save(self, out_dir):
        folder = os.path.join(out_dir, "failures", f"seed-{self.seed}")
        os.makedirs(folder, exist_ok=True)
        for name, text in sorted(self.files.items()):
            write(os.path.join(folder, name), text)
        lines = [f"seed {self.seed}; reference: {self.reference}",
                 "constructs: " + " ".join(self.constructs)]
        lines += [f"{kind}: {text}".replace("\n", "\n    ") for kind, text in self.disagreements]
        write(os.path.join(folder, "why.txt"), "\n".join(lines) + "\n")
        return folder


def check_one(seed, options, lock, progress):
    work = tempfile.mkdtemp(prefix=f"seed-{seed}-", dir=options.scratch)
    try:
        check = Check(seed, options, work)
        try:
            check.run()
        except Exception as e:  # a fault of the test itself, reported with the problem
            check.reference = getattr(check, "reference", "none")
            check.constructs = getattr(check, "constructs", [])
            check.disagree("harness", f"the test failed on this problem: {e!r}\n"
                                      + traceback.format_exc())
        if check.disagreements:
            with lock:
                check.folder = check.save(options.out)
        with lock:
            progress[0] += 1
            done = progress[0]
            if check.disagreements or done % 50 == 0 or done == options.count:
                kinds = ", ".join(sorted({k for k, _ in check.disagreements})) or "ok"
                print(f"[{done}/{options.count}] seed {seed}: {kinds}", flush=True)
        return check
    finally:
        shutil.rmtree(work, ignore_errors=True)


def summarize(checks, options, seconds):
    lines = [f"{len(checks)} problems, seeds {options.seed}..{options.seed + options.count - 1}, "
             f"confplan {options.confplan}, time limit {options.time_limit} s, "
             f"{seconds:.0f} s in all"]
    refs = Counter(c.reference for c in checks)
    lines.append("reference: " + ", ".join(f"{k}: {refs[k]}" for k in sorted(refs)))
    kinds = defaultdict(list)
    for c in checks:
        for kind in sorted({k for k, _ in c.disagreements}):
            kinds[kind].append(c.seed)
    total = sum(1 for c in checks if c.disagreements)
    lines.append(f"disagreements: {total} problems" + ("" if total else " (none)"))
    for kind in sorted(kinds):
        seeds = kinds[kind]
        lines.append(f"  {kind}: {len(seeds)} problems, e.g. "
                     + os.path.join(options.out, "failures", f"seed-{seeds[0]}")
                     + (f" (seeds {', '.join(map(str, seeds[:8]))}{', ...' if len(seeds) > 8 else ''})"))
    lines.append("statuses per method (0 plan, 11 unsolvable, 12 no plan, 23 time-out, 34 refused):")
    for method in options.methods:
        counts = Counter(c.statuses.get(method) for c in checks if method in c.statuses)
        lines.append(f"  {method:13} " + ", ".join(f"{k}: {counts[k]}" for k in sorted(counts, key=str)))
    validations = Counter()
    for c in checks:
        validations.update(c.validations)
    lines.append("--validate verdicts (plan: verdict count):")
    for name in sorted({n for n, _ in validations}):
        lines.append(f"  {name:10} " + ", ".join(f"{v}: {validations[(n, v)]}"
                                                 for n, v in sorted(validations) if n == name))
    occurs, failing = Counter(), Counter()
    for c in checks:
        occurs.update(c.constructs)
        if c.disagreements:
            failing.update(c.constructs)
    lines.append("constructs (problems holding each; of them with a disagreement):")
    for name in sorted(occurs):
        lines.append(f"  {name:24} {occurs[name]:6} {failing[name]:6}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description="confplan against the reference on generated problems.")
    ap.add_argument("--confplan", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--out", default="differential-results")
    ap.add_argument("--jobs", type=int, default=2, help="problems checked side by side")
    ap.add_argument("--methods", nargs="+", default=METHODS,
                    help="portfolio and/or method names (comma-separated or several words)")
    ap.add_argument("--time-limit", type=float, default=10)
    options = ap.parse_args()
    options.methods = [m for word in options.methods for m in word.split(",") if m]
    for m in options.methods:
        if m not in METHODS:
            ap.error(f"unknown method {m}; one of {', '.join(METHODS)}")
    if options.time_limit == int(options.time_limit):
        options.time_limit = int(options.time_limit)
    options.confplan = os.path.abspath(options.confplan)
    shutil.rmtree(os.path.join(options.out, "failures"), ignore_errors=True)
    os.makedirs(options.out, exist_ok=True)
    options.scratch = tempfile.mkdtemp(prefix="differential-")
    lock, progress = threading.Lock(), [0]
    start = time.time()
    try:
        with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            checks = list(pool.map(lambda s: check_one(s, options, lock, progress),
                                   range(options.seed, options.seed + options.count)))
    finally:
        shutil.rmtree(options.scratch, ignore_errors=True)
    summary = summarize(checks, options, time.time() - start)
    write(os.path.join(options.out, "summary.txt"), summary)
    sys.stdout.write(summary)
    return 1 if any(c.disagreements for c in checks) else 0


if __name__ == "__main__":
    sys.exit(main())
