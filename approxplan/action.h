// Ground actions of the approximation planner.
//
// An Action holds its executability conditions (one must be satisfied), its
// impossibility conditions (each must be known false in part) and its
// effects, all in the order of the laws that made them, and its
// non-deterministic effects, each a choice among outcomes. The effects are
// gathered first and then arranged once for the successor computation
// (index_effects). Actions are values owned by the planner's action vector.
#pragma once

#include <string>
#include <vector>

#include "common/literal.h"
#include "approxplan/effect.h"
#include "approxplan/effect_index.h"

namespace approx {

class State;
class CState;

class Action {
public:
    explicit Action(const std::string& name) : m_name(name) {}

    const std::string& get_name() const { return m_name; }

    void add_exec(const Literals& condition) { m_exec_lists.emplace_back(condition.begin(), condition.end()); }
    void add_imposs(const Literals& condition) { m_imposs_lists.emplace_back(condition.begin(), condition.end()); }
    // Appends the effect "head if body".
    void add_effect(const Literals& head, const Literals& body) { m_effects.emplace_back(head, body); }
    // Adds a non-deterministic effect: exactly one of the outcomes happens,
    // each a list of effects "head if body", independently of the other
    // non-deterministic effects.
    void add_nondeterministic(const std::vector<EffectList>& outcomes);
    // Arranges the effects added so far; runs once, after the last add_effect.
    void index_effects();
    const EffectIndex& effect_index() const { return m_effect_index; }
    // The outcomes of each non-deterministic effect, in the order they were added.
    const std::vector<std::vector<EffectIndex>>& nondeterministic_effects() const { return m_nondeterministic; }
    // The executability conditions, in the order of their laws.
    const std::vector<std::vector<Literal>>& exec_lists() const { return m_exec_lists; }

    // Every impossibility condition has a literal known false in s, and some
    // executability condition (if there is any) is included in s.
    bool is_executable(const State* s) const;
    // Executable in every member state.
    bool is_executable(const CState* cs) const;

private:
    std::string m_name;
    EffectList m_effects;  // until index_effects
    EffectIndex m_effect_index;
    std::vector<std::vector<EffectIndex>> m_nondeterministic;
    std::vector<std::vector<Literal>> m_exec_lists;
    std::vector<std::vector<Literal>> m_imposs_lists;
};

using ActionList = std::vector<Action>;

}  // namespace approx
