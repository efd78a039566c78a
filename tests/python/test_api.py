"""confplan.solve and confplan.validate on files and on text; what the record tells."""
import re

import pytest

import confplan
from confplan import Action, Status

from conftest import TOP


def test_statuses_are_those_of_the_header():
    header = (TOP / "common" / "exit_status.h").read_text()
    front_door = header[header.index("namespace front_door"):]
    named = dict(re.findall(r"^\s+([A-Z_]+) = (\d+),", front_door, re.M))
    assert {name: int(code) for name, code in named.items()} == {s.name: s.value for s in Status}


def test_pair_of_files_then_its_plan_validated_and_refused_without_its_last_step(toilet):
    result = confplan.solve(*toilet, jobs=2)
    assert result.status == Status.SOLVED
    assert result.length == result.cost == len(result.plan) == 4
    assert [str(step) for step in result.plan[1::2]] in (["(dunk p1)", "(dunk p2)"], ["(dunk p2)", "(dunk p1)"])
    assert result.method in result.log and "plan found and validated" in result.log

    verdict = confplan.validate(*toilet, result.plan)
    assert verdict.valid and verdict.status == Status.SOLVED
    short = confplan.validate(*toilet, [str(step) for step in result.plan[:-1]])
    assert not short.valid and short.status == Status.PLAN_INVALID
    assert "goal" in short.reason


def test_text_inputs_unsolvable_and_proven_shortest():
    domain = """(define (domain lamp)
      (:predicates (on) (broken))
      (:action switch :parameters () :precondition (not (broken)) :effect (on)))"""
    solved = confplan.solve(domain, "(define (problem p) (:domain lamp) (:init (unknown (on))) (:goal (on)))",
                            method="samples", anytime=True, time_limit=30)
    assert solved.plan == [Action("switch")] and solved.shortest
    proof = confplan.solve(domain, "(define (problem p) (:domain lamp) (:init (broken)) (:goal (on)))",
                           method="exact")
    assert proof.status == Status.UNSOLVABLE and proof.plan is None and proof.message


def test_typo_raises_with_each_location(toilet, tmp_path):
    domain, problem = toilet
    typo = tmp_path / "typo-domain.pddl"
    typo.write_text(domain.read_text().replace("(not (clogged))))", "(not (clogd))))"))
    with pytest.raises(confplan.InputError) as raised:
        confplan.solve(typo, problem)
    assert raised.value.messages == [f"{typo}:13:19: error: undefined predicate clogd (did you mean clogged?)"]
    # PDDL text is named as the file it stands for.
    with pytest.raises(confplan.InputError) as raised:
        confplan.solve(domain.read_text(), "(define (problem q) (:domain toilet) (:objects p1 - package)\n"
                                           "  (:init (armed p1 p2)) (:goal (clogged)))")
    assert raised.value.messages == ["problem.pddl:2:11: error: predicate armed takes 1 argument, not 2"]
