#!/usr/bin/env python3
"""Plans every example problem under -pc and -ph and executes the plan again.

    replay_examples.py APPROXPLAN EXAMPLES_DIR

For each examples/approxplan/*.pddl and each approximation, the plan that the
search prints is run again with "-e" under the same approximation; the last
belief state of that run must be marked " (GOAL)".
"""
import glob
import os
import re
import subprocess
import sys
import tempfile


def run(program, args, work):
    proc = subprocess.run([program] + args, cwd=work, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        raise RuntimeError(f"{args}: exit status {proc.returncode}\n{proc.stdout}{proc.stderr}")
    return proc.stdout


def main():
    program, examples = sys.argv[1], sys.argv[2]
    failures = 0
    files = sorted(glob.glob(os.path.join(examples, "*.pddl")))
    if not files:
        print("no example problems found")
        return 1
    with tempfile.TemporaryDirectory() as work:
        for path in files:
            for semantics in ("-pc", "-ph"):
                out = run(program, [path, semantics], work)
                found = re.search(r"^Found a plan of length (\d+):\n((?:\d+: \S+\n)*)", out, re.M)
                name = f"{os.path.basename(path)} {semantics}"
                if not found:
                    print(f"FAIL {name}: no plan\n{out}")
                    failures += 1
                    continue
                plan = [line.split(": ", 1)[1] for line in found.group(2).splitlines()]
                if len(plan) != int(found.group(1)):
                    print(f"FAIL {name}: length {found.group(1)} but {len(plan)} steps")
                    failures += 1
                    continue
                trace = run(program, [path, semantics, "-e"] + plan, work)
                last = [line for line in trace.splitlines() if line.startswith("<{")][-1:]
                if not last or not last[0].endswith(" (GOAL)") or "STOP:" in trace or "ERROR" in trace:
                    print(f"FAIL {name}: the plan does not end in the goal\n{trace}")
                    failures += 1
                    continue
                print(f"ok   {name}: {len(plan)} steps")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
