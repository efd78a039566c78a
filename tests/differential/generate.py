#!/usr/bin/env python3
"""Random small conformant problems, reproducible from one integer seed.

    generate.py SEED [--out DIR]

Writes DIR/domain.pddl and DIR/problem.pddl (default: both to standard
output) and prints the constructs the problem holds. As a module,
generate(seed) returns a Problem with the two texts and the constructs.

The problems are small (2-4 objects, 3-6 basic predicates, 2-5 actions, at
most 10 atoms open initially) and cover what the reference reads: typing with
a subtype and either types, constants, equality in every position, every
connective and quantifier, empty (and) and (or), conditional and universal
effects with add/delete conflicts on one atom, derived predicates (a few
recursive), oneof/or/unknown/not in :init, and oneof in effects in a minority
of problems. Most goals are taken from a random walk over belief states (so
a plan of at most 5 steps exists); the others are random, and often cannot be
reached.
"""
import argparse
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
import refplan  # noqa: E402

PARENT = {"object": None, "cell": "object", "item": "object", "gem": "item"}
# Argument types a predicate or parameter may have.
ARG_TYPES = [("cell",), ("item",), ("gem",), ("object",), ("cell", "gem")]
PREDICATE_NAMES = ["at", "lit", "held", "mark", "near", "ok", "full", "clean", "wet", "seen"]
DERIVED_NAMES = ["ready", "safe", "reach"]
ACTION_NAMES = ["move", "push", "toggle", "grab", "reset", "paint", "drop"]

# The requirement each construct needs, in the order they are declared.
REQUIREMENTS = [
    (":typing", None),
    (":equality", "equality"),
    (":negative-preconditions", "not"),
    (":disjunctive-preconditions", "or"),
    (":disjunctive-preconditions", "imply"),
    (":existential-preconditions", "exists"),
    (":universal-preconditions", "forall"),
    (":conditional-effects", "when"),
    (":conditional-effects", "forall-effect"),
    (":derived-predicates", "derived"),
    (":non-deterministic", "effect-oneof"),
]


def subtype(t, u):
    while t is not None:
        if t == u:
            return True
        t = PARENT[t]
    return False


def fits(term_types, arg_types):
    """Every value of a term of TERM_TYPES is of one of ARG_TYPES."""
    return all(any(subtype(t, a) for a in arg_types) for t in term_types)


def type_expr(types):
    return types[0] if len(types) == 1 else ["either"] + list(types)


def sx(expr):
    return expr if isinstance(expr, str) else "(" + " ".join(sx(e) for e in expr) + ")"


class Problem:
    def __init__(self, seed, domain, problem, constructs):
        self.seed = seed
        self.domain = domain
        self.problem = problem
        self.constructs = constructs  # sorted list of names


