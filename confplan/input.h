// The input of a run: a domain and a problem in standard PDDL, in two files
// or one, made into the single file that the planners read. The planners'
// dialect lacks some standard forms; they are rewritten with the same meaning:
//   - keywords and names in any case (everything is lower-cased);
//   - requirement flags the dialect does not know (they only declare);
//   - a bare fact list in :init, which becomes one (and ...);
//   - a problem without (:domain ...), which gets the domain's name;
//   - a problem's own :requirements, and its sections in any order;
//   - a domain that declares types, or writes "- type", without :typing or
//     :adl, which gets :typing, so that every planner reads it typed;
//   - types used but not declared in :types, which are added under object;
//   - a oneof whose alternatives repeat, which keeps each alternative once.
// Before any rewrite the semantic check (pddl/semantic_check.h) reads the
// files as the user wrote them; its errors end the run as input errors, and
// so do its warnings under --strict.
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
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pddl/pddl_text.h"
#include "pddl/semantic_check.h"
#include "confplan/action_costs.h"
#include "confplan/status.h"

namespace confplan {

using pddl::InputError;
using pddl::PddlText;
using pddl::Token;

// Whether every warning of the semantic check is an error (confplan
// --strict, for users who want standard files): set from the command line
// before any input is read.
void set_strict_input(bool strict);

class PlanningInput {
public:
    // Reads the files (the domain and then the problem, or one file holding
    // both; "-" is standard input). On failure returns INPUT_ERROR or
    // UNSUPPORTED with the (first) error set.
    Status read(const std::vector<std::string>& paths, InputError& error);
    // After an input error of the semantic check: its other errors and its
    // warnings, in order, as "FILE:LINE:COLUMN: error: MESSAGE" lines.
    const std::vector<std::string>& further_errors() const { return m_further_errors; }
    // The check's warnings ("FILE:LINE:COLUMN: warning: MESSAGE"); they do
    // not stop the run.
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // The place in the user's files of line `line` (from 1) of text().
    std::string origin(int line) const;
    // The same with the column: the token of the user's files written at
    // that column of text() ("FILE:LINE:COLUMN"), or origin(line) when our
    // own text stands there.
    std::string origin(int line, int column) const;

    const std::string& text() const { return m_text; }
    const std::string& domain_name() const { return m_domain_name; }
    const std::string& problem_name() const { return m_problem_name; }
    std::size_t object_count() const { return m_objects.size(); }
    // Rewrites the user may want to know of; notes() has those of standard
    // forms that only the planners' dialect lacks, for a verbose log.
    const std::vector<std::string>& rewrites() const { return m_rewrites; }
    const std::vector<std::string>& notes() const { return m_notes; }
    // Whether the domain has derived predicates (:derived).
    bool has_derived() const { return m_derived; }
    // Whether an action has a non-deterministic effect (oneof in its effect).
    bool has_nondeterministic() const { return m_nondeterministic; }
    // Why the words "schema obj ..." are not an action of the problem (an
    // unknown schema or object, the wrong number of objects, an object of the
    // wrong type); empty when they are one.
    std::string check_action(const std::vector<std::string>& words) const;
    // The costs of the actions (:action-costs), and whether plans compete on them.
    const ActionCosts& costs() const { return m_costs; }
    // The names the input declares (valid after a successful read).
    const pddl::Declarations& declarations() const { return m_check->declarations(); }

private:
    Status check_supported(InputError& error);
    bool find_definitions(InputError& error);
    bool run_semantic_check(InputError& error);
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
    std::unique_ptr<pddl::SemanticCheck> m_check;
    ActionCosts m_costs;
    std::vector<std::string> m_further_errors;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_rewrites;
    std::vector<std::string> m_notes;
    bool m_derived = false;
    bool m_nondeterministic = false;
    std::string m_text;
    std::vector<std::pair<int, int>> m_origins;  // per written line: file, line
    // Per token written, in order: its offset in m_text and its index in m_input.
    std::vector<std::pair<std::size_t, std::size_t>> m_written;
};

}  // namespace confplan
