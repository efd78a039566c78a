// A ground action: its name as written, the executability conditions (one of
// them must be known to hold), the impossibility conditions (each must be
// known to be false) and its conditional effects in the order of the laws.
// Actions are values: the planner keeps them in a growing vector.
#pragma once

#include "define.h"
#include "effect.h"

#include <list>
#include <string>
#include <vector>

class Planner;
class State;
class CState;

using ExecList = std::list<Literals>;

class Action {
public:
    Action(const Planner* planner, const std::string& name) : m_planner(planner), m_name(name) {}

    std::string get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    const EffectList* get_effects() const { return &m_effects; }
    const ExecList* get_execs() const { return &m_execs; }
    const ExecList* get_imposs() const { return &m_imposs; }

    void add_exec(Literals condition);
    void add_imposs(Literals condition);
    void add_effect(Literals head, Literals body);

    // Every impossibility condition is known false and some executability
    // condition (if any are given) is known true.
    bool is_executable(const State* s) const;
    // Executable in every member state.
    bool is_executable(const CState* cs) const;

private:
    const Planner* m_planner;  // the planner that built the action; not owned
    std::string m_name;
    ExecList m_execs;
    EffectList m_effects;
    ExecList m_imposs;
    // m_execs and m_imposs as lists, kept in step, for the per-state tests.
    std::vector<LiteralList> m_exec_lists;
    std::vector<LiteralList> m_imposs_lists;
};

using ActionList = std::vector<Action>;
