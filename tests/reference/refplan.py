#!/usr/bin/env python3
"""A reference reading of conformant PDDL problems, for checking confplan.

    refplan.py DOMAIN PROBLEM --validate PLAN
    refplan.py DOMAIN PROBLEM --solve [--max-belief-states N]

Written from the PDDL semantics alone and kept small, so that its answers can
be trusted where confplan's are in question. Everything runs on complete
states: the initial belief state is the set of every complete state the
:init admits, and a plan is executed in each of them (and in every outcome of
every non-deterministic effect).

--validate prints "valid" (status 0) or "invalid: REASON" (status 1).
--solve searches belief states breadth first and prints a shortest plan
(status 0), "unsolvable" when the reachable belief space holds no plan
(status 11) or "unknown" when more than N belief states were met (status 12).
An input the reference cannot read is status 33.

The semantics, in short:
  - types form a hierarchy under "object"; (either A B) is the union;
    quantifiers and parameters range over the problem's objects and the
    domain's constants of the type;
  - "=" compares the objects bound to its terms, wherever it stands;
  - (and) holds, (or) does not;
  - all effects of a step are computed on the state before it; then, atom
    by atom, deletes apply first and adds after, so an add wins;
  - a oneof in an effect makes exactly one of its alternatives happen, each
    time and for each oneof independently;
  - derived atoms hold exactly when the rules derive them from the basic
    atoms of the state (least fixpoint per stratum, negation only on lower
    strata);
  - :init states facts, (not A), (unknown A), (oneof F ...) (exactly one
    holds) and (or F ...) (at least one); atoms it does not mention are false,
    and an atom that only one oneof mentions is false unless the alternative
    that holds mentions it (the closed world within a oneof).

As a module: load() or Task(domain_text, problem_text), then Task.solve(),
Task.validate(steps), Task.ground_actions and read_plan().
"""
import argparse
import itertools
import re
import sys
from collections import deque

VALID, INVALID, UNSOLVABLE, UNKNOWN, INPUT_ERROR = 0, 1, 11, 12, 33


class InputError(Exception):
    """The input is not PDDL the reference reads."""


# ---------------------------------------------------------------- s-expressions

def parse_sexprs(text):
    """The list of top-level expressions of TEXT: nested lists of lower-case words."""
    text = re.sub(r";[^\n]*", "", text)
    stack = [[]]
    for token in re.findall(r"[()]|[^\s()]+", text):
        if token == "(":
            stack.append([])
        elif token == ")":
            if len(stack) == 1:
                raise InputError("unbalanced ')'")
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(token.lower())
    if len(stack) != 1:
        raise InputError("unclosed '('")
    return stack[0]


def sections(expr, kind):
    """The name and the sections of (define (KIND name) (:section ...) ...)."""
    if not (isinstance(expr, list) and len(expr) >= 2 and expr[0] == "define"
            and isinstance(expr[1], list) and len(expr[1]) == 2 and expr[1][0] == kind):
        raise InputError(f"expected (define ({kind} NAME) ...)")
    out = []
    for sec in expr[2:]:
        if not (isinstance(sec, list) and sec and isinstance(sec[0], str) and sec[0].startswith(":")):
            raise InputError(f"bad section {show(sec)}")
        out.append(sec)
    return expr[1][1], out


def show(expr):
    if isinstance(expr, list):
        return "(" + " ".join(show(e) for e in expr) + ")"
    return expr


def typed_list(items, default=("object",)):
    """[(name, type-or-either-list)] of a typed list; untyped names get DEFAULT."""
    out, pending, i = [], [], 0
    while i < len(items):
        item = items[i]
        if item == "-":
            if i + 1 >= len(items):
                raise InputError("'-' without a type")
            t = items[i + 1]
            if isinstance(t, list):
                if not t or t[0] != "either" or len(t) < 2 or not all(isinstance(x, str) for x in t[1:]):
                    raise InputError(f"bad type {show(t)}")
                types = tuple(t[1:])
            else:
                types = (t,)
            out += [(name, types) for name in pending]
            pending = []
            i += 2
        elif isinstance(item, str):
            pending.append(item)
            i += 1
        else:
            raise InputError(f"unexpected {show(item)} in a typed list")
    out += [(name, default) for name in pending]
    return out


# ---------------------------------------------------------------- the task

