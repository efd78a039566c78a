#!/usr/bin/env python3
"""Plans of approxplan -c must reach the goal when dnfplan executes them on the translation.

    cross_check.py APPROXPLAN PDDL2AL DNFPLAN FILE...

For each PDDL file and each approximation (-pc, -ph), approxplan searches with
-c; a plan it finds is translated name by name and executed with dnfplan -e on
pddl2al's translation, plain and with --merge-complements, whose last belief
state must be marked " (GOAL)". The
approximations conclude only what holds in every possible state, so a
failure is a fault in one of the three programs, except on a domain with
static laws (derived predicates): dnfplan keeps them but does not apply them
while progressing, so there a plan that relies on a derived fact may stop;
such a run is reported as "static" and does not fail the check.
"""
import os
import re
import subprocess
import sys
import tempfile

# The benchmark harness makes the same check; its helpers name and classify.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bench"))
from run_one import al_identifier as identifier, has_static_laws  # noqa: E402


def plan_of(out):
    m = re.search(r"Found a plan of length (\d+):\n((?:\d+: .*\n)*)", out)
    if not m:
        return None
    return [line.split(": ", 1)[1] for line in m.group(2).splitlines()]


def check(approxplan, pddl2al, dnfplan, path, options, work):
    """The number of failures of path's plans on its translation with options."""
    label = " ".join([path] + options)
    translation = subprocess.run([pddl2al] + options + [path], capture_output=True, text=True, cwd=work)
    if translation.returncode != 0:
        print(f"FAIL {label}: pddl2al: {translation.stderr.strip()}")
        return 1
    al = f"{work}/translation.al"
    with open(al, "w") as f:
        f.write(translation.stdout)
    failures = 0
    for semantics in ("-pc", "-ph"):
        out = subprocess.run([approxplan, path, semantics, "-c"], capture_output=True,
                             text=True, cwd=work).stdout
        plan = plan_of(out)
        if plan is None:
            print(f"FAIL {label} {semantics}: approxplan found no plan")
            failures += 1
            continue
        run = subprocess.run([dnfplan, al, "-e"] + [identifier(a) for a in plan],
                             capture_output=True, text=True, cwd=work).stdout
        last = run.split("STEP ")[-1].splitlines()
        reached = len(last) > 2 and last[0] == str(len(plan)) and last[2].endswith(" (GOAL)")
        excused = not reached and has_static_laws(translation.stdout)
        verdict = "ok    " if reached else "static" if excused else "FAIL  "
        print(f"{verdict} {label} {semantics}: {' '.join(plan)}")
        failures += not reached and not excused
    return failures


def main():
    approxplan, pddl2al, dnfplan, *files = (os.path.abspath(p) for p in sys.argv[1:])
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for path in files:
            # The plain translation, and the one with complementary atoms merged.
            for options in ([], ["--merge-complements"]):
                failures += check(approxplan, pddl2al, dnfplan, path, options, work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
