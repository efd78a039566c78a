// A ground action: its name as written, the executability conditions (one of
// them must be known to hold), the impossibility conditions (each must be
// known to be false) and its conditional effects in the order of the laws.
// Actions are values: the domain keeps them in a growing vector, and belief
// states point at them only to print plans.
#pragma once

#include "dnfplan/belief/effect.h"
#include "dnfplan/belief/literals.h"

#include <string>
#include <utility>
#include <vector>

namespace dnf {

class State;
class CState;

class Action {
public:
    explicit Action(std::string name) : m_name(std::move(name)) {}

    const std::string& get_name() const { return m_name; }
    const EffectList* get_effects() const { return &m_effects; }
    const std::vector<LiteralList>& get_execs() const { return m_execs; }
    const std::vector<LiteralList>& get_imposs() const { return m_imposs; }

    void add_exec(const Literals& condition) { m_execs.emplace_back(condition.begin(), condition.end()); }
    void add_imposs(const Literals& condition) { m_imposs.emplace_back(condition.begin(), condition.end()); }
    void add_effect(const Literals& head, const Literals& body) { m_effects.emplace_back(head, body); }

    // Non-deterministic effects (--nondeterministic): per one-of, its
    // outcomes, each a list of conditional effects; exactly one outcome of
    // each one-of happens, together with the effects above. Groups and
    // outcomes count from 0 here; one not named by a law has no effects.
    using Outcomes = std::vector<EffectList>;
    const std::vector<Outcomes>& get_outcomes() const { return m_outcomes; }
    void add_outcome(std::size_t group, std::size_t outcome, const Literals* head, const Literals* body)
    {
        if (m_outcomes.size() <= group)
            m_outcomes.resize(group + 1);
        if (m_outcomes[group].size() <= outcome)
            m_outcomes[group].resize(outcome + 1);
        if (head != nullptr)
            m_outcomes[group][outcome].emplace_back(*head, *body);
    }

    // Every impossibility condition is known false and some executability
    // condition (if any are given) is known true; or, by cases, every
    // complete state of s satisfies some executability condition.
    bool is_executable(const State* s) const;
    // Whether executability is decided by cases (a disjunctive precondition
    // over literals s leaves open), as --preconditions-by-cases asks.
    void set_by_cases(bool by_cases) { m_by_cases = by_cases; }
    // Executable in every member state.
    bool is_executable(const CState* cs) const;

private:
    std::string m_name;
    std::vector<LiteralList> m_execs;
    EffectList m_effects;
    std::vector<LiteralList> m_imposs;
    std::vector<Outcomes> m_outcomes;
    bool m_by_cases = false;

    // Whether every completion of s, with the literals assumed, satisfies
    // some executability condition; budget bounds the cases tried.
    bool covered(const State* s, LiteralList& assumed, int& budget) const;
};

using ActionList = std::vector<Action>;

}  // namespace dnf
