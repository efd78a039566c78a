// A planner grounded and built from PDDL text, and text forms of its states
// and belief states for the planner's unit tests.
#pragma once

#include <memory>
#include <string>

#include "pddl_text.h"
#include "planner.h"

struct BuiltProblem {
    Reader reader;
    Timer timer;
    std::unique_ptr<Planner> planner;

    explicit BuiltProblem(const std::string& text, bool complete_init = false, bool build = true)
        : reader(parse_text(text)), planner(std::make_unique<Planner>(&reader, &timer))
    {
        planner->m_complete_init = complete_init;
        planner->grounding();
        if (build)
            planner->build();
    }

    Planner& operator*() { return *planner; }
    Planner* operator->() { return planner.get(); }

    const Action* action(const std::string& name)
    {
        auto it = planner->m_action_map.find(name);
        return it == planner->m_action_map.end() ? nullptr : &planner->m_actions[it->second];
    }
};

inline std::string text_of(const Planner& p, const State* s)
{
    std::string out = "{";
    bool first = true;
    s->get_literals()->for_each([&](Literal l) {
        if (!first)
            out += ",";
        out += p.convert(l);
        first = false;
    });
    return out + "}";
}

inline std::string text_of(const Planner& p, const CState* c)
{
    std::string out = "{";
    bool first = true;
    for (const State* s : *c->get_states()) {
        if (!first)
            out += ",";
        out += text_of(p, s);
        first = false;
    }
    return out + "}";
}

inline std::string text_of(const StringList2& dnf)
{
    std::string out;
    for (const StringList& term : dnf) {
        out += "{";
        bool first = true;
        for (const std::string& l : term) {
            if (!first)
                out += ",";
            out += l;
            first = false;
        }
        out += "}";
    }
    return out;
}

inline std::string text_of(const PropositionList& laws)
{
    static const char* const kinds[] = {"static", "dynamic", "exec", "imposs"};
    std::string out;
    for (const Proposition& p : laws) {
        out += std::string(kinds[p.n_type]) + " " + p.act_name + " [";
        bool first = true;
        for (const std::string& l : p.precond) {
            if (!first)
                out += ",";
            out += l;
            first = false;
        }
        out += "] -> [";
        first = true;
        for (const std::string& l : p.effect) {
            if (!first)
                out += ",";
            out += l;
            first = false;
        }
        out += "]\n";
    }
    return out;
}
