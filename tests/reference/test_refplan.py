#!/usr/bin/env python3
"""Checks of the reference planner on small problems whose answers are known by hand.

    test_refplan.py

Each case is a domain and a problem with what must hold: the number of initial
states, the answer of the search (a plan of a given length, "unsolvable"), and
plans that must be valid or invalid. Exits 1 on any failing check.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refplan  # noqa: E402


def domain(body, types="", constants=""):
    return f"""(define (domain d)
  (:requirements :strips :typing :equality :negative-preconditions :disjunctive-preconditions
   :existential-preconditions :universal-preconditions :conditional-effects
   :derived-predicates :non-deterministic)
  {types} {constants} {body})"""


def problem(objects, init, goal):
    return f"(define (problem p) (:domain d) (:objects {objects}) (:init {init}) (:goal {goal}))"


def plan(text):
    return refplan.read_plan(text)


# (name, domain, problem, expectations); expectations may hold
#   "states": the number of initial states,
#   "solve": (answer, length) with length None for no plan,
#   "valid" / "invalid": plans as text, each checked alone,
#   "limited": (max_members, answer) of a search that may hold at most that many
#   states in its belief states together.
CASES = [
    # Three initial states shift along a -> b -> c; the plan (ab) (bc) is found only
    # after belief states of 3, 2 and 2 states are stored, past a limit of 4.
    ("the search gives up past its limit of states held",
     domain("(:predicates (a) (b) (c)) "
            "(:action ab :effect (when (a) (and (b) (not (a))))) "
            "(:action bc :effect (when (b) (and (c) (not (b)))))"),
     problem("", "(oneof (a) (b) (c))", "(c)"),
     {"solve": ("plan", 2), "limited": (4, "unknown")}),
    # An add and a delete of one atom in one step: the add wins, whichever comes first
    # and whether or not a condition guards either.
    ("add wins over a conditional delete",
     domain("(:predicates (q) (s)) (:action a :effect (and (q) (when (s) (not (q)))))"),
     problem("", "(s)", "(q)"),
     {"solve": ("plan", 1), "valid": ["(a)"]}),
    ("add wins over a delete written first",
     domain("(:predicates (q) (s)) (:action a :effect (and (not (q)) (when (s) (q))))"),
     problem("", "(s) (q)", "(q)"),
     {"valid": ["(a)", "(a) (a)"]}),
    ("a delete alone deletes",
     domain("(:predicates (q) (s)) (:action a :effect (when (s) (not (q))))"),
     problem("", "(s) (q)", "(not (q))"),
     {"solve": ("plan", 1), "invalid": [""]}),
    ("the reset idiom keeps the atom it adds",
     domain("(:predicates (at ?c - cell)) (:action go :parameters (?c - cell)"
            " :effect (and (forall (?d - cell) (not (at ?d))) (at ?c)))", types="(:types cell)"),
     problem("c1 c2 c3 - cell", "(oneof (at c1) (at c2) (at c3))", "(and (at c2) (not (at c1)) (not (at c3)))"),
     {"states": 3, "solve": ("plan", 1), "valid": ["(go c2)"], "invalid": ["(go c1)"]}),
    # Every condition reads the state before the step: a toggle is not undone by itself.
    ("conditions read the state before the step",
     domain("(:predicates (p)) (:action flip :effect (and (when (p) (not (p))) (when (not (p)) (p))))"),
     problem("", "(p)", "(not (p))"),
     {"solve": ("plan", 1), "valid": ["(flip)", "(flip) (flip) (flip)"], "invalid": ["(flip) (flip)"]}),
    # Equality inside or, forall, when and not is evaluated for each binding; it does not
    # restrict which bindings exist.
    ("equality nested in a disjunction",
     domain("(:predicates (p ?x) (done)) (:action a :parameters (?x ?y)"
            " :precondition (or (= ?x ?y) (p ?x)) :effect (done))"),
     problem("o1 o2", "(p o1)", "(done)"),
     {"valid": ["(a o2 o2)", "(a o1 o2)", "(a o1 o1)"], "invalid": ["(a o2 o1)"]}),
    ("equality nested in forall and when",
     domain("(:predicates (q ?x) (r) (s)) (:action a :parameters (?x)"
            " :precondition (forall (?y) (or (= ?y ?x) (q ?y)))"
            " :effect (and (when (not (= ?x o1)) (r)) (when (exists (?z) (and (= ?z ?x) (q ?z))) (s))))",
            constants="(:constants o1)"),
     problem("o2 o3", "(q o2) (q o3)", "(and (r) (not (s)))"),
     {"solve": ("unsolvable", None), "invalid": ["(a o2)", "(a o1)"]}),
    ("equality nested in forall and when, the binding it admits",
     domain("(:predicates (q ?x) (r) (s)) (:action a :parameters (?x)"
            " :precondition (forall (?y) (or (= ?y ?x) (q ?y)))"
            " :effect (and (when (not (= ?x o1)) (r)) (when (exists (?z) (and (= ?z ?x) (q ?z))) (s))))",
            constants="(:constants o1)"),
     problem("o2 o3", "(q o1) (q o2)", "(and (r) (not (s)))"),
     {"solve": ("plan", 1), "valid": ["(a o3)"], "invalid": ["(a o1)", "(a o2)"]}),
    # (or) is false and (and) true, wherever they stand.
    ("an empty or never holds",
     domain("(:predicates (p) (q)) (:action a :precondition (or) :effect (p))"
            " (:action b :precondition (and) :effect (when (or) (q)))"),
     problem("", "", "(or (p) (q))"),
     {"solve": ("unsolvable", None), "invalid": ["(a)", "(b)"]}),
    ("an empty and holds",
     domain("(:predicates (p)) (:action a :effect (when (and) (p)))"),
     problem("", "", "(and (p) (and))"),
     {"solve": ("plan", 1), "valid": ["(a)"]}),
    ("a goal of (and) needs no step",
     domain("(:predicates (p)) (:action a :precondition (p) :effect (not (p)))"),
     problem("", "", "(and)"),
     {"solve": ("plan", 0), "valid": ["", ], "invalid": ["(a)"]}),
    # Derived predicates: negation of basic atoms and of a lower derived predicate, an
    # untyped head that takes the declared types, and recursion.
    ("derived with negation, stratified",
     domain("(:predicates (at ?c - cell) (free ?c - cell) (stuck))"
            " (:derived (free ?c) (not (at ?c)))"
            " (:derived (stuck) (not (exists (?c - cell) (free ?c))))"
            " (:action leave :parameters (?c - cell) :effect (not (at ?c)))",
            types="(:types cell)"),
     problem("c1 c2 - cell", "(at c1) (at c2)", "(and (free c1) (not (stuck)))"),
     {"solve": ("plan", 1), "valid": ["(leave c1)"], "invalid": ["", "(leave c2)"]}),
    # The least fixpoint: a cycle that nothing reaches stays unreached.
    ("recursive derived",
     domain("(:predicates (edge ?x ?y - node) (start ?x - node) (reach ?x - node))"
            " (:derived (reach ?x - node) (or (start ?x) (exists (?y - node) (and (reach ?y) (edge ?y ?x)))))"
            " (:action cut :parameters (?x ?y - node) :precondition (edge ?x ?y) :effect (not (edge ?x ?y)))"
            " (:action link :parameters (?x ?y - node) :effect (edge ?x ?y))",
            types="(:types node)"),
     problem("n1 n2 n3 n4 - node", "(start n1) (edge n1 n2) (edge n3 n4) (edge n4 n3)",
             "(and (reach n2) (not (reach n4)))"),
     {"solve": ("plan", 0), "valid": ["", "(cut n3 n4)", "(link n4 n1)"],
      "invalid": ["(link n2 n3)", "(cut n1 n2)", "(cut n2 n3)"]}),
    # oneof in an effect: one alternative each time, each oneof on its own.
    ("oneof in an effect",
     domain("(:predicates (p) (q)) (:action flip :effect (oneof (p) (not (p))))"
            " (:action set :effect (p)) (:action need :precondition (p) :effect (q))"),
     problem("", "", "(q)"),
     {"solve": ("plan", 2), "valid": ["(set) (need)", "(flip) (set) (need)"],
      "invalid": ["(flip) (need)", "(set) (flip) (need)"]}),
    ("two oneofs in one effect are independent",
     domain("(:predicates (a) (b) (c) (d))"
            " (:action go :effect (and (oneof (a) (b)) (when (a) (oneof (c) (and (d) (not (a)))))))"),
     problem("", "(a)", "(or (c) (d))"),
     {"successors": ("(go)", 4), "valid": ["(go)"], "invalid": [""]}),
    # The initial states: exactly one of a oneof, at least one of an or, either value of
    # an unknown atom, and false for every atom the init does not mention.
    ("oneof, or and unknown in the init",
     domain("(:predicates (a) (b) (c) (d) (e) (f)) (:action noop :effect (and))"),
     problem("", "(oneof (a) (b) (c)) (or (d) (e)) (unknown (f))", "(or (a) (b) (c))"),
     {"states": 3 * 3 * 2, "solve": ("plan", 0)}),
    # The closed world within a oneof: a, which only this oneof mentions, is
    # false when (b) is the alternative that holds: {a} and {b}, not {a, b}.
    ("oneof of conjunctions in the init",
     domain("(:predicates (a) (b) (c) (g)) (:action fix :precondition (or (a) (b)) :effect (g))"),
     problem("", "(oneof (and (a) (not (b))) (b))", "(and (g) (not (c)))"),
     {"states": 2, "solve": ("plan", 1)}),
    ("an atom another statement mentions is open beside a oneof",
     domain("(:predicates (a) (b) (g)) (:action fix :precondition (or (a) (b)) :effect (g))"),
     problem("", "(oneof (and (a) (not (b))) (b)) (unknown (a))", "(g)"),
     {"states": 3, "solve": ("plan", 1)}),
    ("atoms the init does not mention are false",
     domain("(:predicates (a) (b)) (:action noop :effect (and))"),
     problem("", "(a)", "(not (b))"),
     {"states": 1, "solve": ("plan", 0)}),
    # Types: subtypes, either, constants in quantifiers and parameters; steps the
    # problem lacks make a plan invalid.
    ("types, subtypes and either",
     domain("(:predicates (done ?x - object) (all)) (:action mark :parameters (?x - (either cell gem))"
            " :effect (done ?x))"
            " (:action check :precondition (forall (?g - item) (done ?g)) :effect (all))",
            types="(:types cell item - object gem - item)", constants="(:constants g0 - gem)"),
     problem("c1 - cell g1 - gem i1 - item", "(done i1)", "(all)"),
     {"solve": ("plan", 3), "valid": ["(mark g0) (mark g1) (check)", "(mark g1) (mark c1) (mark g0) (check)"],
      "invalid": ["(mark g1) (check)", "(mark i1) (mark g0) (mark g1) (check)",
                  "(mark g9)", "(jump)", "(mark g1 g0)"]}),
    ("names and keywords in any case",
     """(DEFINE (DOMAIN D) (:REQUIREMENTS :STRIPS) (:PREDICATES (P ?X)) (:ACTION SET :PARAMETERS (?X)
         :EFFECT (P ?X)))""",
     "(define (problem p) (:domain d) (:objects O1) (:init) (:goal (p o1)))",
     {"solve": ("plan", 1), "valid": ["(SET o1)"]}),
    # A conformant plan must work from every initial state.
    ("the bomb in one of two packages",
     domain("(:predicates (armed ?p - pkg) (clogged))"
            " (:action dunk :parameters (?p - pkg) :precondition (not (clogged))"
            "  :effect (and (not (armed ?p)) (clogged)))"
            " (:action flush :effect (not (clogged)))", types="(:types pkg)"),
     problem("p1 p2 - pkg", "(oneof (armed p1) (armed p2))", "(forall (?p - pkg) (not (armed ?p)))"),
     {"states": 2, "solve": ("plan", 3), "valid": ["(dunk p1) (flush) (dunk p2)"],
      "invalid": ["(dunk p1)", "(dunk p1) (dunk p2)"]}),
]

BAD_INPUTS = [
    ("a fact stated false", domain("(:predicates (a))"), problem("", "(a) (not (a))", "(a)")),
    ("a derived atom in an effect",
     domain("(:predicates (a) (b)) (:derived (b) (a)) (:action x :effect (b))"), problem("", "", "(a)")),
    ("a derived predicate over its own negation",
     domain("(:predicates (a) (b)) (:derived (b) (not (b)))"), problem("", "", "(a)")),
    ("a free variable", domain("(:predicates (a ?x)) (:action x :precondition (a ?y) :effect (a ?y))"),
     problem("o", "", "(a o)")),
    ("an argument of the wrong type",
     domain("(:predicates (a ?x - cell))", types="(:types cell gem)"), problem("g - gem", "(a g)", "(a g)")),
]


def check_case(name, domain_text, problem_text, expect):
    failures = []
    task = refplan.Task(domain_text, problem_text)
    if "states" in expect and len(task.initial) != expect["states"]:
        failures.append(f"{len(task.initial)} initial states, expected {expect['states']}")
    if "solve" in expect:
        answer, steps = task.solve()
        got = (answer, len(steps) if steps is not None else None)
        if got != expect["solve"]:
            failures.append(f"solve gave {got}, expected {expect['solve']}")
        elif answer == "plan":
            ok, why = task.validate(steps)
            if not ok:
                failures.append(f"its own plan is invalid: {why}")
    for verdict in ("valid", "invalid"):
        for text in expect.get(verdict, []):
            ok, why = task.validate(plan(text))
            if ok != (verdict == "valid"):
                failures.append(f"plan [{text}] is {'valid' if ok else 'invalid: ' + why}, expected {verdict}")
    if "limited" in expect:
        members, answer = expect["limited"]
        got, _ = task.solve(max_members=members)
        if got != answer:
            failures.append(f"solve within {members} states gave {got}, expected {answer}")
    if "successors" in expect:
        step, count = expect["successors"]
        index, _ = task.action_index(plan(step)[0])
        got = sum(len(task.successors(s, index)) for s in task.initial)
        if got != count:
            failures.append(f"{step} has {got} outcomes, expected {count}")
    return failures


def main():
    failed = 0
    for name, domain_text, problem_text, expect in CASES:
        try:
            failures = check_case(name, domain_text, problem_text, expect)
        except refplan.InputError as e:
            failures = [f"input error: {e}"]
        print(("FAIL " if failures else "ok   ") + name)
        for f in failures:
            print("     " + f)
        failed += bool(failures)
    for name, domain_text, problem_text in BAD_INPUTS:
        try:
            refplan.Task(domain_text, problem_text)
            print(f"FAIL {name}: read without an error")
            failed += 1
        except refplan.InputError as e:
            print(f"ok   {name}: {e}")
    print(f"{failed} failing" if failed else "all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
