#!/usr/bin/env python3
"""Writes one scalable conformant problem at size n, in PDDL, after the ideas of
the standard conformant benchmarks (our own domains, not their files).

    gen_std.py FAMILY N OUTDIR     writes OUTDIR/FAMILY-N.pddl
    gen_std.py --families          lists the families and their sizes

The file holds the domain followed by the problem, as gen.py writes its PDDL
forms; there is no action-language form. A family whose one action moves from
whichever place holds writes its conditional effects out over the objects,
declared as constants; the others are lifted, with the objects in the problem.
An atom true or false at the start is written (or A (not A)), and no
precondition is negative: the forms that the peers of bench/run --peers read.

    dispose       an n x n grid, ceil(n / 2) objects each at an unknown cell; the
                  robot starts at a corner beside the trash can and must drop
                  every object into it (it can carry any number).
    grid-dispose  the same with a hand that holds one object at a time, two
                  objects, the robot at the centre and the trash in a corner.
    push-to       an n x n grid, one object at an unknown cell; the robot, known
                  at the centre, pushes the object from its own cell to the
                  next (it stays put), and picks it up only at two corners.
    to-trash      an n x n grid, one object at an unknown cell, to be put down
                  at the corner where the trash is; grabbing with a full hand
                  drops what it holds out of reach.
    look-and-grab as to-trash with two objects, and a grab takes every object
                  within one cell (the eight neighbours too) into the hand.
    ring-1key     n rooms on a ring, the robot in an unknown one; every window
                  is locked and may be open; one key lies in an unknown room:
                  find it, then unlock, close and lock every window.
    uts-k, uts-l, uts-r, uts-cycle
                  visit every node of an n-node graph from an unknown start;
                  the traversal begins with a step that notes the start. The
                  graph is complete (k), a line (l), a connected random one
                  drawn from the seed n (r) or a cycle.
    coins         n floors of three places; two lift shafts at the outer
                  places, each lift on an unknown floor; n coins, each at an
                  unknown place of its floor; the collector starts in the
                  middle of the ground floor.
    comm          n packets, each read at its stage of a counter that only
                  advances or resets; each may have come noisy, which its
                  check finds (bad), and then a clean copy is asked for.
    cube-center   an n x n x n cube (n odd), the robot at an unknown cell, to
                  reach the centre; each move stops at the wall.
    cube-corners  the same, starting at one of the eight corners.
    sortnet       n wires holding 0 or 1 each, unknown; comparators that put
                  the larger value on the higher wire; the goal is sorted
                  wires (a sorting network).
"""
import math
import random
import sys

import gen

# Sizes run past what a planner solves in 60 s, so that a series ends in a time-out.
GRID_SIZES = [2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 48, 64]


def write_pddl(name, requirements, types, predicates, actions, objects, init, goal, constants=""):
    """The domain and then the problem: `objects` and `constants` are "a b - t" texts."""
    d = [f"(define (domain {name})",
         "  (:requirements " + " ".join(requirements) + ")",
         f"  (:types {types})"]
    if constants:
        d.append(f"  (:constants {constants})")
    d.append("  (:predicates " + "\n               ".join(predicates) + ")")
    d += actions
    d.append(")")
    p = [f"(define (problem {name}-p)",
         f"  (:domain {name})"]
    if objects:
        p.append(f"  (:objects {objects})")
    p += ["  (:init (and " + "\n              ".join(init) + "))",
          f"  (:goal {goal}))"]
    return "\n".join(d) + "\n" + "\n".join(p) + "\n"


def conj(parts):
    return parts[0] if len(parts) == 1 else "(and " + " ".join(parts) + ")"


def oneof(atoms):
    return atoms[0] if len(atoms) == 1 else "(oneof " + " ".join(atoms) + ")"


# -- grids --------------------------------------------------------------------
def cell(x, y):
    return f"c{x}-{y}"


def grid_cells(n):
    return [cell(x, y) for x in range(1, n + 1) for y in range(1, n + 1)]


