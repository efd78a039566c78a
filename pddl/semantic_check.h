// The semantic check of a PDDL domain and problem, made on their tokens
// before any reader grounds them: every name used is declared (predicate,
// type, object, constant, variable), every atom has its predicate's arity,
// nothing is declared twice, every section and keyword is one PDDL knows (a
// misspelling is named with its likely meaning), and the initial state admits
// at least one state (pddl/initial_state_check.h).
//
// Each finding is an error or a warning. Errors are what has no meaningful
// reading. Warnings are habits that the field's planners accept, each said
// once per cause with the way it is read:
//   - a name that the domain uses as a constant and only the problem declares:
//     a constant of the domain for this problem;
//   - a type that :types lacks: a new type under object (added_types());
//   - an argument whose type is not the one its predicate declares: read as
//     written, since the types in :predicates restrict nothing (parameter
//     types still select the bindings of actions);
//   - a requirement flag PDDL does not know (ignored), or one missing for a
//     construct the file uses (read as declared);
//   - a problem whose (:domain ...) names another domain;
//   - a oneof that repeats an alternative (read once).
// Derived rules in either form (typed variables, head literal, body; or the
// head atom with its typed variables, then the body) are checked as PDDL
// reads them: the head's predicate is declared and takes the head's
// arguments, the body's variables outside the head are existential, and a
// derived predicate is stated neither by an effect nor by :init.
//
// Messages name the user's file, line and column and the names as written
// (lower-cased), never ground names. Structure the grammar would refuse
// anyway (an atom where a formula belongs) is left to the parser, whose
// message names the symbol.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/declarations.h"
#include "pddl/pddl_text.h"

namespace pddl {

// Finds (define (domain NAME) ...) and (define (problem NAME) ...) among the
// top-level lists of text: the OPEN token of each. False when either is
// missing or malformed (the caller's parse reports that).
bool find_definitions(const PddlText& text, std::size_t& domain, std::size_t& problem);

class SemanticCheck {
public:
    // domain and problem: the OPEN tokens of the two definitions in text.
    SemanticCheck(const PddlText& text, std::size_t domain, std::size_t problem);

    // Runs the check once; diagnostics() then holds its errors and warnings,
    // in the order of the text within each kind of check.
    void run();

    const std::vector<Diagnostic>& diagnostics() const { return m_diagnostics; }
    std::size_t error_count() const { return m_errors; }
    const Declarations& declarations() const { return m_names; }
    // Tokens of the :init items to leave out: alternatives of a oneof that
    // repeat an earlier alternative of the same oneof.
    const std::vector<std::size_t>& repeated_alternatives() const { return m_repeated; }
    // The types used but not declared in :types, in the order of first use:
    // each is read as a type under object.
    const std::vector<std::string>& added_types() const { return m_added_types; }

    // Why words ("dunk" "p0" "b0" "t0") are not an action of the problem:
    // an unknown schema or object, a wrong number of objects, an object of
    // the wrong type. Empty when they are one.
    std::string check_action(const std::vector<std::string>& words) const;

private:
    enum class Place { DOMAIN, PROBLEM };
    // What a formula is checked as: a condition (a precondition, a rule's
    // body, the goal, a when's condition), an effect, or the initial state.
    enum class Role { CONDITION, EFFECT, INIT };
    using Scope = std::vector<TypedName>;
    // The parts of a derived rule: the head atom's OPEN token, whether the
    // head atom itself lists the typed variables, the scope of the head, and
    // the index of the body among the rule's items.
    struct RuleParts {
        std::size_t head = 0;
        bool typed_head = false;
        Scope scope;
        std::size_t body = 0;
    };

    void error(std::size_t token, std::string message);
    void warning(std::size_t token, std::string message, std::string reading);
    // Whether a cause ("type NAME", "requirement FLAG", ...) is met for the
    // first time: each is reported once.
    bool first_reported(const std::string& cause);
    void declare_requirements(std::size_t section);
    // A construct at token that needs a requirement flag: a warning, once
    // per flag, when the file declares none that grants it.
    void require(std::string_view flag, std::size_t token, std::string_view construct);
    void declare_domain();
    void declare_domain_section(std::size_t section);
    void declare_problem();
    void declare_action(std::size_t action);
    void declare_typed(std::size_t list, std::map<std::string, TypedName>& into, const char* kind);
    void check_types_used(const std::vector<std::size_t>& type_tokens);
    void check_duplicate_parameters(const Scope& scope, const char* kind);
    void check_uses();
    void check_action_body(std::size_t action);
    // False when the rule is too malformed to take apart (the parser's to report).
    bool rule_parts(std::size_t derived, RuleParts& parts) const;
    void declare_derived(std::size_t derived);
    void check_derived(std::size_t derived);
    void check_head(const RuleParts& parts);
    // The declaration of the predicate named at token name; null, with the
    // error the first time, when it is undeclared.
    const Declarations::Predicate* declared_predicate(std::size_t name);
    void check_formula(std::size_t i, Scope& scope, Place place, int depth);
    void check_atom(std::size_t i, const Scope& scope, Place place);
    void check_argument(std::size_t arg, std::size_t position, const std::string& predicate,
                        const TypedName& parameter, const Scope& scope, Place place);
    // An argument of another type than its predicate declares, said once per
    // predicate, position and type.
    void other_type(std::size_t arg, std::size_t position, const std::string& predicate,
                    const std::vector<std::string>& types, const TypedName& parameter);
    void unknown_keyword(std::size_t token, const char* where, const std::vector<std::string>& known);

    const PddlText& m_text;
    std::size_t m_domain;
    std::size_t m_problem;
    Declarations m_names;
    std::vector<Diagnostic> m_diagnostics;
    std::size_t m_errors = 0;
    std::vector<std::size_t> m_repeated;
    std::set<std::string> m_reported;  // "type NAME", ... already reported
    // Declared, with what they imply; a missing one once warned of.
    std::set<std::string, std::less<>> m_requirements;
    std::vector<std::string> m_added_types;
    std::map<std::string, std::size_t> m_derived;  // derived predicate -> its first rule's head
    Role m_role = Role::CONDITION;
    // Within a rule's body: a variable that nothing declares is existential.
    bool m_free_variables = false;
};

}  // namespace pddl
