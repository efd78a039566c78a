// Ground actions of the approximation planner and the effects they carry.
//
// An Effect is a conditional effect of an action or a static law: when every
// literal of its body holds, every literal of its head holds. m_neg_body keeps
// the complements of the body, so "no body literal is known false" is one
// intersection test. An Action holds its executability conditions (one must be
// satisfied), impossibility conditions (each must be known false in part) and
// effects, all in the order of the laws that made them. Actions are values
// owned by the planner's action vector.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "define.h"

class Planner;
class State;
class CState;

class Effect {
public:
    Effect() = default;

    void set_head(Literals head);
    // Replaces the body and derives the complements of its literals.
    void set_body(Literals body);

    const Literals* get_head() const { return &m_head; }
    const Literals* get_body() const { return &m_body; }
    const Literals* get_neg_body() const { return &m_neg_body; }

    // The same sets as ascending arrays, for the successor and closure loops.
    const std::vector<Literal>& head_list() const { return m_head_list; }
    const std::vector<Literal>& body_list() const { return m_body_list; }
    const std::vector<Literal>& neg_body_list() const { return m_neg_body_list; }

private:
    Literals m_head;
    Literals m_body;
    Literals m_neg_body;
    std::vector<Literal> m_head_list;
    std::vector<Literal> m_body_list;
    std::vector<Literal> m_neg_body_list;
};

using EffectList = std::list<Effect>;
using ExecList = std::list<Literals>;
using StaticLaws = std::list<Effect>;

class Action {
public:
    Action(const Planner* planner, const std::string& name) : m_planner(planner), m_name(name) {}

    std::string get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    const EffectList* get_effects() const { return &m_effects; }

    // The effects again, flat for the successor loop: effect i has the body
    // literals effect_literals()[body, head) and the head literals [head, end).
    struct EffectSpan {
        std::uint32_t body;
        std::uint32_t head;
        std::uint32_t end;
    };
    const std::vector<EffectSpan>& effect_spans() const { return m_effect_spans; }
    const std::vector<Literal>& effect_literals() const { return m_effect_literals; }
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
    std::vector<EffectSpan> m_effect_spans;
    std::vector<Literal> m_effect_literals;
    // The conditions as arrays, for the executability test.
    std::vector<std::vector<Literal>> m_exec_lists;
    std::vector<std::vector<Literal>> m_imposs_lists;
};

using ActionList = std::vector<Action>;