class Task:
    """A domain and a problem, read; the ground actions; the initial belief state."""

    def __init__(self, domain_text, problem_text):
        domain = parse_sexprs(domain_text)
        problem = parse_sexprs(problem_text)
        if len(domain) != 1 or len(problem) != 1:
            raise InputError("a domain file and a problem file with one definition each")
        self.parents = {"object": ()}
        self.objects = {}          # name -> frozenset of its types
        self.predicates = {}       # name -> tuple of argument typesets
        self.derived = set()       # names of derived predicates
        self.rules = []            # (head name, [(var, typeset)], body)
        self.actions = {}          # name -> (params, precondition, effect)
        self._typed_objects = {}   # typeset -> its objects, once all are declared
        self._read_domain(domain[0])
        self._read_problem(problem[0])
        self._stratify()
        self.ground_actions = sorted(
            (name, args) for name in self.actions
            for args in self._bindings(self.actions[name][0]))
        self._state_ids = {}
        self._states = []          # id -> (basic atoms, basic plus derived atoms)
        self._successors = {}      # (state id, action index) -> successor ids, or None
        self._goal_holds = {}      # state id -> bool
        self.initial = frozenset(self._intern(s) for s in self._initial_states())
        if not self.initial:
            raise InputError("the initial state admits no state")

    # -------- types

    def subtype(self, t, u):
        return t == u or u == "object" or any(self.subtype(p, u) for p in self.parents.get(t, ()))

    def _check_types(self, types):
        for t in types:
            if t not in self.parents:
                raise InputError(f"undeclared type {t}")
        return frozenset(types)

    def fits(self, term_types, arg_types):
        """Every value of a term of TERM_TYPES is of one of ARG_TYPES."""
        return all(any(self.subtype(t, a) for a in arg_types) for t in term_types)

    def is_of(self, obj, types):
        return any(self.subtype(d, t) for d in self.objects[obj] for t in types)

    def of_type(self, types):
        """The objects (and constants) of one of TYPES, sorted."""
        if types not in self._typed_objects:
            self._typed_objects[types] = [o for o in sorted(self.objects) if self.is_of(o, types)]
        return self._typed_objects[types]

    def _bindings(self, params):
        """Every tuple of objects for the typed variables PARAMS."""
        return itertools.product(*(self.of_type(t) for _, t in params))

    # -------- reading

    def _read_domain(self, expr):
        self.domain_name, secs = sections(expr, "domain")
        later = []
        for sec in secs:
            key = sec[0]
            if key == ":requirements":
                pass
            elif key == ":types":
                entries = typed_list(sec[1:])
                for name, _ in entries:
                    self.parents.setdefault(name, ())
                for name, parents in entries:
                    if name == "object":
                        continue
                    self.parents[name] = tuple(parents)
                    for p in parents:
                        self.parents.setdefault(p, ())
                for name in self.parents:
                    self._no_type_cycle(name, ())
            elif key in (":constants", ":predicates", ":derived", ":action"):
                later.append(sec)  # read below, once every type is known
            else:
                raise InputError(f"unsupported domain section {key}")
        for sec in later:
            if sec[0] == ":constants":
                self._declare_objects(sec[1:])
        for sec in later:
            if sec[0] == ":predicates":
                for atom in sec[1:]:
                    if not isinstance(atom, list) or not atom or not isinstance(atom[0], str):
                        raise InputError(f"bad predicate {show(atom)}")
                    if atom[0] in self.predicates or atom[0] == "=":
                        raise InputError(f"predicate {atom[0]} declared twice")
                    self.predicates[atom[0]] = tuple(
                        self._check_types(t) for _, t in self._params(atom[1:]))
        derived = [sec for sec in later if sec[0] == ":derived"]
        heads = []
        for sec in derived:
            if len(sec) != 3 or not isinstance(sec[1], list) or not sec[1] or not isinstance(sec[1][0], str):
                raise InputError(f"bad derived rule {show(sec)}")
            name = sec[1][0]
            params = self._params(sec[1][1:], default=None)
            if name not in self.predicates:
                self.predicates[name] = tuple(t or frozenset(["object"]) for _, t in params)
            declared = self.predicates[name]
            if len(declared) != len(params):
                raise InputError(f"derived {name}: {len(params)} arguments, declared {len(declared)}")
            # An untyped head variable takes the type the predicate declares.
            heads.append((name, [(v, t or declared[i]) for i, (v, t) in enumerate(params)]))
            self.derived.add(name)
        for sec, (name, params) in zip(derived, heads):
            self.rules.append((name, params, self._formula(sec[2], dict(params))))
        for sec in later:
            if sec[0] == ":action":
                self._read_action(sec)

    def _no_type_cycle(self, name, seen):
        if name in seen:
            raise InputError(f"type {name} is its own subtype")
        for p in self.parents.get(name, ()):
            self._no_type_cycle(p, seen + (name,))

    def _declare_objects(self, items):
        for name, types in typed_list(items):
            if name in self.objects:
                raise InputError(f"object {name} declared twice")
            self.objects[name] = self._check_types(types)

    def _params(self, items, default=("object",)):
        params = typed_list(items, default)
        names = [v for v, _ in params]
        for v in names:
            if not v.startswith("?"):
                raise InputError(f"expected a variable, got {v}")
        if len(set(names)) != len(names):
            raise InputError(f"a variable declared twice in {show(items)}")
        return [(v, t and self._check_types(t)) for v, t in params]

    def _read_action(self, sec):
        if len(sec) < 2 or not isinstance(sec[1], str):
            raise InputError("an action without a name")
        name = sec[1]
        if name in self.actions:
            raise InputError(f"action {name} declared twice")
        parts = sec[2:]
        if len(parts) % 2:
            raise InputError(f"action {name}: keywords and values do not pair up")
        fields = dict(zip(parts[0::2], parts[1::2]))
        for key in fields:
            if key not in (":parameters", ":precondition", ":effect"):
                raise InputError(f"action {name}: unsupported {key}")
        params = self._params(fields.get(":parameters", []))
        env = dict(params)
        pre = self._formula(fields[":precondition"], env) if ":precondition" in fields else ("and", ())
        eff = self._effect(fields[":effect"], env) if ":effect" in fields else ("and", ())
        self.actions[name] = (params, pre, eff)

    def _read_problem(self, expr):
        self.problem_name, secs = sections(expr, "problem")
        init = goal = None
        for sec in secs:
            key = sec[0]
            if key in (":domain", ":requirements"):
                pass
            elif key == ":objects":
                self._declare_objects(sec[1:])
            elif key == ":init":
                init = sec[1:]
            elif key == ":goal":
                if len(sec) != 2:
                    raise InputError(":goal takes one formula")
                goal = sec[1]
            else:
                raise InputError(f"unsupported problem section {key}")
        if goal is None:
            raise InputError("the problem has no :goal")
        self.goal = self._formula(goal, {})
        self.init = [self._init_statement(s) for s in (init or [])]

    def _term(self, term, env):
        """TERM's types: a variable's from ENV, an object's as declared."""
        if not isinstance(term, str):
            raise InputError(f"expected a term, got {show(term)}")
        if term.startswith("?"):
            if term not in env:
                raise InputError(f"free variable {term}")
            return env[term]
        if term not in self.objects:
            raise InputError(f"undeclared object {term}")
        return self.objects[term]

    def _atom(self, expr, env):
        name, terms = expr[0], expr[1:]
        if not isinstance(name, str) or name not in self.predicates:
            raise InputError(f"undeclared predicate in {show(expr)}")
        arg_types = self.predicates[name]
        if len(terms) != len(arg_types):
            raise InputError(f"{show(expr)}: {name} takes {len(arg_types)} arguments")
        for term, types in zip(terms, arg_types):
            term_types = self._term(term, env)
            if term.startswith("?"):
                ok = self.fits(term_types, types)
            else:
                ok = self.is_of(term, types)
            if not ok:
                raise InputError(f"{show(expr)}: {term} is not of type {' or '.join(sorted(types))}")
        return ("atom", name, tuple(terms))

    def _formula(self, expr, env):
        if not isinstance(expr, list) or not expr:
            raise InputError(f"expected a formula, got {show(expr) if expr != [] else '()'}")
        head = expr[0]
        if head == "and" or head == "or":
            return (head, tuple(self._formula(e, env) for e in expr[1:]))
        if head == "not":
            if len(expr) != 2:
                raise InputError(f"bad negation {show(expr)}")
            return ("not", self._formula(expr[1], env))
        if head == "imply":
            if len(expr) != 3:
                raise InputError(f"bad implication {show(expr)}")
            return ("imply", self._formula(expr[1], env), self._formula(expr[2], env))
        if head in ("exists", "forall"):
            if len(expr) != 3 or not isinstance(expr[1], list):
                raise InputError(f"bad quantifier {show(expr)}")
            params = self._params(expr[1])
            return (head, tuple(params), self._formula(expr[2], {**env, **dict(params)}))
        if head == "=":
            if len(expr) != 3:
                raise InputError(f"bad equality {show(expr)}")
            self._term(expr[1], env)
            self._term(expr[2], env)
            return ("=", expr[1], expr[2])
        return self._atom(expr, env)

    def _effect(self, expr, env):
        if not isinstance(expr, list) or not expr:
            raise InputError(f"expected an effect, got {show(expr)}")
        head = expr[0]
        if head == "and":
            return ("and", tuple(self._effect(e, env) for e in expr[1:]))
        if head == "oneof":
            if len(expr) < 2:
                raise InputError("an empty oneof in an effect")
            return ("oneof", tuple(self._effect(e, env) for e in expr[1:]))
        if head == "when":
            if len(expr) != 3:
                raise InputError(f"bad conditional effect {show(expr)}")
            return ("when", self._formula(expr[1], env), self._effect(expr[2], env))
        if head == "forall":
            if len(expr) != 3 or not isinstance(expr[1], list):
                raise InputError(f"bad universal effect {show(expr)}")
            params = self._params(expr[1])
            return ("forall", tuple(params), self._effect(expr[2], {**env, **dict(params)}))
        if head == "not":
            if len(expr) != 2 or not isinstance(expr[1], list):
                raise InputError(f"bad delete {show(expr)}")
            atom = self._atom(expr[1], env)
            kind = "del"
        else:
            atom = self._atom(expr, env)
            kind = "add"
        if atom[1] in self.derived or any(r[0] == atom[1] for r in self.rules):
            raise InputError(f"derived predicate {atom[1]} in an effect")
        return (kind, atom[1], atom[2])

    def _init_statement(self, expr):
        """An :init statement as ("fact"|"false"|"open"|"oneof"|"or"|"and", ...), ground."""
        if not isinstance(expr, list) or not expr:
            raise InputError(f"bad :init statement {show(expr)}")
        head = expr[0]
        if head == "and":
            return ("and", tuple(self._init_statement(e) for e in expr[1:]))
        if head in ("oneof", "or"):
            return (head, tuple(self._ground_formula(e) for e in expr[1:]))
        if head == "unknown":
            if len(expr) != 2:
                raise InputError(f"bad {show(expr)}")
            return ("open", self._ground_atom(expr[1]))
        if head == "not":
            if len(expr) != 2:
                raise InputError(f"bad {show(expr)}")
            return ("false", self._ground_atom(expr[1]))
        return ("fact", self._ground_atom(expr))

    def _ground_atom(self, expr):
        if not isinstance(expr, list) or not expr:
            raise InputError(f"expected an atom, got {show(expr)}")
        atom = self._atom(expr, {})
        if atom[1] in self.derived:
            raise InputError(f"derived predicate {atom[1]} in :init")
        return (atom[1],) + atom[2]

    def _ground_formula(self, expr):
        """An alternative of an :init oneof/or: a literal or a conjunction of them (or any
        and/or/not of atoms)."""
        if isinstance(expr, list) and expr and expr[0] in ("and", "or"):
            return (expr[0], tuple(self._ground_formula(e) for e in expr[1:]))
        if isinstance(expr, list) and expr and expr[0] == "not":
            if len(expr) != 2:
                raise InputError(f"bad {show(expr)}")
            return ("not", self._ground_formula(expr[1]))
        return ("atom", self._ground_atom(expr))

    # -------- derived predicates

    def _stratify(self):
        """Each derived predicate's stratum: at least that of what it uses, above that of
        what it uses negated."""
        uses = []  # (head, used derived predicate, negated)
        for name, _, body in self.rules:
            for used, negated in self._occurrences(body, False):
                if used in self.derived:
                    uses.append((name, used, negated))
        stratum = {p: 0 for p in self.derived}
        changed = True
        while changed:
            changed = False
            for head, used, negated in uses:
                need = stratum[used] + (1 if negated else 0)
                if stratum[head] < need:
                    stratum[head] = need
                    changed = True
                    if need > len(self.derived):
                        raise InputError(f"derived predicate {head} depends on its own negation")
        self.strata = [[r for r in self.rules if stratum[r[0]] == level]
                       for level in sorted(set(stratum.values()))]

    def _occurrences(self, f, negated):
        kind = f[0]
        if kind == "atom":
            yield f[1], negated
        elif kind in ("and", "or"):
            for g in f[1]:
                yield from self._occurrences(g, negated)
        elif kind == "not":
            yield from self._occurrences(f[1], not negated)
        elif kind == "imply":
            yield from self._occurrences(f[1], not negated)
            yield from self._occurrences(f[2], negated)
        elif kind in ("exists", "forall"):
            yield from self._occurrences(f[2], negated)

    def _with_derived(self, basic):
        """BASIC plus the derived atoms that hold in it."""
        atoms = set(basic)
        for rules in self.strata:
            changed = True
            while changed:
                changed = False
                for name, params, body in rules:
                    for values in self._bindings(params):
                        atom = (name,) + values
                        if atom not in atoms and self.holds(body, dict(zip((v for v, _ in params), values)), atoms):
                            atoms.add(atom)
                            changed = True
        return frozenset(atoms)

    # -------- evaluation

    def holds(self, f, binding, atoms):
        """Whether formula F holds under BINDING in the state whose true atoms are ATOMS."""
        kind = f[0]
        if kind == "atom":
            return (f[1],) + tuple(binding[t] if t[0] == "?" else t for t in f[2]) in atoms
        if kind == "=":
            a, b = (binding[t] if t[0] == "?" else t for t in f[1:])
            return a == b
        if kind == "not":
            return not self.holds(f[1], binding, atoms)
        if kind == "and":
            return all(self.holds(g, binding, atoms) for g in f[1])
        if kind == "or":
            return any(self.holds(g, binding, atoms) for g in f[1])
        if kind == "imply":
            return not self.holds(f[1], binding, atoms) or self.holds(f[2], binding, atoms)
        if kind in ("exists", "forall"):
            params = f[1]
            names = [v for v, _ in params]
            results = (self.holds(f[2], {**binding, **dict(zip(names, values))}, atoms)
                       for values in self._bindings(params))
            return any(results) if kind == "exists" else all(results)
        raise AssertionError(kind)

    def outcomes(self, e, binding, atoms):
        """The possible (adds, deletes) of effect E, as a set of pairs of frozensets."""
        kind = e[0]
        if kind in ("add", "del"):
            atom = frozenset([(e[1],) + tuple(binding[t] if t[0] == "?" else t for t in e[2])])
            return {(atom, frozenset())} if kind == "add" else {(frozenset(), atom)}
        if kind == "and":
            return self._all_of((self.outcomes(part, binding, atoms) for part in e[1]))
        if kind == "forall":
            names = [v for v, _ in e[1]]
            return self._all_of(self.outcomes(e[2], {**binding, **dict(zip(names, values))}, atoms)
                                for values in self._bindings(e[1]))
        if kind == "when":
            if self.holds(e[1], binding, atoms):
                return self.outcomes(e[2], binding, atoms)
            return {(frozenset(), frozenset())}
        if kind == "oneof":
            return set().union(*(self.outcomes(alt, binding, atoms) for alt in e[1]))
        raise AssertionError(kind)

    @staticmethod
    def _all_of(choices):
        """Every combination of one outcome from each of CHOICES, merged."""
        result = {(frozenset(), frozenset())}
        for options in choices:
            result = {(a1 | a2, d1 | d2) for a1, d1 in result for a2, d2 in options}
        return result

    # -------- states

    def _intern(self, basic):
        basic = frozenset(basic)
        sid = self._state_ids.get(basic)
        if sid is None:
            sid = len(self._states)
            self._state_ids[basic] = sid
            self._states.append((basic, self._with_derived(basic)))
        return sid

    def state(self, sid):
        """The basic atoms of state SID."""
        return self._states[sid][0]

    def _initial_states(self):
        """Every complete state the :init admits, each as its set of true atoms."""
        facts, false, constraints, mentioned, unknown = set(), set(), [], set(), []

        def read(statement):
            kind = statement[0]
            if kind == "and":
                for s in statement[1]:
                    read(s)
            elif kind == "fact":
                facts.add(statement[1])
            elif kind == "false":
                false.add(statement[1])
            elif kind == "open":
                mentioned.add(statement[1])
                unknown.append(statement[1])
            else:
                constraints.append(statement)
                for alt in statement[1]:
                    mentioned.update(self._init_atoms(alt))

        for statement in self.init:
            read(statement)
        if facts & false:
            raise InputError(f"{show_atom(min(facts & false))} is stated true and false")
        open_atoms = sorted(mentioned - facts - false)
        # Each constraint is checked as soon as the last of its open atoms is set.
        position = {a: i for i, a in enumerate(open_atoms)}
        due = [[] for _ in range(len(open_atoms) + 1)]
        for c in constraints:
            due[max((position[a] + 1 for alt in c[1] for a in self._init_atoms(alt) if a in position),
                    default=0)].append(c)
        states = []
        value = dict.fromkeys(facts, True)

        # Closed world within a oneof: an atom that no other statement mentions
        # holds only when the alternative that holds mentions it.
        statements_of = {}
        for a in unknown:
            statements_of[a] = statements_of.get(a, 0) + 1
        for c in constraints:
            for a in set().union(*(self._init_atoms(alt) for alt in c[1])):
                statements_of[a] = statements_of.get(a, 0) + 1
        only_in = {id(c): {a for a in set().union(*(self._init_atoms(alt) for alt in c[1]))
                           if statements_of[a] == 1 and a not in facts and a not in false}
                   for c in constraints if c[0] == "oneof"}

        def satisfied(c):
            holding = [alt for alt in c[1] if self._init_holds(alt, value)]
            if c[0] != "oneof":
                return len(holding) >= 1
            if len(holding) != 1:
                return False
            chosen = self._init_atoms(holding[0])
            return not any(value.get(a, False) for a in only_in[id(c)] - chosen)

        def extend(i):
            if not all(satisfied(c) for c in due[i]):
                return
            if i == len(open_atoms):
                states.append(frozenset(a for a, v in value.items() if v))
                return
            for v in (False, True):
                value[open_atoms[i]] = v
                extend(i + 1)
            del value[open_atoms[i]]

        extend(0)
        return states

    def _init_atoms(self, f):
        if f[0] == "atom":
            return {f[1]}
        if f[0] == "not":
            return self._init_atoms(f[1])
        return set().union(*(self._init_atoms(g) for g in f[1]))

    def _init_holds(self, f, value):
        if f[0] == "atom":
            return value.get(f[1], False)
        if f[0] == "not":
            return not self._init_holds(f[1], value)
        if f[0] == "and":
            return all(self._init_holds(g, value) for g in f[1])
        return any(self._init_holds(g, value) for g in f[1])

    def successors(self, sid, index):
        """The states action INDEX can lead to from state SID, or None where its
        precondition fails."""
        key = (sid, index)
        if key not in self._successors:
            name, args = self.ground_actions[index]
            params, pre, eff = self.actions[name]
            binding = dict(zip((v for v, _ in params), args))
            basic, atoms = self._states[sid]
            if not self.holds(pre, binding, atoms):
                result = None
            else:
                result = frozenset(self._intern((basic - deletes) | adds)
                                   for adds, deletes in self.outcomes(eff, binding, atoms))
            self._successors[key] = result
        return self._successors[key]

    def atoms(self, sid):
        """The atoms, basic and derived, that hold in state SID."""
        return self._states[sid][1]

    def formula(self, text):
        """A closed formula over the task's objects, read from TEXT."""
        exprs = parse_sexprs(text)
        if len(exprs) != 1:
            raise InputError(f"expected one formula, got {text!r}")
        return self._formula(exprs[0], {})

    def goal_holds(self, sid):
        if sid not in self._goal_holds:
            self._goal_holds[sid] = self.holds(self.goal, {}, self._states[sid][1])
        return self._goal_holds[sid]

    def progress(self, belief, index):
        """The belief state after action INDEX, or None where it is not executable in
        every state of BELIEF."""
        out = set()
        for sid in belief:
            succ = self.successors(sid, index)
            if succ is None:
                return None
            out |= succ
        return frozenset(out)

    # -------- the two answers

    def action_index(self, step):
        """The index of ground action STEP = (name, args), or the reason it names none."""
        name, args = step
        if name not in self.actions:
            return None, f"unknown action {name}"
        params = self.actions[name][0]
        if len(args) != len(params):
            return None, f"{name} takes {len(params)} arguments, not {len(args)}"
        for arg, (var, types) in zip(args, params):
            if arg not in self.objects:
                return None, f"unknown object {arg}"
            if not self.is_of(arg, types):
                return None, f"{arg} is not of type {' or '.join(sorted(types))} ({var} of {name})"
        return self._action_indices()[step], None

    def _action_indices(self):
        if not hasattr(self, "_indices"):
            self._indices = {a: i for i, a in enumerate(self.ground_actions)}
        return self._indices

    def validate(self, steps):
        """(True, None) when the plan STEPS (a list of (name, args)) reaches the goal from
        every initial state in every outcome, else (False, reason)."""
        belief = self.initial
        for number, step in enumerate(steps, 1):
            index, why = self.action_index(step)
            if index is None:
                return False, f"step {number}, {show_step(step)}: {why}"
            after = self.progress(belief, index)
            if after is None:
                failing = min((self.state(s) for s in belief if self.successors(s, index) is None),
                              key=sorted)
                return False, (f"step {number}, {show_step(step)}: precondition fails in a "
                               f"reachable state {show_state(failing)}")
            belief = after
        for sid in sorted(belief, key=lambda s: sorted(self.state(s))):
            if not self.goal_holds(sid):
                return False, f"the goal fails in a final state {show_state(self.state(sid))}"
        return True, None

    def solve(self, max_belief_states=200000, max_members=4000000):
        """("plan", steps) with a shortest plan, ("unsolvable", None) when the reachable
        belief space holds none, ("unknown", None) past MAX_BELIEF_STATES belief states
        or past MAX_MEMBERS states in them all (many initial states make each belief
        state large, and memory, not the count of belief states, the limit)."""
        start = self.initial
        if all(self.goal_holds(s) for s in start):
            return "plan", []
        parent = {start: None}
        members = len(start)
        queue = deque([start])
        while queue:
            belief = queue.popleft()
            for index in range(len(self.ground_actions)):
                after = self.progress(belief, index)
                if after is None or after in parent:
                    continue
                parent[after] = (belief, index)
                if all(self.goal_holds(s) for s in after):
                    steps = []
                    while parent[after] is not None:
                        after, index = parent[after]
                        steps.append(self.ground_actions[index])
                    return "plan", steps[::-1]
                members += len(after)
                if len(parent) > max_belief_states or members > max_members:
                    return "unknown", None
                queue.append(after)
        return "unsolvable", None


