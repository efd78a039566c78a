// Ground actions of the approximation planner.
//
// An Action holds its executability conditions (one must be satisfied), its
// impossibility conditions (each must be known false in part) and its
// effects, all in the order of the laws that made them. The effects are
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
    // Arranges the effects added so far; runs once, after the last add_effect.
    void index_effects();
    const EffectIndex& effect_index() const { return m_effect_index; }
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
    std::vector<std::vector<Literal>> m_exec_lists;
    std::vector<std::vector<Literal>> m_imposs_lists;
};

using ActionList = std::vector<Action>;

}  // namespace approx
