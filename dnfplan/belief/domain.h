// The planning problem in numbers: the literal table, the ground actions,
// the static laws and the goal clauses, built once from the parsed domain
// (build_domain, then build_goal) and read-only afterwards.
//
// Fluents are numbered in the ascending order of their names; fluent k owns
// the literals 2k ("f") and 2k+1 ("-f"). Actions come in the order in which
// the laws first name them, declared or not. Static laws are kept, but no
// successor computation applies them. The reader is not owned and must
// outlive the domain.
#pragma once

#include "dnfplan/belief/action.h"
#include "dnfplan/belief/effect.h"
#include "dnfplan/belief/literals.h"
#include "dnfplan/language/reader.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace dnf {

class Domain {
public:
    explicit Domain(const Reader* parsed) : m_reader(parsed) {}
    Domain(const Domain&) = delete;
    Domain& operator=(const Domain&) = delete;

    // Numbers the literals and builds the actions and static laws; ends the
    // process on an undeclared literal or too many fluents.
    bool build_domain();
    // One literal set per goal clause, in the reader's clause order.
    bool build_goal();

    // The number of a literal name; an undeclared name ends the process.
    Literal ground(const std::string& name) const;
    Literals ground(const StringList* names) const;

    std::size_t get_literal_count() const { return m_literal_count; }
    const ActionList* get_actions() const { return &m_actions; }
    // After build_domain: executability of every action decided by cases
    // (Action::set_by_cases).
    void set_preconditions_by_cases(bool by_cases)
    {
        for (Action& a : m_actions)
            a.set_by_cases(by_cases);
    }
    // The action of that name, or null when no law names it.
    const Action* find_action(const std::string& name) const;
    const StaticLaws* get_statics() const { return &m_statics; }
    // Whether some action has outcome laws (non-deterministic effects).
    bool is_nondeterministic() const { return m_nondeterministic; }
    const std::vector<Literals>* get_gd() const { return &m_gd; }

private:
    // The action of that name, appended when new.
    Action* add_action(const std::string& name);

    const Reader* m_reader;
    std::map<std::string, Literal> m_map;  // literal names: "f" and "-f" for every fluent f
    std::size_t m_literal_count = 0;
    ActionList m_actions;
    std::map<std::string, std::size_t> m_action_map;  // name -> index in m_actions
    StaticLaws m_statics;
    std::vector<Literals> m_gd;
    bool m_nondeterministic = false;
};

}  // namespace dnf
