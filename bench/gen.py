#!/usr/bin/env python3
"""Writes one scalable conformant problem at size n, in PDDL and in the action language.

    gen.py FAMILY N OUTDIR     writes OUTDIR/FAMILY-N.pddl and OUTDIR/FAMILY-N.al
    gen.py --families          lists the families and their sizes

Both forms mean the same problem; the PDDL form is one file holding the domain
followed by the problem, as approxplan reads it. Where a family needs ground
conditional effects, the PDDL domain declares the objects as constants and writes
the effects out, so that both forms have the same actions and laws.
"""
import os
import sys


def exactly_one(atoms):
    """The action-language DNF of "exactly one of atoms"."""
    terms = []
    for i, a in enumerate(atoms):
        lits = [a] + ["-" + b for j, b in enumerate(atoms) if j != i]
        terms.append(", ".join(lits))
    return " |\n    ".join(terms)


class Problem:
    """Collects one problem in a form that both writers share."""

    def __init__(self, name):
        self.name = name
        self.fluents = []          # action-language names, e.g. armed(p1)
        self.pddl_atoms = {}       # fluent -> PDDL atom text
        self.actions = []          # (name, pddl_name, executable-if literals, [(effects, conditions)])
        self.init_known = []       # literals
        self.init_oneofs = []      # lists of fluents, exactly one holds
        self.init_unknown = []     # fluents explicitly unknown
        self.goal = []             # literals

    def fluent(self, al, pddl):
        self.fluents.append(al)
        self.pddl_atoms[al] = pddl
        return al

    # -- action language --------------------------------------------------
    def to_al(self):
        out = [f"% {self.name}: generated benchmark instance"]
        out.append("fluent " + ",\n    ".join(self.fluents) + ";")
        out.append("action " + ", ".join(a[0] for a in self.actions) + ";")
        for name, _, pre, effects in self.actions:
            for eff, cond in effects:
                line = f"{name} causes {', '.join(eff)}"
                if cond:
                    line += f" if {', '.join(cond)}"
                out.append(line + ";")
            out.append(f"executable {name}" + (f" if {', '.join(pre)}" if pre else "") + ";")
        if self.init_known:
            out.append("initially " + ", ".join(self.init_known) + ";")
        for group in self.init_oneofs:
            out.append("initially " + exactly_one(group) + ";")
        if not self.init_known and not self.init_oneofs:
            out.append("initially " + "-" + self.fluents[0] + " | " + self.fluents[0] + ";")
        out.append("goal " + ", ".join(self.goal) + ";")
        return "\n".join(out) + "\n"

    # -- PDDL ---------------------------------------------------------------
    def lit(self, literal):
        if literal.startswith("-"):
            return f"(not {self.pddl_atoms[literal[1:]]})"
        return self.pddl_atoms[literal]

    def conj(self, lits):
        if len(lits) == 1:
            return self.lit(lits[0])
        return "(and " + " ".join(self.lit(x) for x in lits) + ")"

    def to_pddl(self, predicates, constants):
        d = [f"(define (domain {self.name})",
             "  (:requirements :strips :conditional-effects)"]
        if constants:
            d.append("  (:constants " + " ".join(constants) + ")")
        d.append("  (:predicates " + " ".join(predicates) + ")")
        for _, pname, pre, effects in self.actions:
            d.append(f"  (:action {pname}")
            if pre:
                d.append(f"    :precondition {self.conj(pre)}")
            parts = []
            for eff, cond in effects:
                if cond:
                    parts.append(f"(when {self.conj(cond)} {self.conj(eff)})")
                else:
                    parts.extend(self.lit(x) for x in eff)
            d.append("    :effect (and " + "\n      ".join(parts) + "))")
        d.append(")")
        init = [self.lit(x) for x in self.init_known]
        for group in self.init_oneofs:
            init.append("(oneof " + " ".join(self.pddl_atoms[f] for f in group) + ")")
        for f in self.init_unknown:
            init.append(f"(unknown {self.pddl_atoms[f]})")
        p = [f"(define (problem {self.name}-p)",
             f"  (:domain {self.name})",
             "  (:init (and " + "\n    ".join(init) + "))",
             "  (:goal " + self.conj(self.goal) + "))"]
        return "\n".join(d) + "\n" + "\n".join(p) + "\n"


def bomb(n, clog):
    pb = Problem("btc" if clog else "bt")
    pkgs = [f"p{i}" for i in range(1, n + 1)]
    armed = [pb.fluent(f"armed({p})", f"(armed {p})") for p in pkgs]
    if clog:
        pb.fluent("clogged", "(clogged)")
    for p, a in zip(pkgs, armed):
        eff = ["-" + a] + (["clogged"] if clog else [])
        pb.actions.append((f"dunk({p})", f"dunk-{p}", ["-clogged"] if clog else [], [(eff, [])]))
    if clog:
        pb.actions.append(("flush", "flush", [], [(["-clogged"], [])]))
        pb.init_known.append("-clogged")
    pb.init_oneofs.append(armed)
    pb.goal = ["-" + a for a in armed]
    preds = ["(armed ?p)"] + (["(clogged)"] if clog else [])
    return pb, preds, pkgs


