#!/usr/bin/env python3
"""Checks the scalable paths of dnfplan against its belief states.

    tags_and_parts.py DNFPLAN PDDL2AL FILE...

Each FILE is an action-language domain (.al) or a PDDL problem (.pddl, taken
through pddl2al plain and with --merge-complements). For each domain:
  - a plan of --search tags, executed with --brief, reaches the goal
    (the compilation claims only what holds in every state);
  - a plan of --search samples, executed with --brief, reaches the goal
    (it passed the SAT check, which reasons on complete states as the check
    by parts does);
  - for random action sequences, a prefix of each found plan and the plan
    itself, --brief --by-parts and --brief --by-sat print exactly what
    --brief prints.
"""
import os
import random
import re
import subprocess
import sys
import tempfile

SEQUENCES = 40


def run(args, cwd):
    return subprocess.run(args, capture_output=True, text=True, cwd=cwd, timeout=120)


def verdict(dnfplan, al, plan, work, check):
    path = os.path.join(work, "plan")
    with open(path, "w") as f:
        f.write("".join(f"{a}\n" for a in plan))
    out = run([dnfplan, al, "--execute-plan", path, "--brief"] + ([check] if check else []), work)
    # The statistics' times differ from run to run.
    return out.returncode, out.stdout.split("\nSTATISTICS")[0].split("done.\n", 1)[-1].strip()


def check(dnfplan, al, label, work):
    text = open(al).read()
    # The names the laws give, as plan files write them: without blanks.
    laws = re.findall(r"^\s*(?:executable|impossible)\s+(.+?)(?:\s+if\b[^;]*)?;", text, re.M)
    laws += re.findall(r"^\s*(.+?)\s+causes\b", text, re.M)
    actions = sorted({re.sub(r"\s", "", name) for name in laws})
    failures = 0
    plans = []
    for method in ("tags", "samples"):
        plan_path = os.path.join(work, method + ".plan")
        if os.path.exists(plan_path):
            os.remove(plan_path)
        found = run([dnfplan, al, "--search", method, "--plan-file", plan_path], work)
        if not os.path.exists(plan_path):
            print(f"     {label}: the {method} search found no plan")
            continue
        plan = [line.strip().strip("()").replace(" ", "_") for line in open(plan_path) if line.strip()]
        plan = [a for a in re.findall(r'"([^"]*)" ', found.stdout)] or plan
        code, out = verdict(dnfplan, al, plan, work, None)
        ok = out.endswith("Goal satisfied.")
        print(f"{'ok  ' if ok else 'FAIL'} {label}: {method} plan of length {len(plan)}")
        failures += not ok
        plans.append(plan)
    rng = random.Random(label)
    sequences = [p[: len(p) // 2] for p in plans] + plans
    sequences += [[rng.choice(actions) for _ in range(rng.randint(0, 8))] for _ in range(SEQUENCES)] if actions else []
    differ = 0
    for seq in sequences:
        full = verdict(dnfplan, al, seq, work, None)
        parts = verdict(dnfplan, al, seq, work, "--by-parts")
        sat = verdict(dnfplan, al, seq, work, "--by-sat")
        if full != parts or full != sat:
            differ += 1
            print(f"FAIL {label}: {seq}\n  belief states: {full}\n  by parts:      {parts}\n  by SAT:        {sat}")
    print(f"{'ok  ' if not differ else 'FAIL'} {label}: {len(sequences)} sequences, same verdict by parts and by SAT")
    return failures + differ


def main():
    dnfplan, pddl2al, *files = (os.path.abspath(p) for p in sys.argv[1:])
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for path in files:
            if path.endswith(".al"):
                failures += check(dnfplan, path, os.path.basename(path), work)
                continue
            for options in ([], ["--merge-complements"]):
                out = run([pddl2al] + options + [path], work)
                al = os.path.join(work, "translation.al")
                with open(al, "w") as f:
                    f.write(out.stdout)
                failures += check(dnfplan, al, " ".join([os.path.basename(path)] + options), work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
