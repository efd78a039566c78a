/*
 * Turns the parsed domain and problem into Prolog text, section by section, through one output
 * stream that the print methods share. Schemas become clauses: the head carries the parameters as
 * Prolog variables, and the tail restricts each one by its type. Objects, constants and the type
 * hierarchy supply the clauses that those type atoms are resolved against. Formulas are first
 * rendered to strings by the functions of prolog_formula.h, then wrapped in a clause here. The
 * stream must be open before a print method runs, so convert_pddl_to_pl drives them all.
 */
#include "approxplan/prolog/prolog_export.h"

#include <iostream>
#include <string>

#include "approxplan/prolog/prolog_formula.h"
#include "approxplan/prolog/prolog_text.h"
#include "pddl/type_hierarchy.h"

using pddl::Atom;
using pddl::Formula;
using pddl::Structure;
using pddl::Term;
using pddl::TermList;
using pddl::Type;

namespace approx {

namespace {

const char* const PL_FILE = "pddl2pl.pl";

// Closes the initial state: a fluent neither stated nor unknown holds as neg(X). Unknown are the
// fluents found in a vek_oneof or vek_or fact, or named by vek_unknown. The vek_unknown(nop) fact
// keeps that predicate defined, so calling it fails quietly when nothing matches.
const char* const UNKNOWN_RULES =
    "vek_initially(neg(X)) :- fluent(X), \\+ vek_initially(X), \\+ unknown(X).\n"
    "unknown(X):- fluent(X),\n"
    "            findall(L, (vek_initially(vek_oneof(Y)), member(L,Y)), LUnk),\n"
    "            member(X, LUnk).\n"
    "unknown(X):- fluent(X), vek_unknown(X).\n"
    "unknown(X) :- fluent(X), (vek_initially(vek_or(Y)),in_or(Y,X);\n"
    "          vek_initially(vek_or(Y,Z)), (in_or(Y,X);in_or(Z,X))), !.\n"
    "unknown(X) :- fluent(X), vek_initially(vek_oneof(ListBig)), member(ListSmall,ListBig),\n"
    "           member(X,ListSmall).\n"
    "in_or(X,X) :- !.\n"
    "in_or(neg(X),X) :- !.\n"
    "in_or(vek_or(Y),X) :- in_or(Y,X).\n"
    "in_or(vek_or(Y,Z),X) :- (in_or(Y,X);in_or(Z,X)).\n"
    "vek_unknown(nop).\n";

// Head arguments of a parameter list: "(  X,  Y)", empty without parameters.
std::string head_args(const TermList& params)
{
    if (params.empty())
        return "";
    std::string out = "(";
    bool first = true;
    for (const Term& p : params) {
        if (!first)
            out += ",";
        first = false;
        out += " ";
        out += strvar(p.m_name);
    }
    return out + ")";
}

// The type atom of one parameter; several types ("either") form a disjunction.
std::string type_atom(const Term& p)
{
    // The variable is built by strvar from the same name as in head_args, so the type atom
    // constrains the head's variable.
    std::string var = "(";
    var += strvar(p.m_name);
    var += ")";
    // Matches the object facts that print_objects and print_consts write for untyped entries.
    if (p.m_types.empty())
        return strlowercase("object") + var;
    if (p.m_types.size() == 1)
        return strlowercase(p.m_types.front().m_name) + var;
    // The parentheses are needed because ";" binds weaker than ",": without them, a(X); b(X), c(Y)
    // would read as a(X) or both of the others.
    std::string out = "(";
    bool first = true;
    for (const Type& t : p.m_types) {
        if (!first)
            out += "; ";
        first = false;
        out += strlowercase(t.m_name) + var;
    }
    return out + ")";
}

// Rule tail ":-\n\t<type atoms>", empty without parameters.
std::string rule_tail(const TermList& params)
{
    // With no tail the caller's closing full stop makes the clause a plain fact.
    if (params.empty())
        return "";
    std::string out = ":-\n\t";
    bool first = true;
    for (const Term& p : params) {
        if (!first)
            out += ", ";
        first = false;
        out += type_atom(p);
    }
    return out;
}

std::string formula_pl(const Formula* f)
{
    std::string out;
    print_pl(f, out);
    return out;
}

}  // namespace

void PrologExport::convert_pddl_to_pl()
{
    m_pl_stream.open(PL_FILE, std::ios::out | std::ios::trunc);
    // A failed open leaves the stream in a failed state, so the insertions below have no effect
    // and the run continues.
    if (!m_pl_stream.is_open())
        std::cerr << "ERROR: " << PL_FILE << " cannot be opened." << std::endl;
    std::cout << "Output file: " << PL_FILE << "\n\n";

    // library(lists) provides member, which the rules after the initial state call. The dynamic
    // declarations let a query on a predicate without clauses, such as vek_causes here, fail
    // instead of raising an error.
    m_pl_stream << "\n:- use_module(library(lists))."
                << "\n:- dynamic executable/2."
                << "\n:- dynamic vek_executable/2."
                << "\n:- dynamic causes/3."
                << "\n:- dynamic vek_causes/3."
                << "\n:- dynamic vek_initially/1."
                << "\n";

    const pddl::pDomain& domain = m_reader.m_domain;
    m_pl_stream << "\n%%%% Objects %%%%\n";
    print_objects(m_reader.m_objects);
    m_pl_stream << "\n%%%% Constants %%%%\n";
    print_consts(domain.m_constants);
    m_pl_stream << "\n%%%%  Types rules %%%%\n";
    if (domain.m_requirements.m_has_typing)
        print_types_rules(domain.m_types);
    m_pl_stream << "\n%%%% Predicates %%%%\n";
    print_predicates(domain.m_predicates);
    m_pl_stream << "\n%%%% Actions %%%%\n";
    print_actions_def(domain.m_action_defs);
    m_pl_stream << "\n%%%% Preconditions %%%%\n";
    print_actions_pre(domain.m_action_defs);
    m_pl_stream << "\n%%%% Effects %%%%\n";
    print_actions_eff(domain.m_action_defs);
    m_pl_stream << "\n%%%% Inits %%%%\n";
    print_init(m_reader.m_init_formula);
    m_pl_stream << "\n%%%% Goals %%%%\n";
    print_goal(m_reader.m_goal_formula);

    m_pl_stream.close();
}

void PrologExport::print_objects(const TermList& objects)
{
    for (const Term& o : objects) {
        if (o.m_types.empty()) {
            m_pl_stream << strlowercase("object") << "(" << strlowercase(o.m_name) << ").\n";
            continue;
        }
        for (const Type& t : o.m_types)
            m_pl_stream << strlowercase(t.m_name) << "(" << strlowercase(o.m_name) << ").\n";
    }
}

void PrologExport::print_consts(const TermList& constants)
{
    for (const Term& c : constants) {
        if (c.m_types.empty()) {
            m_pl_stream << strlowercase(c.m_name) << ".\n";
            m_pl_stream << strlowercase("object") << "(" << strlowercase(c.m_name) << ").\n";
            continue;
        }
        for (const Type& t : c.m_types)
            m_pl_stream << strlowercase(t.m_name) << "(" << strlowercase(c.m_name) << ").\n";
    }
}

void PrologExport::print_types_rules(const pddl::TypeList& types)
{
    for (const Type& t : types) {
        // A truck type under vehicle gives "vehicle(X):- truck(X)." A type that is its own parent
        // is skipped, since its rule would call itself without end.
        if (!pddl::is_object_type(t.m_parent) && t.m_parent != t.m_name)
            m_pl_stream << strlowercase(t.m_parent) << "(X):- " << strlowercase(t.m_name) << "(X).\n";
    }
}

void PrologExport::print_predicates(const pddl::AtomList& predicates)
{
    for (const Atom& a : predicates) {
        m_pl_stream << "fluent(" << strlowercase(*a.m_pred) << head_args(a.m_params) << ")"
                    << rule_tail(a.m_params) << ".\n\n";
    }
}

void PrologExport::print_actions_def(const pddl::StructureList& actions)
{
    for (const Structure& s : actions) {
        m_pl_stream << "action(" << strlowercase(s.m_name) << head_args(s.m_params) << ")"
                    << rule_tail(s.m_params) << ".\n\n";
    }
}

void PrologExport::print_actions_pre(const pddl::StructureList& actions)
{
    for (const Structure& s : actions) {
        // The precondition is one nested term inside the list brackets: a conjunction of p and q
        // appears as vek_and( p, q), not as two list elements.
        m_pl_stream << "executable(" << strlowercase(s.m_name) << head_args(s.m_params) << ", [\n"
                    << formula_pl(s.m_precondition) << " ])" << rule_tail(s.m_params) << ".\n\n";
    }
}

void PrologExport::print_actions_eff(const pddl::StructureList& actions)
{
    for (const Structure& s : actions) {
        // The third argument is always the empty list; the condition of a conditional effect stays
        // inside the effect term as vek_when.
        m_pl_stream << "causes(" << strlowercase(s.m_name) << head_args(s.m_params) << ", [\n"
                    << formula_pl(s.m_effect) << " ], \n"
                    << "[])" << rule_tail(s.m_params) << ".\n\n";
    }
}

void PrologExport::print_init(const Formula* init)
{
    std::string text;
    // The qualifier is required, as the member of the same name hides the namespace function. The
    // text carries the breaks between facts itself: p and q arrive as "p).\nvek_initially(q", and
    // the line below adds the outer opening and closing.
    approx::print_init(init, text);
    m_pl_stream << "vek_initially(" << text << ").\n" << UNKNOWN_RULES;
}

void PrologExport::print_goal(const Formula* goal)
{
    std::string text;
    // A conjunctive goal likewise yields one plan_goal fact per conjunct.
    approx::print_goal(goal, text);
    m_pl_stream << "plan_goal(" << text << ").\n";
}

}  // namespace approx
