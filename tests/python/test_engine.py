"""The engine "confplan" of the Unified Planning framework, against the real framework."""
import os
import subprocess
import sys
import time
import uuid
from pathlib import Path

import pytest

pytest.importorskip("unified_planning")

from unified_planning.engines import PlanGenerationResultStatus as Up  # noqa: E402
from unified_planning.engines import ValidationResultStatus  # noqa: E402
from unified_planning.io import PDDLReader  # noqa: E402
from unified_planning.model import ContingentProblem, SensingAction  # noqa: E402
from unified_planning.plans import SequentialPlan  # noqa: E402
from unified_planning.model.metrics import MinimizeActionCosts  # noqa: E402
from unified_planning.shortcuts import (AnytimePlanner, BoolType, Equals, Exists, Fluent, Forall,  # noqa: E402
                                        InstantaneousAction, Int, IntType, Not, Object, OneshotPlanner, Or,
                                        PlanValidator, Problem, UserType, Variable)

import confplan.engine  # noqa: E402


def bomb_in_the_toilet(packages=3, reachable=True):
    """One of the packages is armed (a oneof), the toilet may be clogged (unknown)."""
    package = UserType("package")
    armed = Fluent("armed", BoolType(), p=package)
    clogged = Fluent("clogged")
    dunk = InstantaneousAction("dunk", p=package)
    p = dunk.parameter("p")
    dunk.add_precondition(Not(clogged))
    dunk.add_effect(clogged, True)
    dunk.add_effect(armed(p), False, armed(p))
    flush = InstantaneousAction("flush")
    flush.add_effect(clogged, False)
    problem = ContingentProblem("bomb")
    problem.add_fluent(armed, default_initial_value=False)
    problem.add_fluent(clogged, default_initial_value=False)
    problem.add_actions([dunk, flush])
    objects = [Object(f"p{k}", package) for k in range(1, packages + 1)]
    problem.add_objects(objects)
    problem.add_oneof_initial_constraint([armed(o) for o in objects])
    problem.add_unknown_initial_constraint(clogged)
    for o in objects:
        problem.add_goal(Not(armed(o)))
    if not reachable:
        problem.add_goal(armed(objects[0]))
    return problem


def chores(rooms=8):
    """A classical problem whose first plan is long: sweeping room by room brings each
    goal nearer, while hiring the crew (two steps) brings none until it cleans them all."""
    room = UserType("room")
    clean = Fluent("clean", BoolType(), r=room)
    hired = Fluent("hired")
    sweep = InstantaneousAction("sweep", r=room)
    sweep.add_effect(clean(sweep.parameter("r")), True)
    hire = InstantaneousAction("hire")
    hire.add_effect(hired, True)
    crew = InstantaneousAction("crew")
    crew.add_precondition(hired)
    r = Variable("r", room)
    crew.add_effect(clean(r), True, forall=[r])
    problem = Problem("chores")
    problem.add_fluent(clean, default_initial_value=False)
    problem.add_fluent(hired, default_initial_value=False)
    problem.add_actions([sweep, hire, crew])
    problem.add_objects([Object(f"r{k}", room) for k in range(1, rooms + 1)])
    problem.add_goal(Forall(clean(r), r))
    return problem


def counter(bits=20):
    """A binary counter counted up from zero: its one plan has 2^bits - 1 steps."""
    bit = UserType("bit")
    on = Fluent("on", BoolType(), b=bit)
    below = Fluent("below", BoolType(), b=bit, c=bit)
    set_bit = InstantaneousAction("set", b=bit)
    b = set_bit.parameter("b")
    c = Variable("c", bit)
    set_bit.add_precondition(Not(on(b)))
    set_bit.add_precondition(Forall(Or(Not(below(c, b)), on(c)), c))
    set_bit.add_effect(on(c), False, below(c, b), forall=[c])
    set_bit.add_effect(on(b), True)
    problem = Problem("counter")
    problem.add_fluent(on, default_initial_value=False)
    problem.add_fluent(below, default_initial_value=False)
    problem.add_action(set_bit)
    bits_ = [Object(f"b{k}", bit) for k in range(bits)]
    problem.add_objects(bits_)
    for i, lower in enumerate(bits_):
        for higher in bits_[i + 1:]:
            problem.set_initial_value(below(lower, higher), True)
    for o in bits_:
        problem.add_goal(on(o))
    return problem


def valid(problem, plan):
    with PlanValidator(name="confplan") as validator:
        return validator.validate(problem, plan).status == ValidationResultStatus.VALID


def test_bomb_in_the_toilet_solved_and_an_unreachable_goal_proven():
    problem = bomb_in_the_toilet()
    with OneshotPlanner(name="confplan", params={"jobs": 2}) as planner:
        solved = planner.solve(problem)
        unreachable = planner.solve(bomb_in_the_toilet(reachable=False))
    assert solved.status in (Up.SOLVED_SATISFICING, Up.SOLVED_OPTIMALLY)
    # The problem's own actions and objects, not copies read back.
    assert all(step.action in problem.actions for step in solved.plan.actions)
    assert sorted(str(s) for s in solved.plan.actions if s.action.name == "dunk") == ["dunk(p1)", "dunk(p2)", "dunk(p3)"]
    # The toilet may be clogged at first: a flush before every dunk.
    assert len(solved.plan.actions) == 6 and valid(problem, solved.plan)
    assert unreachable.status == Up.UNSOLVABLE_PROVEN and unreachable.plan is None