def grid_links(n, pred="link"):
    facts = []
    for x in range(1, n + 1):
        for y in range(1, n + 1):
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 1 <= x + dx <= n and 1 <= y + dy <= n:
                    facts.append(f"({pred} {cell(x, y)} {cell(x + dx, y + dy)})")
    return facts


WALK = ("  (:action walk\n"
        "    :parameters (?from ?to - cell)\n"
        "    :precondition (and (robot-at ?from) (link ?from ?to))\n"
        "    :effect (and (not (robot-at ?from)) (robot-at ?to)))")


def dispose(n, items, one_hand):
    """Objects at unknown cells, collected and dropped into the trash can."""
    objs = [f"o{i}" for i in range(1, items + 1)]
    cells = grid_cells(n)
    if one_hand:
        start, trash = cell((n + 1) // 2, (n + 1) // 2), cell(1, 1)
        grab = ("  (:action grab\n"
                "    :parameters (?o - item ?c - cell)\n"
                "    :precondition (robot-at ?c)\n"
                "    :effect (when (and (lies ?o ?c) (free-hand))\n"
                "              (and (carried ?o) (not (lies ?o ?c)) (not (free-hand)))))")
        drop = ("  (:action drop\n"
                "    :parameters (?o - item ?c - cell)\n"
                "    :precondition (and (robot-at ?c) (trash ?c))\n"
                "    :effect (when (carried ?o) (and (not (carried ?o)) (gone ?o) (free-hand))))")
    else:
        start, trash = cell(1, 1), cell(1, 1)
        grab = ("  (:action grab\n"
                "    :parameters (?o - item ?c - cell)\n"
                "    :precondition (robot-at ?c)\n"
                "    :effect (when (lies ?o ?c) (and (carried ?o) (not (lies ?o ?c)))))")
        drop = ("  (:action drop\n"
                "    :parameters (?o - item ?c - cell)\n"
                "    :precondition (and (robot-at ?c) (trash ?c))\n"
                "    :effect (when (carried ?o) (and (not (carried ?o)) (gone ?o))))")
    init = [f"(robot-at {start})", f"(trash {trash})"] + (["(free-hand)"] if one_hand else [])
    init += grid_links(n)
    init += [oneof([f"(lies {o} {c})" for c in cells]) for o in objs]
    preds = ["(robot-at ?c - cell)", "(link ?a ?b - cell)", "(trash ?c - cell)",
             "(lies ?o - item ?c - cell)", "(carried ?o - item)", "(gone ?o - item)"]
    preds += ["(free-hand)"] if one_hand else []
    return write_pddl("grid-dispose" if one_hand else "dispose",
                      [":strips", ":typing", ":conditional-effects"], "cell item", preds,
                      [WALK, grab, drop], " ".join(cells) + " - cell " + " ".join(objs) + " - item",
                      init, conj([f"(gone {o})" for o in objs]))


def push_to(n):
    cells = grid_cells(n)
    actions = [WALK,
               "  (:action shove\n"
               "    :parameters (?from ?to - cell)\n"
               "    :precondition (and (robot-at ?from) (link ?from ?to))\n"
               "    :effect (when (box-at ?from) (and (not (box-at ?from)) (box-at ?to))))",
               "  (:action lift\n"
               "    :parameters (?c - cell)\n"
               "    :precondition (and (robot-at ?c) (liftable ?c))\n"
               "    :effect (when (box-at ?c) (and (lifted) (not (box-at ?c)))))"]
    init = [f"(robot-at {cell((n + 1) // 2, (n + 1) // 2)})", f"(liftable {cell(1, 1)})",
            f"(liftable {cell(n, n)})"] + grid_links(n)
    init.append(oneof([f"(box-at {c})" for c in cells]))
    preds = ["(robot-at ?c - cell)", "(link ?a ?b - cell)", "(box-at ?c - cell)", "(liftable ?c - cell)",
             "(lifted)"]
    return write_pddl("push-to", [":strips", ":typing", ":conditional-effects"], "cell", preds, actions,
                      " ".join(cells) + " - cell", init, "(lifted)")


def to_trash(n, items, reach):
    """A grab with an empty hand takes what lies within `reach` cells (the eight
    neighbours too for 1); with a full hand it drops what it holds out of reach.
    Put-down leaves an object on the robot's cell."""
    objs = [f"o{i}" for i in range(1, items + 1)]
    cells = grid_cells(n)
    empty = [f"(not (holds {o}))" for o in objs]
    if reach:
        # A grab per cell, its effects written out over the cells within reach.
        actions = []
        for x in range(1, n + 1):
            for y in range(1, n + 1):
                effects = [f"(when (holds {o}) (not (holds {o})))" for o in objs]
                for u in range(max(1, x - reach), min(n, x + reach) + 1):
                    for v in range(max(1, y - reach), min(n, y + reach) + 1):
                        effects += [f"(when (and {' '.join(empty)} (lies {o} {cell(u, v)}))"
                                    f" (and (holds {o}) (not (lies {o} {cell(u, v)}))))" for o in objs]
                actions.append(f"  (:action grab-{cell(x, y)}\n"
                               f"    :precondition (robot-at {cell(x, y)})\n"
                               "    :effect (and " + "\n            ".join(effects) + "))")
    else:
        actions = ["  (:action grab\n"
                   "    :parameters (?o - item ?c - cell)\n"
                   "    :precondition (robot-at ?c)\n"
                   "    :effect (and (when (holds ?o) (not (holds ?o)))\n"
                   "                 (when (and (not (holds ?o)) (lies ?o ?c))\n"
                   "                   (and (holds ?o) (not (lies ?o ?c))))))"]
    put = ("  (:action put-down\n"
           "    :parameters (?o - item ?c - cell)\n"
           "    :precondition (robot-at ?c)\n"
           "    :effect (when (holds ?o) (and (not (holds ?o)) (lies ?o ?c))))")
    init = [f"(robot-at {cell((n + 1) // 2, (n + 1) // 2)})"] + grid_links(n)
    init += [oneof([f"(lies {o} {c})" for c in cells]) for o in objs]
    preds = ["(robot-at ?c - cell)", "(link ?a ?b - cell)", "(lies ?o - item ?c - cell)", "(holds ?o - item)"]
    things = " ".join(cells) + " - cell " + " ".join(objs) + " - item"
    return write_pddl("look-and-grab" if reach else "to-trash", [":strips", ":typing", ":conditional-effects"],
                      "cell item", preds, [WALK] + actions + [put], "" if reach else things, init,
                      conj([f"(lies {o} {cell(1, 1)})" for o in objs]), constants=things if reach else "")


# -- ring with one key ----------------------------------------------------------
def ring_1key(n):
    rooms = [f"r{i}" for i in range(1, n + 1)]

    def each(make):
        return "\n            ".join(make(i, r) for i, r in enumerate(rooms))

    def step(d):
        return each(lambda i, r: f"(when (in {r}) (and (not (in {r})) (in {rooms[(i + d) % n]})))")

    actions = [
        "  (:action clockwise\n    :effect (and " + step(1) + "))",
        "  (:action counter-clockwise\n    :effect (and " + step(-1) + "))",
        "  (:action shut\n    :effect (and "
        + each(lambda i, r: f"(when (and (in {r}) (not (locked {r}))) (shut {r}))") + "))",
        "  (:action lock\n    :precondition (key-in-hand)\n    :effect (and "
        + each(lambda i, r: f"(when (in {r}) (locked {r}))") + "))",
        "  (:action unlock\n    :precondition (key-in-hand)\n    :effect (and "
        + each(lambda i, r: f"(when (in {r}) (not (locked {r})))") + "))",
        "  (:action take-key\n    :effect (and "
        + each(lambda i, r: f"(when (and (in {r}) (key {r})) (and (key-in-hand) (not (key {r}))))") + "))",
    ]
    init = [f"(locked {r})" for r in rooms] + [f"(or (shut {r}) (not (shut {r})))" for r in rooms]
    init += [oneof([f"(in {r})" for r in rooms]), oneof([f"(key {r})" for r in rooms])]
    preds = ["(in ?r - room)", "(shut ?r - room)", "(locked ?r - room)", "(key ?r - room)", "(key-in-hand)"]
    goal = conj([f"(shut {r})" for r in rooms] + [f"(locked {r})" for r in rooms])
    return write_pddl("ring-1key", [":strips", ":typing", ":conditional-effects"],
                      "room", preds, actions, "", init, goal, constants=" ".join(rooms) + " - room")


# -- traversal tours ------------------------------------------------------------
def graph(n, shape):
    """The undirected edges (i, j), i < j, of an n-node graph of the shape."""
    if shape == "k":
        return [(i, j) for i in range(n) for j in range(i + 1, n)]
    if shape == "l":
        return [(i, i + 1) for i in range(n - 1)]
    if shape == "cycle":
        return [(i, (i + 1) % n) if i + 1 < n else (0, n - 1) for i in range(n)] if n > 2 else [(0, 1)]
    # A random spanning tree and about n / 2 more edges, from the seed n.
    rng = random.Random(n)
    edges = {(rng.randrange(i), i) for i in range(1, n)}
    for _ in range(n // 2):
        i, j = sorted(rng.sample(range(n), 2))
        edges.add((i, j))
    return sorted(edges)


def uts(n, shape):
    nodes = [f"v{i}" for i in range(1, n + 1)]
    actions = ["  (:action begin\n"
               "    :parameters (?v - node)\n"
               "    :effect (when (at ?v) (and (begun) (seen ?v))))",
               "  (:action go\n"
               "    :parameters (?from ?to - node)\n"
               "    :precondition (and (begun) (edge ?from ?to))\n"
               "    :effect (when (at ?from) (and (not (at ?from)) (at ?to) (seen ?to))))"]
    init = []
    for i, j in graph(n, shape):
        init += [f"(edge {nodes[i]} {nodes[j]})", f"(edge {nodes[j]} {nodes[i]})"]
    init.append(oneof([f"(at {v})" for v in nodes]))
    preds = ["(at ?v - node)", "(edge ?a ?b - node)", "(seen ?v - node)", "(begun)"]
    return write_pddl(f"uts-{shape}", [":strips", ":typing", ":conditional-effects"], "node", preds, actions,
                      " ".join(nodes) + " - node", init, conj([f"(seen {v})" for v in nodes]))


# -- coins ------------------------------------------------------------------------
def coins(n):
    floors = [f"f{i}" for i in range(n)]
    places = ["west", "middle", "east"]
    lifts = {"lift-w": "west", "lift-e": "east"}
    coin_names = [f"coin{i}" for i in range(1, n + 1)]
    actions = [
        "  (:action lift-up\n"
        "    :parameters (?l - lift ?f ?g - floor)\n"
        "    :precondition (below ?f ?g)\n"
        "    :effect (when (lift-on ?l ?f) (and (not (lift-on ?l ?f)) (lift-on ?l ?g))))",
        "  (:action lift-down\n"
        "    :parameters (?l - lift ?f ?g - floor)\n"
        "    :precondition (below ?g ?f)\n"
        "    :effect (when (lift-on ?l ?f) (and (not (lift-on ?l ?f)) (lift-on ?l ?g))))",
        "  (:action board\n"
        "    :parameters (?l - lift ?f - floor ?p - place)\n"
        "    :precondition (and (stands ?f ?p) (shaft ?l ?p))\n"
        "    :effect (when (lift-on ?l ?f) (and (riding ?l) (not (stands ?f ?p)))))",
        "  (:action leave\n"
        "    :parameters (?l - lift ?f - floor ?p - place)\n"
        "    :precondition (and (riding ?l) (shaft ?l ?p))\n"
        "    :effect (when (lift-on ?l ?f) (and (stands ?f ?p) (not (riding ?l)))))",
        "  (:action walk\n"
        "    :parameters (?f - floor ?p ?q - place)\n"
        "    :precondition (and (stands ?f ?p) (beside ?p ?q))\n"
        "    :effect (and (not (stands ?f ?p)) (stands ?f ?q)))",
        "  (:action pick\n"
        "    :parameters (?c - coin ?f - floor ?p - place)\n"
        "    :precondition (stands ?f ?p)\n"
        "    :effect (when (coin-at ?c ?f ?p) (and (got ?c) (not (coin-at ?c ?f ?p)))))",
    ]
    init = ["(stands f0 middle)", "(beside west middle)", "(beside middle west)", "(beside middle east)",
            "(beside east middle)"]
    init += [f"(below {floors[i]} {floors[i + 1]})" for i in range(n - 1)]
    for lift, place in lifts.items():
        init += [f"(shaft {lift} {place})", oneof([f"(lift-on {lift} {f})" for f in floors])]
    for i, c in enumerate(coin_names):
        init.append(oneof([f"(coin-at {c} {floors[i % n]} {p})" for p in places]))
    preds = ["(below ?f ?g - floor)", "(beside ?p ?q - place)", "(lift-on ?l - lift ?f - floor)",
             "(shaft ?l - lift ?p - place)", "(stands ?f - floor ?p - place)", "(riding ?l - lift)",
             "(coin-at ?c - coin ?f - floor ?p - place)", "(got ?c - coin)"]
    objects = (" ".join(floors) + " - floor " + " ".join(places) + " - place " + " ".join(lifts)
               + " - lift " + " ".join(coin_names) + " - coin")
    return write_pddl("coins", [":strips", ":typing", ":conditional-effects"], "floor place lift coin", preds,
                      actions, objects, init, conj([f"(got {c})" for c in coin_names]))


# -- comm --------------------------------------------------------------------------
def comm(n):
    stages = [f"t{i}" for i in range(n)]
    packets = [f"m{i}" for i in range(n)]
    actions = [
        "  (:action restart\n"
        "    :parameters (?t - stage)\n"
        "    :precondition (now ?t)\n"
        "    :effect (and (not (now ?t)) (now t0)))",
        "  (:action tick\n"
        "    :parameters (?t ?u - stage)\n"
        "    :precondition (and (now ?t) (succ ?t ?u))\n"
        "    :effect (and (not (now ?t)) (now ?u)))",
        "  (:action receive\n"
        "    :parameters (?m - packet ?t - stage)\n"
        "    :precondition (and (now ?t) (slot ?m ?t))\n"
        "    :effect (when (waiting ?m) (and (not (waiting ?m)) (received ?m))))",
        "  (:action check\n"
        "    :parameters (?m - packet)\n"
        "    :precondition (received ?m)\n"
        "    :effect (and (when (garbled ?m) (corrupt ?m)) (when (not (garbled ?m)) (sound ?m))))",
        "  (:action resend\n"
        "    :parameters (?m - packet ?t - stage)\n"
        "    :precondition (and (now ?t) (slot ?m ?t))\n"
        "    :effect (when (corrupt ?m)\n"
        "              (and (waiting ?m) (not (received ?m)) (not (garbled ?m)) (not (corrupt ?m)))))",
    ]
    init = ["(now t0)"] + [f"(succ {stages[i]} {stages[i + 1]})" for i in range(n - 1)]
    for m, t in zip(packets, stages):
        init += [f"(waiting {m})", f"(slot {m} {t})", f"(or (garbled {m}) (not (garbled {m})))"]
    preds = ["(now ?t - stage)", "(succ ?t ?u - stage)", "(slot ?m - packet ?t - stage)", "(waiting ?m - packet)",
             "(received ?m - packet)", "(garbled ?m - packet)", "(corrupt ?m - packet)", "(sound ?m - packet)"]
    return write_pddl("comm", [":strips", ":typing", ":conditional-effects"],
                      "stage packet", preds, actions, " ".join(packets) + " - packet " + " ".join(stages[1:])
                      + " - stage", init, conj([f"(sound {m})" for m in packets]), constants="t0 - stage")


# -- cubes ---------------------------------------------------------------------------
def cube(n, corners):
    coords = [f"k{i}" for i in range(1, n + 1)]
    actions = []
    for axis, (up, down) in (("x", ("east", "west")), ("y", ("north", "south")), ("z", ("rise", "sink"))):
        for name, d in ((up, 1), (down, -1)):
            moves = [f"(when ({axis} {coords[i]}) (and (not ({axis} {coords[i]})) ({axis} {coords[i + d]})))"
                     for i in range(n) if 0 <= i + d < n]
            actions.append(f"  (:action {name}\n    :effect (and " + "\n            ".join(moves) + "))")
    start = [coords[0], coords[-1]] if corners else coords
    init = [oneof([f"({axis} {c})" for c in start]) for axis in "xyz"]
    mid = coords[(n - 1) // 2]
    return write_pddl("cube-corners" if corners else "cube-center",
                      [":strips", ":typing", ":conditional-effects"], "coord",
                      ["(x ?c - coord)", "(y ?c - coord)", "(z ?c - coord)"], actions, "", init,
                      f"(and (x {mid}) (y {mid}) (z {mid}))", constants=" ".join(coords) + " - coord")


# -- sorting networks ------------------------------------------------------------------
def sortnet(n):
    wires = [f"w{i}" for i in range(1, n + 1)]
    actions = ["  (:action compare\n"
               "    :parameters (?lo ?hi - wire)\n"
               "    :precondition (under ?lo ?hi)\n"
               "    :effect (and (when (one ?lo) (one ?hi)) (when (not (one ?hi)) (not (one ?lo)))))"]
    init = [f"(under {wires[i]} {wires[j]})" for i in range(n) for j in range(i + 1, n)]
    init += [f"(or (one {w}) (not (one {w})))" for w in wires]
    goal = conj([f"(or (not (one {wires[i]})) (one {wires[i + 1]}))" for i in range(n - 1)])
    return write_pddl("sortnet", [":strips", ":typing", ":conditional-effects"], "wire", ["(under ?a ?b - wire)", "(one ?w - wire)"],
                      actions, " ".join(wires) + " - wire", init, goal)


ODD_SIZES = [3, 5, 7, 9, 11, 15, 21, 31, 45, 63, 91, 127, 181, 255, 361, 511]
TOUR_SIZES = [3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768]

FAMILIES = {
    "dispose": (lambda n: dispose(n, math.ceil(n / 2), False), GRID_SIZES),
    "grid-dispose": (lambda n: dispose(n, 2, True), GRID_SIZES),
    "push-to": (push_to, GRID_SIZES),
    "to-trash": (lambda n: to_trash(n, 1, 0), GRID_SIZES),
    "look-and-grab": (lambda n: to_trash(n, 2, 1), GRID_SIZES),
    "ring-1key": (ring_1key, [2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 48, 64]),
    "uts-k": (lambda n: uts(n, "k"), TOUR_SIZES),
    "uts-l": (lambda n: uts(n, "l"), TOUR_SIZES),
    "uts-r": (lambda n: uts(n, "r"), TOUR_SIZES),
    "uts-cycle": (lambda n: uts(n, "cycle"), TOUR_SIZES),
    "coins": (coins, [2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 48, 64, 96, 128, 192, 256]),
    "comm": (comm, [2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096]),
    "cube-center": (lambda n: cube(n, False), ODD_SIZES),
    "cube-corners": (lambda n: cube(n, True), ODD_SIZES + [723, 1023]),
    "sortnet": (sortnet, [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 20, 24, 28, 32, 40, 48]),
}


def write(family, n, outdir):
    return gen.write_pddl(FAMILIES, family, n, outdir)


def main(argv):
    return gen.command_line(argv, FAMILIES, write, __doc__, least=2)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