# ---------------------------------------------------------------- plans and output

def read_plan(text):
    """The steps of a plan file: each top-level (name obj ...) a step; ';' comments."""
    steps = []
    for expr in parse_sexprs(text):
        if not isinstance(expr, list) or not expr or not all(isinstance(x, str) for x in expr):
            raise InputError(f"a plan step must be (action obj ...), got {show(expr)}")
        steps.append((expr[0], tuple(expr[1:])))
    return steps


def show_step(step):
    return "(" + " ".join((step[0],) + tuple(step[1])) + ")"


def show_atom(atom):
    return "(" + " ".join(atom) + ")"


def show_state(atoms):
    return "{" + " ".join(show_atom(a) for a in sorted(atoms)) + "}"


def format_plan(steps):
    return "".join(show_step(s) + "\n" for s in steps) + f"; cost = {len(steps)} (unit cost)\n"


def load(domain_path, problem_path):
    with open(domain_path) as d, open(problem_path) as p:
        return Task(d.read(), p.read())


def main(argv=None):
    ap = argparse.ArgumentParser(description="Reference validator and planner for conformant PDDL.")
    ap.add_argument("domain")
    ap.add_argument("problem")
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--validate", metavar="PLAN")
    mode.add_argument("--solve", action="store_true")
    ap.add_argument("--max-belief-states", type=int, default=200000)
    args = ap.parse_args(argv)
    try:
        task = load(args.domain, args.problem)
        if args.validate:
            with open(args.validate) as f:
                steps = read_plan(f.read())
            ok, why = task.validate(steps)
            print("valid" if ok else f"invalid: {why}")
            return VALID if ok else INVALID
        answer, steps = task.solve(args.max_belief_states)
    except (InputError, OSError) as e:
        print(f"refplan: error: {e}", file=sys.stderr)
        return INPUT_ERROR
    if answer == "plan":
        sys.stdout.write(format_plan(steps))
        return VALID
    print(answer)
    return UNSOLVABLE if answer == "unsolvable" else UNKNOWN


if __name__ == "__main__":
    sys.exit(main())
