// The ground problem that grounding makes of a parsed domain and problem:
// the ground fluents, the ground actions, the laws in string form, and the
// initial and goal formulas normalised over the objects. The planners build
// their own problems from it.
//
// The two formulas point into the reader's pool: the ground problem must not
// outlive the reader it was made from.
#pragma once

#include <string>
#include <vector>

#include "common/proposition.h"
#include "pddl/formula.h"
#include "pddl/nondeterministic_effect.h"

namespace pddl {

// One ground action: the name that its laws carry (the schema's name, then
// "_" and each object), and the schema and objects it instantiates.
struct GroundAction {
    std::string m_name;
    std::string m_schema;
    std::vector<std::string> m_objects;

    // The action as plan files write it: "(go-down e0 f1 f0)".
    std::string pddl_form() const;
};

class GroundProblem {
public:
    // The closed world: the fluents that the initial formula never mentions
    // and that no derived rule concludes. Both planners take them as false
    // initially when asked to complete the initial state.
    common::StringList closed_world_false() const;

    common::StringList m_fluents;            // ground fluent names, ascending
    std::vector<GroundAction> m_actions;     // in grounding order, each binding once
    common::PropositionList m_propositions;  // the laws, in grounding order
    // The one-ofs of the actions' effects, in grounding order; empty unless
    // the reader read non-deterministic effects.
    std::vector<NondeterministicEffect> m_nondeterministic;
    const Formula* m_init = nullptr;         // negations moved in, quantifiers expanded; null when empty
    const Formula* m_goal = nullptr;         // quantifiers expanded, negations as written; null when empty
    int m_undeclared_variables = 0;          // bindings dropped for an undeclared variable
};

}  // namespace pddl