class Generator:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.seed = seed
        self.constructs = set()
        self.counter = 0

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, items):
        return items[self.rng.randrange(len(items))]

    def fresh(self):
        self.counter += 1
        return f"?v{self.counter}"

    # -------- terms and atoms

    def candidates(self, arg_types, scope, avail):
        """The terms that may stand for an argument of ARG_TYPES: variables of SCOPE
        and objects of AVAIL."""
        vs = [v for v, t in scope if fits(t, arg_types)]
        os_ = [o for o, t in avail if fits((t,), arg_types)]
        return vs, os_

    def atom(self, scope, avail, preds, want_var=None):
        """A random atom of one of PREDS over the terms in reach, or None; with WANT_VAR,
        one that uses that variable when possible."""
        order = list(preds)
        self.rng.shuffle(order)
        best = None
        for name, arg_types in order:
            args = []
            for types in arg_types:
                vs, os_ = self.candidates(types, scope, avail)
                if want_var and want_var in vs and want_var not in args:
                    args.append(want_var)
                elif vs and (not os_ or self.chance(0.7)):
                    args.append(self.pick(vs))
                elif os_:
                    args.append(self.pick(os_))
                else:
                    break
            else:
                found = [name] + args
                if want_var is None or want_var in args:
                    return found
                best = best or found
        return best

    # -------- formulas

    def equality(self, scope, avail, ctx):
        terms = [v for v, _ in scope]
        if not terms and ctx != "goal":
            return None
        objs = [o for o, _ in avail]
        a = self.pick(terms) if terms else self.pick(objs)
        # Mostly terms that can be the same object, so the test is not constant.
        pool = [t for t in terms + objs if t != a]
        if not pool:
            return None
        b = self.pick(pool)
        self.constructs.update(["equality", f"equality-{ctx}"])
        eq = ["=", a, b]
        if self.chance(0.35):
            self.constructs.update(["not", "equality-negated"])
            return ["not", eq]
        return eq

    def literal(self, scope, avail, preds, ctx):
        if self.chance(0.25):
            eq = self.equality(scope, avail, ctx)
            if eq:
                return eq
        a = self.atom(scope, avail, preds)
        if a is None:
            return ["and"]
        if self.chance(0.35):
            self.constructs.add("not")
            return ["not", a]
        return a

    def formula(self, scope, avail, preds, depth, ctx):
        if depth <= 0 or self.chance(0.35):
            return self.literal(scope, avail, preds, ctx)
        kind = self.rng.choices(
            ["and", "or", "not", "imply", "exists", "forall", "empty"],
            [20, 20, 8, 8, 15, 15, 6])[0]
        if kind == "empty":
            kind = self.pick(["and", "or"])
            self.constructs.add(f"empty-{kind}")
            if kind == "or":
                self.constructs.add("or")
                # An empty or is false; in a disjunction it does no harm.
                return ["or", ["or"], self.formula(scope, avail, preds, depth - 1, "or")]
            return ["and"]
        if kind in ("and", "or"):
            self.constructs.add(kind)
            return [kind] + [self.formula(scope, avail, preds, depth - 1, kind)
                             for _ in range(self.rng.randint(2, 3))]
        if kind == "not":
            self.constructs.add("not")
            return ["not", self.formula(scope, avail, preds, depth - 1, "not")]
        if kind == "imply":
            self.constructs.add("imply")
            return ["imply", self.formula(scope, avail, preds, depth - 1, "imply"),
                    self.formula(scope, avail, preds, depth - 1, "imply")]
        self.constructs.add(kind)
        v = self.fresh()
        types = self.pick(self.var_types)
        if len(types) > 1:
            self.constructs.add("either-type")
        inner = scope + [(v, types)]
        body = self.formula(inner, avail, preds, depth - 1, kind)
        return [kind, [v, "-", type_expr(types)], body]

    # -------- the domain

    def make_objects(self):
        n = self.pick([2, 3, 3, 4, 4])
        types = [self.rng.choices(["cell", "item", "gem"], [45, 20, 35])[0] for _ in range(n)]
        if "cell" not in types:
            types[0] = "cell"
        counts = {}
        objects = []
        for t in types:
            counts[t] = counts.get(t, 0) + 1
            objects.append([t[0] + str(counts[t]), t])
        n_constants = self.rng.choices([0, 1, 2], [40, 45, 15])[0]
        self.constants = []
        for _ in range(n_constants):
            o = objects.pop(self.rng.randrange(len(objects)))
            o[0] = o[0][0] + "0" + o[0][1:]  # c0, g01: a constant's name says so
            self.constants.append(tuple(o))
        self.objects = [tuple(o) for o in objects]
        if self.constants:
            self.constructs.add("constants")
        self.everything = sorted(self.constants + self.objects)
        present = {t for _, t in self.everything}
        if "gem" in present:
            self.constructs.add("typing-subtype")
        # Variables range mostly over types that have objects; now and then one that has none.
        self.var_types = [t for t in ARG_TYPES if any(fits((o,), t) for o in present)]
        if self.chance(0.1):
            self.var_types += [t for t in ARG_TYPES if t not in self.var_types]

    def ground_count(self, arg_types):
        count = 1
        for types in arg_types:
            count *= sum(1 for _, t in self.everything if fits((t,), types))
        return count

    def make_predicates(self):
        names = PREDICATE_NAMES[:]
        self.rng.shuffle(names)
        self.basic = []
        target = self.rng.randint(3, 6)
        atoms = 0
        self.recursive = self.chance(0.12)
        if self.recursive:
            t = self.pick([("cell",), ("object",)])
            self.basic.append(("near", (t, t)))
            names.remove("near")
            atoms += self.ground_count((t, t))
        # A sweep: an unknown case per object of a type, each handled by a step of its
        # own (the step perhaps blocked until another action clears the way), which
        # makes conformant plans of several steps.
        self.sweep = None
        sweep_types = [t for t in (("cell",), ("item",), ("object",)) if self.ground_count((t,)) >= 2]
        if sweep_types and self.chance(0.5):
            t = max(sweep_types, key=lambda t: (self.ground_count((t,)), self.rng.random()))
            case = names.pop()
            blocker = names.pop() if self.chance(0.6) else None
            self.sweep = (case, t, blocker)
            self.basic.append((case, (t,)))
            atoms += self.ground_count((t,))
            if blocker:
                self.basic.append((blocker, ()))
                atoms += 1
            self.constructs.add("sweep")
        for _ in range(100):
            if len(self.basic) >= target or not names:
                break
            arity = self.rng.choices([0, 1, 2], [25, 50, 25])[0]
            arg_types = tuple(self.pick(ARG_TYPES) for _ in range(arity))
            count = self.ground_count(arg_types)
            if count == 0 and self.chance(0.7) or atoms + count > 24:
                continue
            atoms += count
            self.basic.append((names.pop(), arg_types))
        self.basic.sort()
        for _, arg_types in self.basic:
            if any(len(t) > 1 for t in arg_types):
                self.constructs.add("either-type")

    def make_derived(self):
        self.derived = []
        self.rules = []
        n = 1 if self.recursive else self.rng.choices([0, 1, 2], [45, 40, 15])[0]
        if not n:
            return
        self.constructs.add("derived")
        names = DERIVED_NAMES[:]
        self.rng.shuffle(names)
        for i in range(n):
            name = names.pop()
            if self.recursive:
                edge_types = dict(self.basic)["near"]
                arg_types = (edge_types[0],)
            else:
                arg_types = tuple(self.pick(self.var_types) for _ in range(self.rng.randint(0, 1)))
            head = [(f"?h{j}", t) for j, t in enumerate(arg_types)]
            preds = self.basic + self.derived
            if self.recursive:
                self.constructs.add("derived-recursive")
                x, = (v for v, _ in head)
                y = self.fresh()
                t = arg_types[0]
                step = [["near", y, x]]
                if self.chance(0.5):
                    step.insert(0, ["not", ["=", y, x]])
                    self.constructs.update(["equality", "equality-derived", "not", "equality-negated"])
                base = self.formula(head, self.constants, self.basic, 1, "derived")
                body = ["or", base, ["exists", [y, "-", type_expr(t)], ["and", [name, y]] + step]]
                self.constructs.update(["or", "exists", "and"])
            else:
                body = self.formula(head, self.constants, preds, 2, "derived")
                if self.derived and self.chance(0.6):
                    # A rule over the negation of a lower derived predicate: stratified.
                    other = self.atom(head, self.constants, self.derived)
                    if other:
                        body = ["and", body, ["not", other]]
                        self.constructs.update(["derived-negation", "not", "and"])
            if self.mentions_not(body):
                self.constructs.add("derived-negation")
            typed_head = self.chance(0.6) or not head
            if not typed_head:
                self.constructs.add("derived-untyped-head")
            head_expr = [name]
            for v, t in head:
                head_expr += [v, "-", type_expr(t)] if typed_head else [v]
            self.rules.append(["rule", head_expr, body])
            self.derived.append((name, arg_types))

    def mentions_not(self, f):
        return isinstance(f, list) and (f[:1] == ["not"] or f[:1] == ["imply"]
                                        or any(self.mentions_not(g) for g in f[1:]))

    # -------- actions

    def effect_literal(self, scope, positive=None):
        a = self.atom(scope, self.constants, self.changeable)
        if a is None:
            return None
        if positive is None:
            positive = self.chance(0.6)
        return a if positive else ["not", a]

    def small_effect(self, scope):
        """A literal, a conjunction of two, or (in non-deterministic problems) a oneof."""
        if self.nondet and self.chance(0.3):
            return self.oneof(scope, nested=True)
        first = self.effect_literal(scope)
        if first and self.chance(0.3):
            second = self.effect_literal(scope)
            if second:
                return ["and", first, second]
        return first

    def oneof(self, scope, nested=False):
        self.constructs.add("effect-oneof")
        if nested:
            self.constructs.add("effect-oneof-nested")
        alts = []
        for _ in range(self.rng.randint(2, 3)):
            r = self.rng.random()
            if r < 0.15:
                alts.append(["and"])  # nothing happens
            elif r < 0.4:
                parts = [p for p in (self.effect_literal(scope), self.effect_literal(scope)) if p]
                alts.append(["and"] + parts)
            else:
                alts.append(self.effect_literal(scope) or ["and"])
        return ["oneof"] + alts

    def effects(self, scope):
        items = []
        for _ in range(self.rng.randint(1, 4)):
            kind = self.rng.choices(
                ["literal", "when", "forall", "conflict", "reset", "oneof"],
                [35, 28, 14, 12, 6, 15 if self.nondet else 0])[0]
            if kind == "literal":
                lit = self.effect_literal(scope)
                if lit:
                    items.append(lit)
            elif kind == "when":
                eff = self.small_effect(scope)
                if eff:
                    self.constructs.add("when")
                    items.append(["when", self.formula(scope, self.constants, self.preds, 2, "when"), eff])
            elif kind == "forall":
                types = self.pick(self.var_types)
                v = self.fresh()
                inner = scope + [(v, types)]
                a = self.atom(inner, self.constants, self.changeable, want_var=v)
                if a is None:
                    continue
                self.constructs.add("forall-effect")
                eff = a if self.chance(0.5) else ["not", a]
                if self.chance(0.5):
                    self.constructs.add("when")
                    cond = self.formula(inner, self.constants, self.preds, 1, "when")
                    eff = ["when", cond, eff]
                elif self.nondet and self.chance(0.3):
                    other = self.effect_literal(inner) or ["and"]
                    eff = ["oneof", eff, other]
                    self.constructs.update(["effect-oneof", "effect-oneof-nested"])
                items.append(["forall", [v, "-", type_expr(types)], eff])
            elif kind == "conflict":
                a = self.atom(scope, self.constants, self.changeable)
                if a is None:
                    continue
                self.constructs.add("add-delete-conflict")
                add_first = self.chance(0.5)
                if self.chance(0.25):
                    items += [a, ["not", a]] if add_first else [["not", a], a]
                else:
                    self.constructs.add("when")
                    cond = self.formula(scope, self.constants, self.preds, 1, "when")
                    if add_first:
                        items += [a, ["when", cond, ["not", a]]]
                    else:
                        items += [["not", a], ["when", cond, a]]
            elif kind == "reset":
                unary = [(n, t[0]) for n, t in self.changeable if len(t) == 1]
                if not unary:
                    continue
                name, types = self.pick(unary)
                vs, os_ = self.candidates(types, scope, self.constants)
                if not vs + os_:
                    continue
                self.constructs.update(["reset-idiom", "forall-effect", "add-delete-conflict"])
                v = self.fresh()
                items += [["forall", [v, "-", type_expr(types)], ["not", [name, v]]],
                          [name, self.pick(vs + os_)]]
            else:
                items.append(self.oneof(scope))
        if not items:
            items = [self.effect_literal(scope) or ["and"]]
        if len(items) == 1 and self.chance(0.5):
            return items[0]
        return ["and"] + items

    def precondition(self, scope):
        r = self.rng.random()
        if r < 0.12:
            return None
        if r < 0.17:
            self.constructs.add("empty-and")
            return ["and"]
        parts = []
        for _ in range(self.rng.randint(1, 3)):
            r = self.rng.random()
            if r < 0.45:
                a = self.atom(scope, self.constants, self.preds)
                if a:
                    if self.chance(0.3):
                        self.constructs.add("not")
                        a = ["not", a]
                    parts.append(a)
            elif r < 0.65:
                eq = self.equality(scope, self.constants, "precondition")
                if eq:
                    parts.append(eq)
            else:
                parts.append(self.formula(scope, self.constants, self.preds, 2, "precondition"))
        if len(parts) == 1 and self.chance(0.5):
            return parts[0]
        self.constructs.add("and")
        return ["and"] + parts

    def make_actions(self):
        self.nondet = self.chance(0.25)
        self.preds = self.basic + self.derived
        # Only the sweep's own actions change its atoms.
        self.changeable = [p for p in self.basic if not self.sweep or p[0] not in self.sweep[::2]]
        names = ACTION_NAMES[:]
        self.rng.shuffle(names)
        self.actions = []
        ground = 0
        chosen = names[:self.rng.randint(2, 5)]
        roles = chosen[:2]  # the sweep's step and the one that unblocks it
        for name in sorted(chosen):
            for _ in range(10):
                n_params = self.rng.choices([0, 1, 2], [25, 45, 30])[0]
                params = [(f"?{'ab'[i]}", self.pick(self.var_types)) for i in range(n_params)]
                count = self.ground_count([t for _, t in params])
                if 0 < count and ground + count <= 30:
                    break
            else:
                params, count = [], 1
            ground += count
            if self.sweep and name == roles[0]:
                params = [("?a", self.sweep[1])]
            if any(len(t) > 1 for _, t in params):
                self.constructs.add("either-type")
            action = [":action", name, ":parameters",
                      sum(([v, "-", type_expr(t)] for v, t in params), [])]
            pre = self.precondition(params)
            eff = self.effects(params)
            if self.sweep:
                case, _, blocker = self.sweep
                if name == roles[0]:
                    handle = ["not", [case, "?a"]]
                    if self.chance(0.3):
                        self.constructs.add("when")
                        handle = ["when", self.formula(params, self.constants, self.preds, 1, "when"), handle]
                    eff = ["and", handle] + ([eff] if self.chance(0.5) else []) + ([[blocker]] if blocker else [])
                    if self.chance(0.6):
                        pre = None
                    if blocker:
                        pre = ["and", ["not", [blocker]]] + ([pre] if pre else [])
                        self.constructs.update(["not", "and"])
                elif name == roles[1] and blocker:
                    eff = ["and", ["not", [blocker]], eff]
            if pre is not None:
                action += [":precondition", pre]
            action += [":effect", flat_effect(eff)]
            self.actions.append(action)

    # -------- the problem

    def make_init(self):
        atoms = []
        for name, arg_types in self.basic:
            pools = [[o for o, t in self.everything if fits((t,), types)] for types in arg_types]
            def expand(prefix, rest):
                if not rest:
                    atoms.append(tuple(prefix))
                    return
                for o in rest[0]:
                    expand(prefix + [o], rest[1:])
            expand([name], pools)
        free = atoms[:]
        self.rng.shuffle(free)
        statements = []
        target_open = self.rng.choices([0, 1, 2, 3, 4, 5, 6, 8, 10], [4, 8, 14, 16, 16, 14, 12, 10, 6])[0]
        opened, states = 0, 1
        if self.sweep:
            cases = [a for a in free if a[0] == self.sweep[0]]
            free = [a for a in free if a[0] != self.sweep[0]]
            kind = self.rng.choices(["oneof", "or", "unknown"], [50, 20, 30])[0]
            if kind == "unknown":
                statements += [["unknown", list(a)] for a in sorted(cases)]
                states = 2 ** len(cases)
            else:
                statements.append([kind] + [list(a) for a in sorted(cases)])
                states = len(cases) if kind == "oneof" else 2 ** len(cases) - 1
            self.constructs.add("init-" + kind)
            opened = len(cases)
        # At most 10 atoms left open.
        while free and opened < min(target_open, 10):
            room = 10 - opened
            kind = self.rng.choices(["unknown", "oneof", "or"], [35, 45, 20])[0]
            if kind == "unknown" or room < 2 or len(free) < 2:
                a = free.pop()
                statements.append(["unknown", list(a)])
                self.constructs.add("init-unknown")
                opened, states = opened + 1, states * 2
            elif kind == "or":
                alts = [free.pop() for _ in range(2)]
                statements.append(["or"] + [list(a) for a in alts])
                self.constructs.add("init-or")
                opened, states = opened + 2, states * 3
            else:
                alts = []
                for _ in range(self.rng.randint(2, 3)):
                    if len(free) >= 2 and room >= 3 and self.chance(0.25):
                        a, b = free.pop(), free.pop()
                        alts.append(["and", list(a), ["not", list(b)] if self.chance(0.5) else list(b)])
                        self.constructs.add("init-oneof-conjunction")
                        opened, room = opened + 2, room - 2
                    elif free and room >= 1:
                        alts.append(list(free.pop()))
                        opened, room = opened + 1, room - 1
                statements.append(["oneof"] + alts)
                self.constructs.add("init-oneof")
                states *= len(alts) + 1
            if states > 96:
                break
        facts = [list(a) for a in free if self.chance(0.3)]
        rest = [a for a in free if list(a) not in facts]
        nots = []
        if rest and self.chance(0.3):
            nots = [["not", list(self.pick(rest))]]
            self.constructs.add("init-not")
        self.init = sorted(facts) + statements + nots
        self.ground_atoms = atoms

    def text(self, goal):
        used = self.constructs
        reqs = [":strips"]
        for req, construct in REQUIREMENTS:
            if (construct is None or construct in used) and req not in reqs:
                reqs.append(req)
        lines = [f"(define (domain gen-{self.seed})",
                 "  " + sx([":requirements"] + reqs),
                 "  (:types cell item - object gem - item)"]
        if self.constants:
            lines.append("  " + sx([":constants"] + sum(([o, "-", t] for o, t in self.constants), [])))
        preds = []
        for name, arg_types in self.basic + self.derived:
            preds.append([name] + sum(([f"?x{i}", "-", type_expr(t)] for i, t in enumerate(arg_types)), []))
        lines.append("  " + sx([":predicates"] + preds))
        for rule in self.rules:
            lines.append(f"  (:derived {sx(rule[1])}\n     {sx(rule[2])})")
        for action in self.actions:
            a = [f"  (:action {action[1]}"]
            for key, value in zip(action[2::2], action[3::2]):
                a.append(f"   {key} {sx(value)}")
            lines.append("\n".join(a) + ")")
        domain = "\n".join(lines) + ")\n"
        objects = sum(([o, "-", t] for o, t in self.objects), [])
        problem = "\n".join([
            f"(define (problem gen-{self.seed}-p)",
            f"  (:domain gen-{self.seed})",
            "  " + sx([":objects"] + objects),
            "  (:init" + "".join("\n    " + sx(s) for s in self.init) + ")",
            f"  (:goal {sx(goal)}))",
        ]) + "\n"
        return domain, problem

    # -------- the goal

    def make_goal(self):
        """A goal: mostly one that a walk over belief states reaches, picked among a few
        for a shortest plan of a length drawn at random (0-5); else a random formula
        that does not already hold."""
        domain, problem = self.text(["and"])
        task = refplan.Task(domain, problem)

        def everywhere(f, states):
            g = task.formula(sx(f))
            return all(task.holds(g, {}, task.atoms(s)) for s in states)

        goal_preds = self.basic + self.derived
        derived_names = {n for n, _ in self.derived}
        before = set(self.constructs)

        def random_goal():
            for _ in range(5):
                self.constructs = before | {"goal-random"}
                f = self.formula([], self.everything, goal_preds, 2, "goal")
                if not everywhere(f, task.initial):
                    break
            if mentions(f, derived_names):
                self.constructs.add("goal-derived")
            return f

        if self.chance(0.2):
            return random_goal()
        ground = []
        for name, arg_types in goal_preds:
            pools = [[o for o, t in self.everything if fits((t,), types)] for types in arg_types]
            ground += [[name] + list(args) for args in _product(pools)]
        target = self.rng.choices([0, 1, 2, 3, 4, 5], [6, 16, 22, 22, 18, 16])[0]
        best = None
        for attempt in range(5):
            self.constructs = before | {"goal-reached"}
            goal = self.walk_goal(task, ground, everywhere, goal_preds, target)
            if self.sweep and attempt == 0 and self.chance(0.7):
                # Every case handled.
                case, t, _ = self.sweep
                handled = ["forall", ["?x", "-", type_expr(t)], ["not", [case, "?x"]]]
                goal = handled if self.chance(0.5) else ["and", handled, goal]
                self.constructs.update(["forall", "not"])
            if goal[0] == "not":
                self.constructs.add("not")
            if mentions(goal, derived_names):
                self.constructs.add("goal-derived")
            answer, steps = refplan.Task(domain, self.text(goal)[1]).solve(20000)
            length = len(steps) if answer == "plan" and len(steps) <= 5 else -1
            score = (length == target, min(length, target))
            if best is None or score > best[0]:
                best = (score, goal, set(self.constructs))
            if length == target or attempt == 0 and self.sweep and length >= 2:
                best = (score, goal, set(self.constructs))
                break
        if best[0][1] <= 0 < target:
            # Walks that make nothing new known: the domain is stuck; ask for more.
            return random_goal()
        self.constructs = best[2]
        return best[1]

    def walk_goal(self, task, ground, everywhere, goal_preds, target):
        """A goal that holds after a random walk of about TARGET steps: literals made
        known on the walk (and now and then a richer formula that holds there too)."""
        belief = task.initial
        for _ in range(min(5, target + self.rng.randint(0, 1))):
            applicable = [i for i in range(len(task.ground_actions))
                          if task.progress(belief, i) is not None]
            if not applicable:
                break
            belief = task.progress(belief, self.pick(applicable))
        literals = [(everywhere(lit, task.initial), lit)
                    for a in ground for lit in (a, ["not", a]) if everywhere(lit, belief)]
        fresh = [lit for known, lit in literals if not known]
        known = [lit for k, lit in literals if k]
        parts = []
        # Longer walks ask for more of what they made known, which takes more steps.
        for _ in range(self.rng.randint(1, 2 + target)):
            pool = fresh if fresh and (not known or self.chance(0.85)) else known
            if pool:
                parts.append(pool.pop(self.rng.randrange(len(pool))))
        for _ in range(6):
            if not self.chance(0.35):
                break
            saved = set(self.constructs)
            f = self.formula([], self.everything, goal_preds, 2, "goal")
            if everywhere(f, belief):
                parts.append(f)
                break
            self.constructs = saved
        if len(parts) == 1:
            return parts[0]
        self.constructs.add("and")
        return ["and"] + parts

    def generate(self):
        self.make_objects()
        self.make_predicates()
        self.make_derived()
        self.make_actions()
        self.make_init()
        goal = self.make_goal()
        domain, problem = self.text(goal)
        if self.chance(0.1):
            self.constructs.add("mixed-case")
            domain, problem = self.mix_case(domain), self.mix_case(problem)
        refplan.Task(domain, problem)  # the generator's own check: the reference reads it
        return Problem(self.seed, domain, problem, sorted(self.constructs))

    def mix_case(self, text):
        out = []
        for piece in _split_keep(text):
            if piece.strip() and piece not in "()" and self.chance(0.3):
                piece = piece.upper()
            out.append(piece)
        return "".join(out)


