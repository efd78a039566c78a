// The input of a run: a domain and a problem in standard PDDL, in two files
// or one, made into the single file that the planners read. The planners'
// dialect lacks some standard forms; they are rewritten with the same meaning:
//   - keywords and names in any case (everything is lower-cased);
//   - requirement flags the dialect does not know (they only declare);
//   - a bare fact list in :init, which becomes one (and ...);
//   - a problem without (:domain ...), which gets the domain's name;
//   - a problem's own :requirements, and its sections in any order.
// Constructs outside conformant planning are refused with the place where
// they stand: numeric fluents and metrics, durative actions, processes and
// events, constraints and preferences. Non-deterministic effects (oneof in an
// effect) are noted, not refused.
//
// The written file keeps one line per input line that has tokens, and knows
// where each of its lines came from, so the planners' own parse errors can be
// reported at the user's file and line.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "confplan/pddl_text.h"
#include "confplan/status.h"

namespace confplan {

class PlanningInput {
public:
    // Reads the files (the domain and then the problem, or one file holding
    // both). On failure returns INPUT_ERROR or UNSUPPORTED with the error set.
    Status read(const std::vector<std::string>& paths, InputError& error);

    // The place in the user's files of line `line` (from 1) of text().
    std::string origin(int line) const;

    const std::string& text() const { return m_text; }
    const std::string& domain_name() const { return m_domain_name; }
    const std::string& problem_name() const { return m_problem_name; }
    std::size_t object_count() const { return m_objects.size(); }
    const std::vector<std::string>& rewrites() const { return m_rewrites; }
    // Whether the domain has derived predicates (:derived).
    bool has_derived() const { return m_derived; }
    // Whether an action has a non-deterministic effect (oneof in its effect).
    bool has_nondeterministic() const { return m_nondeterministic; }
    // Whether "(schema obj ...)" names an action schema of the domain with
    // that many parameters, over objects of the problem.
    bool names_action(const std::vector<std::string>& words) const;

private:
    Status check_supported(InputError& error);
    bool find_definitions(InputError& error);
    bool read_names();
    bool write(InputError& error);
    void write_domain(class TextWriter& out);
    bool write_problem(class TextWriter& out, InputError& error);

    PddlText m_input;
    std::size_t m_domain = 0;   // the OPEN of (define (domain ...) ...)
    std::size_t m_problem = 0;  // the OPEN of (define (problem ...) ...)
    std::string m_domain_name;
    std::string m_problem_name;
    std::set<std::string> m_objects;           // the problem's objects and the domain's constants
    std::map<std::string, std::size_t> m_schemas;  // action name -> number of parameters
    std::vector<std::string> m_rewrites;
    bool m_derived = false;
    bool m_nondeterministic = false;
    std::string m_text;
    std::vector<std::pair<int, int>> m_origins;  // per written line: file, line
};

}  // namespace confplan
