// Ground actions of the approximation planner.
//
// An Action holds its executability conditions (one must be
// satisfied), impossibility conditions (each must be known false in part) and
// effects, all in the order of the laws that made them. Actions are values
// owned by the planner's action vector.
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "define.h"
#include "effect.h"
#include "effect_index.h"

class Planner;
class State;
class CState;

class Action {
public:
    Action(const Planner* planner, const std::string& name) : m_planner(planner), m_name(name) {}

    std::string get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    const EffectList* get_effects() const { return &m_effects; }
    // The effects arranged for the successor computation; complete once
    // index_effects() has run after the last add_effect (build() does that).
    const EffectIndex& effect_index() const { return m_effect_index; }
    void index_effects();
    const ExecList* get_execs() const { return &m_execs; }
    const ExecList* get_imposs() const { return &m_imposs; }

    void add_exec(Literals condition);
    void add_imposs(Literals condition);
    // Appends the effect "head if body"; the head is set first.
    void add_effect(Literals head, Literals body);

    // Every impossibility condition has a literal known false in s, and some
    // executability condition (if there is any) is included in s.
    bool is_executable(const State* s) const;
    // Executable in every member state.
    bool is_executable(const CState* cs) const;

private:
    const Planner* m_planner;
    std::string m_name;
    ExecList m_execs;
    EffectList m_effects;
    ExecList m_imposs;
    EffectIndex m_effect_index;
    // The conditions as arrays, for the executability test.
    std::vector<std::vector<Literal>> m_exec_lists;
    std::vector<std::vector<Literal>> m_imposs_lists;
};

using ActionList = std::vector<Action>;
