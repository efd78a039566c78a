// Non-deterministic effects of ground actions: a "oneof" in an action's
// effect, of which exactly one alternative happens each time the action is
// applied. Grounding turns each one-of that is not inside another into one
// NondeterministicEffect; whens around it and one-ofs and whens inside it are
// folded into its outcomes, so that the one-ofs of an action are independent
// of one another and of its deterministic effects (which grounding writes as
// laws, as for any action).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "common/proposition.h"
#include "pddl/formula.h"
#include "pddl/reading.h"

namespace pddl {

// One outcome: conditional effects as body -> head, in literal names; an
// empty body always holds. Two outcomes that make the same changes in every
// state compare equal.
using Outcome = std::map<common::StringList, common::StringList>;

struct NondeterministicEffect {
    std::string m_action;             // the ground action's name
    std::vector<Outcome> m_outcomes;  // distinct, ascending; at least one
};

// Appends to effects one entry per one-of of the ground effect formula
// (quantifiers expanded, bound) of action, in the order of the formula. A
// one-of inside another multiplies into the outer one's outcomes; a "when"
// around a one-of becomes the body of every conditional effect of its
// outcomes. Heads that hold a literal and its complement are dropped, as
// for deterministic laws; under the standard reading the adds of an outcome
// win over its deletes first, and conditions are read as standard_dnf reads
// them.
void add_nondeterministic_effects(const Formula* effect, const std::string& action,
                                  std::vector<NondeterministicEffect>& effects,
                                  Reading reading = Reading::DIALECT);

// Under the standard reading, the adds and deletes of one atom that an
// action's deterministic laws and the outcomes of one of its one-ofs make in
// the same step: each deterministic literal on an atom that an outcome makes
// the opposite of moves, with its condition, into every outcome of that
// one-of (exactly one outcome happens, so the step does the same), and each
// outcome then lets its adds win. laws are the action's laws; effects its
// one-ofs. A one-of whose atoms also meet another one-of's is settled with
// the deterministic laws only.
void settle_with_outcomes(common::PropositionList& laws, NondeterministicEffect* first, NondeterministicEffect* last);

// The one-ofs of one action that make opposite literals of an atom, joined
// into one whose outcomes are every pairing of theirs, each settled as the
// standard reading settles one step (its adds win): a planner that applies
// one outcome of each one-of as plain effects then meets no such conflict.
// effects are in grounding order; the joined one-of takes the place of the
// first of its parts. False, with effects unchanged, when a join would have
// more than `most` outcomes.
bool join_opposed_oneofs(std::vector<NondeterministicEffect>& effects, std::size_t most);

// Whether the effect formula has a one-of (a non-deterministic effect).
bool has_nondeterministic_effect(const Formula* effect);

}  // namespace pddl
