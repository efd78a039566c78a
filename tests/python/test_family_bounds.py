"""bench/shortest's family lower bounds against the standard instances: each
bound is at most the shortest plan of the instance that a run validated."""
import importlib.machinery
import importlib.util
import os
from pathlib import Path

import pytest

TOP = Path(__file__).resolve().parents[2]
loader = importlib.machinery.SourceFileLoader("shortest", str(TOP / "bench" / "shortest"))
spec = importlib.util.spec_from_loader("shortest", loader)
shortest = importlib.util.module_from_spec(spec)
loader.exec_module(shortest)

# The shortest validated plan of each instance in bench/report's runs (or the
# length that bench/shortest proved), for the families whose bound is checked.
BEST = {
    "square-corners": {"corners-emptyroom-d64-g32": 188, "corners_emptyroom-d12-g6-corners": 32,
        "corners_emptyroom-d16-g8-corners": 44, "corners_emptyroom-d24-g12-corners": 68,
        "corners_emptyroom-d4-g2-corners": 8, "corners_emptyroom-d40-g20-corners": 116,
        "corners_emptyroom-d8-g4-corners": 20},
    "cube-corners": {"corners-cube-d11-g5": 45, "corners-cube-d63-g31": 279, "corners_cube-d12-g6-corners": 48,
        "corners_cube-d16-g8-corners": 66, "corners_cube-d24-g12-corners": 102, "corners_cube-d4-g2-corners":
        12, "corners_cube-d40-g20-corners": 175, "corners_cube-d8-g4-corners": 30},
    "ring": {"ring-10": 29, "ring-15": 51, "ring-20": 68, "ring-25": 89, "ring-30": 120},
    "mbp-ring": {"det-ring-10": 30, "det-ring-15": 51, "det-ring-20": 66, "det-ring-30": 113, "det-ring-5": 14},
    "mbp-ring-1key": {"det-ring-1key-10": 47, "det-ring-1key-20": 97, "det-ring-1key-30": 152,
        "det-ring-1key-5": 22},
    "ipc2006-uts-k": {"uts_k-01": 4, "uts_k-02": 10, "uts_k-04": 22, "uts_k-06": 34, "uts_k-08": 46, "uts_k-10":
        58},
    "ipc2006-uts-l": {"uts_l-01": 4, "uts_l-02": 10, "uts_l-04": 22, "uts_l-06": 34, "uts_l-08": 46, "uts_l-10":
        58},
    "ipc2006-uts-r": {"uts_r-04": 22, "uts_r-06": 35, "uts_r-08": 47, "uts_r-10": 58},
    "ipc2008-uts-cycle": {"uts-c-3": 3, "uts-c-4": 6, "uts-c-5": 10, "uts-c-7": 21, "uts-c-9": 42},
    "ipc2008-uts-fc": {"uts-fc-4": 7, "uts-fc-5": 26},
    "ipc2006-sortnet": {"sortnet_03": 5, "sortnet_04": 9, "sortnet_05": 12, "sortnet_06": 19, "sortnet_07": 25,
        "sortnet_08": 31, "sortnet_09": 36, "sortnet_10": 46, "sortnet_11": 52},
    "ipc2008-dispose": {"dispose-02-01": 9, "dispose-02-05": 29, "dispose-03-01": 18, "dispose-04-02": 56,
        "dispose-05-03": 138, "dispose-06-05": 305, "dispose-08-08": 1116},
    "grid-dispose": {"family-grid-new_dispose-12-1": 337, "family-grid-new_dispose-4-1": 39,
        "family-grid-new_dispose-4-2": 56, "family-grid-new_dispose-8-1": 145, "family-grid-new_dispose-8-3":
        367},
}


def bound(family, instance):
    with open(os.path.join(shortest.BENCHMARKS, family, instance + ".pddl")) as f:
        return shortest.FAMILY_BOUNDS[family][0](instance, f.read())


@pytest.mark.skipif(not os.path.isdir(shortest.BENCHMARKS), reason="no standard benchmarks beside the project")
@pytest.mark.parametrize("family", sorted(BEST))
def test_bound_at_most_every_validated_plan(family):
    # Every instance of the family has a bound, and none is above a plan.
    instances = sorted(f[:-5] for f in os.listdir(os.path.join(shortest.BENCHMARKS, family))
                       if f.endswith(".pddl") and not f.endswith("domain.pddl"))
    bounds = {i: bound(family, i) for i in instances}
    assert all(isinstance(b, int) and b > 0 for b in bounds.values()), bounds
    above = {i: (bounds[i], n) for i, n in BEST[family].items() if bounds[i] > n}
    assert not above


def walk_by_search(n, start, cells):
    """The fewest moves along the ring that pass the cells, by breadth-first search."""
    todo, seen, depth = [(start, frozenset({start}) & cells)], set(), 0
    while True:
        for room, passed in todo:
            if passed == cells:
                return depth
        seen.update(todo)
        step = set()
        for room, passed in todo:
            for next_room in (room % n + 1, (room - 2) % n + 1):
                state = (next_room, passed | (frozenset({next_room}) & cells))
                if state not in seen:
                    step.add(state)
        todo, depth = list(step), depth + 1


@pytest.mark.parametrize("n", [1, 2, 5, 8])
def test_ring_walk_is_the_fewest_moves(n):
    for start in range(1, n + 1):
        for mask in range(1, 1 << n):
            cells = frozenset(c + 1 for c in range(n) if mask >> c & 1)
            assert shortest.ring_walk(n, start, cells) == walk_by_search(n, start, cells), (n, start, cells)
