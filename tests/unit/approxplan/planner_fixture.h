// A planner built from PDDL text through the pddl library, and text forms of
// its states and belief states, for the planner's unit tests.
#pragma once

#include <memory>
#include <string>

#include "tests/unit/pddl/pddl_text.h"
#include "approxplan/planner.h"

namespace approx_test {

using namespace pddl_test;

// Members are initialised in declaration order, so grounded exists before the planner is made from
// grounded.problem, and it is destroyed after the planner.
struct BuiltProblem {
    Grounded grounded;
    std::unique_ptr<approx::Planner> planner;

    explicit BuiltProblem(const std::string& text, bool complete_init = false,
                          common::Semantics semantics = common::PC, bool nondeterministic = false)
        : grounded(text, nondeterministic)
    {
        // The options are filled completely before the planner is constructed from them. The
        // nondeterministic flag goes both to the grounding and to the planner, so the two agree.
        approx::RunOptions options;
        options.m_nondeterministic = nondeterministic;
        options.m_complete_init = complete_init;
        options.m_semantics = semantics;
        planner = std::make_unique<approx::Planner>(grounded.problem, options);
    }

    approx::Planner& operator*() { return *planner; }
    approx::Planner* operator->() { return planner.get(); }

    const approx::Action* action(const std::string& name) const { return planner->find_action(name); }
    common::Literal literal(const std::string& name) const { return planner->literal_table().ground(name); }
};

inline std::string text_of(const approx::Planner& p, const approx::State* s)
{
    std::string out = "{";
    bool first = true;
    // Literals appear in the order for_each yields them, with no sorting here. An atom unknown in
    // the state shows up in neither polarity: with p true and q unknown the text is {p}, not
    // {p,-q}.
    s->get_literals()->for_each([&](common::Literal l) {
        if (!first)
            out += ",";
        out += p.literal_table().convert(l);
        first = false;
    });
    return out + "}";
}

inline std::string text_of(const approx::Planner& p, const approx::CState* c)
{
    std::string out = "{";
    bool first = true;
    // Member states are written in the order the belief state holds them, so an expected text
    // fixes that order too.
    for (const approx::State* s : *c->get_states()) {
        if (!first)
            out += ",";
        out += text_of(p, s);
        first = false;
    }
    return out + "}";
}

}  // namespace approx_test
