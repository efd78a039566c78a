#!/usr/bin/env python3
"""Writes one scalable conformant problem with non-deterministic effects at size n, in PDDL.

    gen_nd.py FAMILY N OUTDIR     writes OUTDIR/FAMILY-N.pddl
    gen_nd.py --families          lists the families and their sizes

The file holds the domain followed by the problem, as gen.py writes its PDDL
forms, and declares only requirements that approxplan reads too; there is no action-language form, which has no non-deterministic
effects. Effects that depend on a cell's neighbours are written out over the
objects, declared as constants.

    btc-chance    n packages, one of them armed, dunked in one toilet that
                  clogs by chance at each dunk and must be flushed before the
                  next (solvable: dunk and flush each package).
    drift         a robot on a corridor n cells wide and n long; each step
                  forward drifts it one cell sideways, or not, and a wall stops
                  it; its one sideways move is to the left, where the left wall
                  stops it. The goal is the far end at the left wall (solvable:
                  n - 1 steps forward, then n - 1 to the left).
    drift-right   the same robot with the goal at the far end at the right
                  wall, which no plan reaches for certain: only the drift moves
                  it right (unsolvable).
    cat-mouse     a cat on a grid 3 cells high and n long, starting at the
                  middle of the left end; a mouse somewhere else, which moves
                  at random to a neighbouring cell, or stays, at each move of
                  the cat unless caught. The cat catches the mouse when it
                  moves next to it or onto it (solvable: the cat walks along
                  the middle row to the right end).
"""
import sys

import gen


def domain_and_problem(name, requirements, constants, predicates, actions, init, goal, types=""):
    d = [f"(define (domain {name})",
         "  (:requirements " + " ".join(requirements) + (" :typing" if types else "") + ")"]
    if types:
        d.append(f"  (:types {types})")
    d += ["  (:constants " + " ".join(constants) + ")",
         "  (:predicates " + " ".join(predicates) + ")"]
    d += actions
    d.append(")")
    p = [f"(define (problem {name}-p)",
         f"  (:domain {name})",
         "  (:init (and " + "\n    ".join(init) + "))",
         f"  (:goal {goal}))"]
    return "\n".join(d) + "\n" + "\n".join(p) + "\n"


def move(pred, frm, to):
    return f"(and (not ({pred} {frm})) ({pred} {to}))"


def btc_chance(n):
    pkgs = [f"p{i}" for i in range(1, n + 1)]
    actions = [
        "  (:action dunk\n"
        "    :parameters (?p)\n"
        "    :precondition (not (clogged))\n"
        "    :effect (and (not (armed ?p)) (oneof (clogged) (not (clogged)))))",
        "  (:action flush\n"
        "    :effect (not (clogged)))",
    ]
    init = ["(oneof " + " ".join(f"(armed {p})" for p in pkgs) + ")"]
    goal = "(and " + " ".join(f"(not (armed {p}))" for p in pkgs) + ")"
    reqs = [":strips", ":negative-preconditions"]
    return domain_and_problem("btc-chance", reqs, pkgs, ["(armed ?p)", "(clogged)"], actions, init, goal)


def drift(n, goal_column):
    cols = [f"c{i}" for i in range(1, n + 1)]
    rows = [f"r{i}" for i in range(1, n + 1)]
    drifts = []
    for i, c in enumerate(cols):
        outcomes = [f"(col {c})"]
        if i > 0:
            outcomes.append(move("col", c, cols[i - 1]))
        if i + 1 < n:
            outcomes.append(move("col", c, cols[i + 1]))
        drifts.append(f"(when (col {c}) (oneof {' '.join(outcomes)}))")
    lefts = [f"(when (col {c}) {move('col', c, cols[i - 1])})" for i, c in enumerate(cols) if i > 0]
    actions = [
        "  (:action forward\n"
        "    :parameters (?from ?to - row)\n"
        "    :precondition (and (row ?from) (next ?from ?to))\n"
        "    :effect (and (not (row ?from)) (row ?to)\n      " + "\n      ".join(drifts) + "))",
        "  (:action left\n"
        "    :effect (and " + "\n      ".join(lefts or ["(and)"]) + "))",
    ]
    init = [f"(row {rows[0]})"]
    init += [f"(next {rows[i]} {rows[i + 1]})" for i in range(n - 1)]
    init.append("(oneof " + " ".join(f"(col {c})" for c in cols) + ")")
    name = "drift" if goal_column == 0 else "drift-right"
    goal = f"(and (row {rows[-1]}) (col {cols[goal_column]}))"
    reqs = [":strips", ":conditional-effects"]
    constants = cols + ["- col"] + rows + ["- row"]
    preds = ["(col ?c - col)", "(row ?r - row)", "(next ?a ?b - row)"]
    return domain_and_problem(name, reqs, constants, preds, actions, init, goal, "col row")


def cat_mouse(n):
    cells = {(x, y): f"x{x}y{y}" for x in range(1, n + 1) for y in range(1, 4)}

    def neighbours(x, y):
        return [cells[(x + dx, y + dy)] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)) if (x + dx, y + dy) in cells]

    flee = []
    for (x, y), c in sorted(cells.items()):
        outcomes = [f"(mouse {c})"] + [move("mouse", c, m) for m in neighbours(x, y)]
        flee.append(f"(when (and (mouse {c}) (not (caught))) (oneof {' '.join(outcomes)}))")
    actions = [
        "  (:action step\n"
        "    :parameters (?from ?to)\n"
        "    :precondition (and (cat ?from) (adjacent ?from ?to))\n"
        "    :effect (and (not (cat ?from)) (cat ?to)\n"
        "      (forall (?m) (when (and (mouse ?m) (near ?to ?m)) (caught)))\n"
        "      " + "\n      ".join(flee) + "))",
    ]
    start = cells[(1, 2)]
    init = [f"(cat {start})"]
    for (x, y), c in sorted(cells.items()):
        init += [f"(adjacent {c} {m})" for m in neighbours(x, y)]
        init += [f"(near {c} {cells[(x + dx, y + dy)]})" for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                 if (x + dx, y + dy) in cells]
    init.append("(oneof " + " ".join(f"(mouse {c})" for _, c in sorted(cells.items()) if c != start) + ")")
    reqs = [":strips", ":negative-preconditions", ":conditional-effects"]
    preds = ["(cat ?c)", "(mouse ?c)", "(caught)", "(adjacent ?a ?b)", "(near ?a ?b)"]
    return domain_and_problem("cat-mouse", reqs, [c for _, c in sorted(cells.items())], preds, actions, init,
                              "(caught)")


FAMILIES = {
    "btc-chance": (btc_chance, [2, 4, 8, 16, 32, 64]),
    "drift": (lambda n: drift(n, 0), [2, 3, 5, 10, 20, 50]),
    "drift-right": (lambda n: drift(n, n - 1), [2, 3, 5, 10, 20, 50]),
    "cat-mouse": (cat_mouse, [2, 4, 8, 16, 32]),
}


def write(family, n, outdir):
    return gen.write_pddl(FAMILIES, family, n, outdir)


def main(argv):
    return gen.command_line(argv, FAMILIES, write, __doc__, least=2)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
