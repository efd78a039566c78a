#!/usr/bin/env python3
"""Loads approxplan's pddl2pl.pl in SWI-Prolog and asks it which fluents are
unknown and which are known false in the initial state.

Usage: prolog_client.py APPROXPLAN SWIPL WORKED_EXAMPLE.pddl UNKNOWNS.pddl
"""
import os
import subprocess
import sys
import tempfile

QUERY = """
show(Goal, Template) :- (setof(Template, Goal, L) -> true ; L = []), print(L), nl.
run :- show(unknown(X), X),
       show((fluent(X), unknown(X)), X),
       show(vek_initially(neg(X)), X).
"""


def ask(approxplan, swipl, domain):
    """Returns (load diagnostics, [unknown(X), fluent(X) with unknown(X), initially neg(X)])."""
    with tempfile.TemporaryDirectory(prefix="approxplan-prolog-") as work:
        subprocess.run([approxplan, os.path.abspath(domain)], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, timeout=60)
        with open(os.path.join(work, "query.pl"), "w") as f:
            f.write(QUERY)
        proc = subprocess.run([swipl, "-q", "-g", "consult('pddl2pl.pl'), consult('query.pl'), run",
                               "-t", "halt"], cwd=work, capture_output=True, text=True, timeout=60)
    if proc.returncode != 0:
        return f"swipl exited with status {proc.returncode}\n{proc.stderr}", []
    return proc.stderr, proc.stdout.splitlines()


def check(name, result, expected):
    diagnostics, answers = result
    ok = True
    if diagnostics:
        print(f"{name}: loading reported:\n{diagnostics}")
        ok = False
    for label, got, want in zip(["unknown(X)", "fluent(X), unknown(X)", "vek_initially(neg(X))"],
                                answers + [None] * 3, expected):
        if want is not None and got != want:
            print(f"{name}: {label}\n  expected {want}\n  actual   {got}")
            ok = False
    return ok


def main():
    approxplan, swipl, worked, unknowns = sys.argv[1:5]
    if not os.path.exists(swipl) or os.path.basename(swipl).endswith("NOTFOUND"):
        print("swipl not found: scripts/setup installs swi-prolog-nox")
        return 1
    ok = check("worked example", ask(approxplan, swipl, worked), [
        "[vek_clear(vek_b2),vek_on(vek_b1,vek_b2)]",
        "[vek_clear(vek_b2),vek_on(vek_b1,vek_b2)]",
        "[vek_on(vek_b1,vek_b1),vek_on(vek_b2,vek_b1),vek_on(vek_b2,vek_b2)]",
    ])
    # The or-fact rule ends in a cut, so enumerating unknown(X) stops after the
    # first fluent of an or-fact; asked fluent by fluent, every open one is found.
    ok &= check("unknown and or facts", ask(approxplan, swipl, unknowns), [
        "[vek_q,vek_r,vek_u(vek_o1),vek_u(vek_o2)]",
        "[vek_q,vek_r,vek_s,vek_u(vek_o1),vek_u(vek_o2)]",
        "[vek_t]",
    ])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