def ring(n):
    pb = Problem("ring")
    rooms = [f"r{i}" for i in range(1, n + 1)]
    at = [pb.fluent(f"at({r})", f"(at {r})") for r in rooms]
    closed = [pb.fluent(f"closed({r})", f"(closed {r})") for r in rooms]
    fwd = [([at[(i + 1) % n], "-" + at[i]], [at[i]]) for i in range(n)]
    bwd = [([at[(i - 1) % n], "-" + at[i]], [at[i]]) for i in range(n)]
    close = [([closed[i]], [at[i]]) for i in range(n)]
    pb.actions += [("fwd", "fwd", [], fwd), ("bwd", "bwd", [], bwd), ("close", "close", [], close)]
    pb.init_oneofs.append(at)
    pb.init_unknown = closed
    pb.goal = closed
    return pb, ["(at ?r)", "(closed ?r)"], rooms


def square(n, goal):
    pb = Problem(f"sqr-{goal}")
    cells = [f"c{i}" for i in range(1, n + 1)]
    xs = [pb.fluent(f"x({c})", f"(x {c})") for c in cells]
    ys = [pb.fluent(f"y({c})", f"(y {c})") for c in cells]

    def step(axis, d):
        return [([axis[i + d], "-" + axis[i]], [axis[i]]) for i in range(n) if 0 <= i + d < n]

    pb.actions += [("right", "right", [], step(xs, 1)), ("left", "left", [], step(xs, -1)),
                   ("up", "up", [], step(ys, 1)), ("down", "down", [], step(ys, -1))]
    pb.init_oneofs += [xs, ys]
    m = (n - 1) // 2 if goal == "center" else 0
    pb.goal = [xs[m], ys[m]]
    return pb, ["(x ?c)", "(y ?c)"], cells


def cells(n):
    """An n-by-n grid with a fluent per cell: the robot starts in one of the
    four cells of the central two-by-two block and must reach the top-right
    corner, which its moves against the walls find from every start."""
    pb = Problem("cells")
    names = [[f"x{x}y{y}" for y in range(n)] for x in range(n)]
    at = [[pb.fluent(f"at({names[x][y]})", f"(at {names[x][y]})") for y in range(n)] for x in range(n)]

    def step(dx, dy):
        return [([at[x + dx][y + dy], "-" + at[x][y]], [at[x][y]])
                for x in range(n) for y in range(n) if 0 <= x + dx < n and 0 <= y + dy < n]

    pb.actions += [("right", "right", [], step(1, 0)), ("left", "left", [], step(-1, 0)),
                   ("up", "up", [], step(0, 1)), ("down", "down", [], step(0, -1))]
    m = (n - 1) // 2
    start = [at[m][m], at[m + 1][m], at[m][m + 1], at[m + 1][m + 1]]
    pb.init_oneofs.append(start)
    pb.init_known = ["-" + a for row in at for a in row if a not in start]
    pb.goal = [at[n - 1][n - 1]]
    return pb, ["(at ?c)"], [c for row in names for c in row]


def safe(n):
    pb = Problem("safe")
    combos = [f"k{i}" for i in range(1, n + 1)]
    right = [pb.fluent(f"right({k})", f"(right {k})") for k in combos]
    pb.fluent("open", "(open)")
    for k, r in zip(combos, right):
        pb.actions.append((f"try({k})", f"try-{k}", [], [(["open"], [r])]))
    pb.init_known.append("-open")
    pb.init_oneofs.append(right)
    pb.goal = ["open"]
    return pb, ["(right ?k)", "(open)"], combos


FAMILIES = {
    "bt": (lambda n: bomb(n, False), [2, 4, 8, 16, 32, 64, 128, 256]),
    "btc": (lambda n: bomb(n, True), [2, 4, 8, 16, 32, 64, 128, 256]),
    "ring": (ring, [2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64]),
    "sqr-center": (lambda n: square(n, "center"), [3, 5, 7, 9, 13, 17, 25, 33, 49, 65]),
    "sqr-corner": (lambda n: square(n, "corner"), [3, 5, 7, 9, 13, 17, 25, 33, 49, 65]),
    "safe": (safe, [2, 4, 8, 16, 32, 64, 128, 256]),
    "cells": (cells, [4, 8, 16, 32, 64, 128, 201]),
}


def write(family, n, outdir):
    make, _ = FAMILIES[family]
    pb, preds, constants = make(n)
    os.makedirs(outdir, exist_ok=True)
    base = os.path.join(outdir, f"{family}-{n}")
    with open(base + ".pddl", "w") as f:
        f.write(pb.to_pddl(preds, constants))
    with open(base + ".al", "w") as f:
        f.write(pb.to_al())
    return base


def write_pddl(families, family, n, outdir):
    """Writes OUTDIR/FAMILY-N.pddl of a family whose maker returns the PDDL text
    (the PDDL-only generators) and returns its path."""
    make, _ = families[family]
    os.makedirs(outdir, exist_ok=True)
    path = os.path.join(outdir, f"{family}-{n}.pddl")
    with open(path, "w") as f:
        f.write(make(n))
    return path


def command_line(argv, families, write_one, usage, least=None):
    """FAMILY N OUTDIR: writes one instance and prints its path; --families lists the
    families with their sizes. Status 2 with the usage text otherwise."""
    if argv[1:] == ["--families"]:
        for name, (_, sizes) in families.items():
            print(name, " ".join(map(str, sizes)))
        return 0
    if (len(argv) != 4 or argv[1] not in families or
            (least is not None and (not argv[2].isdigit() or int(argv[2]) < least))):
        sys.stderr.write(usage)
        return 2
    print(write_one(argv[1], int(argv[2]), argv[3]))
    return 0


def main(argv):
    return command_line(argv, FAMILIES, write, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