def flat_effect(e):
    """E with each and inside an and merged into it: an effect's and holds no and."""
    if e[0] == "and":
        parts = []
        for p in e[1:]:
            p = flat_effect(p)
            parts += p[1:] if p[0] == "and" else [p]
        return ["and"] + parts
    if e[0] in ("when", "forall"):
        return e[:2] + [flat_effect(e[2])]
    if e[0] == "oneof":
        return ["oneof"] + [flat_effect(a) for a in e[1:]]
    return e


def mentions(f, names):
    """Whether formula F uses one of the predicates NAMES."""
    return isinstance(f, list) and bool(f) and (
        f[0] in names or any(mentions(g, names) for g in f[1:]))


def _product(pools):
    if not pools:
        yield ()
        return
    for o in pools[0]:
        for rest in _product(pools[1:]):
            yield (o,) + rest


def _split_keep(text):
    import re
    return re.findall(r"[()]|\s+|[^\s()]+", text)


def generate(seed):
    """The problem of SEED: a Problem with .domain, .problem and .constructs."""
    return Generator(seed).generate()


def main():
    ap = argparse.ArgumentParser(description="Write a random small conformant problem.")
    ap.add_argument("seed", type=int)
    ap.add_argument("--out", help="folder for domain.pddl and problem.pddl")
    args = ap.parse_args()
    p = generate(args.seed)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        with open(os.path.join(args.out, "domain.pddl"), "w") as f:
            f.write(p.domain)
        with open(os.path.join(args.out, "problem.pddl"), "w") as f:
            f.write(p.problem)
    else:
        sys.stdout.write(p.domain + "\n" + p.problem)
    print("; constructs: " + " ".join(p.constructs))


if __name__ == "__main__":
    main()