def test_example_read_by_the_framework_solved_validated_and_refused_without_a_step(toilet):
    domain, problem_file = toilet
    # The framework's reader makes a ContingentProblem of a domain that declares :contingent.
    text = domain.read_text().replace("(:requirements", "(:requirements :contingent")
    problem = PDDLReader().parse_problem_string(text, problem_file.read_text())
    assert isinstance(problem, ContingentProblem) and problem.oneof_constraints
    with OneshotPlanner(name="confplan") as planner:
        result = planner.solve(problem)
    assert result.status in (Up.SOLVED_SATISFICING, Up.SOLVED_OPTIMALLY)
    assert len(result.plan.actions) == 4
    with PlanValidator(name="confplan") as validator:
        assert validator.validate(problem, result.plan).status == ValidationResultStatus.VALID
        refused = validator.validate(problem, SequentialPlan(result.plan.actions[1:]))
    assert refused.status == ValidationResultStatus.INVALID
    assert refused.inapplicable_action == result.plan.actions[1]
    assert "step 1, (dunk p" in refused.log_messages[0].message


def test_initial_constraints_over_atoms_true_by_default_with_action_costs():
    """The framework's writer leaves the constraints out and would write a hidden atom's
    default as a fact: the plan must light both rooms, since either may be dark."""
    place = UserType("Place")
    room = UserType("Room", place)
    at = Fluent("At", BoolType(), p=place)
    lit = Fluent("lit", BoolType(), r=room)
    move = InstantaneousAction("Move", a=place, b=place)
    a, b = move.parameters
    move.add_precondition(at(a))
    move.add_precondition(Not(Equals(a, b)))
    move.add_effect(at(b), True)
    move.add_effect(at(a), False)
    light = InstantaneousAction("light-Up", r=room)
    x = Variable("x", room)
    light.add_precondition(Or(at(light.parameter("r")), Exists(at(x), x)))
    light.add_effect(lit(light.parameter("r")), True)
    problem = ContingentProblem("Rooms")
    problem.add_fluent(at, default_initial_value=False)
    problem.add_fluent(lit, default_initial_value=True)
    problem.add_actions([move, light])
    hall, r1, r2 = Object("Hall", place), Object("R1", room), Object("r2", room)
    problem.add_objects([hall, r1, r2])
    problem.set_initial_value(at(hall), True)
    problem.add_oneof_initial_constraint([lit(r1), lit(r2)])
    problem.add_or_initial_constraint([lit(r1), at(r1)])
    for goal in (at(r2), lit(r1), lit(r2)):
        problem.add_goal(goal)
    problem.add_quality_metric(MinimizeActionCosts({move: Int(3), light: Int(1)}))
    with OneshotPlanner(name="confplan") as planner:
        result = planner.solve(problem)
    assert result.status in (Up.SOLVED_SATISFICING, Up.SOLVED_OPTIMALLY)
    assert sorted(map(str, result.plan.actions)) == ["Move(Hall, r2)", "light-Up(R1)", "light-Up(r2)"]


def test_anytime_yields_each_shorter_plan():
    problem = chores()
    with AnytimePlanner(name="confplan", params={"jobs": 1}) as planner:
        results = list(planner.get_solutions(problem, timeout=60))
    intermediate = [len(r.plan.actions) for r in results if r.status == Up.INTERMEDIATE]
    assert len(intermediate) >= 2 and intermediate == sorted(set(intermediate), reverse=True)
    assert intermediate[0] == 8 and intermediate[-1] == 2
    # samples proves the plan of two steps a shortest one.
    assert results[-1].status == Up.SOLVED_OPTIMALLY and len(results[-1].plan.actions) == 2
    assert valid(problem, results[-1].plan)


def processes_with(token):
    found = []
    for entry in Path("/proc").iterdir():
        try:
            if (entry.name.isdigit() and int(entry.name) != os.getpid()
                    and token.encode() in (entry / "environ").read_bytes()):
                found.append(int(entry.name))
        except OSError:
            pass  # ended meanwhile, or not ours to read
    return found


def test_time_limit_reached_is_a_timeout_and_nothing_outlives_it(monkeypatch):
    # Every process the run starts inherits this variable.
    run = str(uuid.uuid4())
    monkeypatch.setenv("CONFPLAN_TEST_RUN", run)
    token = f"CONFPLAN_TEST_RUN={run}"
    with OneshotPlanner(name="confplan", params={"jobs": 2}) as planner:
        result = planner.solve(counter(), timeout=1)
    assert result.status == Up.TIMEOUT and result.plan is None
    deadline = time.monotonic() + 5
    while processes_with(token) and time.monotonic() < deadline:
        time.sleep(0.05)
    assert processes_with(token) == []


def test_sensing_and_numeric_problems_are_not_taken():
    problem = bomb_in_the_toilet()
    look = SensingAction("look")
    look.add_observed_fluent(problem.fluent("clogged")())
    problem.add_action(look)
    with OneshotPlanner(name="confplan") as planner:
        assert planner.solve(problem).status == Up.UNSUPPORTED_PROBLEM
    numeric = chores()
    swept = Fluent("swept", IntType())
    numeric.add_fluent(swept, default_initial_value=0)
    numeric.action("sweep").add_increase_effect(swept, 1)
    assert not confplan.engine.ConfplanEngine.supports(numeric.kind)
    assert confplan.engine.ConfplanEngine.supports(chores().kind)
    assert confplan.engine.ConfplanEngine.supports(bomb_in_the_toilet().kind)


@pytest.mark.parametrize("imports", [
    "import unified_planning.shortcuts as up; import confplan",
    "import confplan.engine; import unified_planning.shortcuts as up",
])
def test_engine_registered_once_whatever_is_imported_first(imports):
    code = f"{imports}; print(up.get_environment().factory.preference_list.count('confplan'))"
    python = str(Path(confplan.engine.__file__).parents[1])
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                         env={**os.environ, "PYTHONPATH": python}, cwd=Path(python).parent)
    assert out.stdout.strip() == "1", out.stderr
