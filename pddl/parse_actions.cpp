/*
 * Builds the domain and the problem bottom-up while pddlparse runs. Reader::read points g_parse at
 * a state on its own stack for the length of one parse, and the actions reach the reader's formula
 * pool, its interned names and the type map through it. Finished sections collect in the state's
 * domain until finish_file moves everything into the reader. Parser, scanner and g_parse are
 * global, so only one parse can be under way at a time. The types section has to be reduced before
 * the typed variables that look their types up.
 */
#include "pddl/parse_actions.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <iostream>
#include <map>
#include <utility>

#include "common/exit_status.h"
#include "common/result_file.h"
#include "pddl/parser.hpp"
#include "pddl/type_hierarchy.h"

extern char* pddltext;
extern int pddlleng;
extern int pddllineno;
void pddlrestart(std::FILE* in);
int pddllex_destroy();

namespace pddl {

namespace {

// The state of the parse under way: the reader it fills, where notices go,
// the domain body being assembled, the type map (declared type -> itself, or
// its parent when that is not object) and the derived-rule counter.
struct ParseState {
    Reader* target = nullptr;
    std::ostream* messages = nullptr;
    pDomain domain;
    std::map<std::string, std::string> type_map;
    int derived_count = 0;
};

// Null outside Reader::read. parse_stack_limit and standard_reading test for that; the building
// actions dereference it directly and so work only during a parse.
ParseState* g_parse = nullptr;

// Takes the value out of a heap wrapper handed up by the grammar.
template <class T>
T take(T* p)
{
    // p must come from new and must not be null. It dangles afterwards, so a caller reads whatever
    // else it needs from the wrapper first.
    T value = std::move(*p);
    delete p;
    return value;
}

std::list<std::string> names_of(const TypeList& types)
{
    std::list<std::string> names;
    for (const Type& t : types)
        names.push_back(t.m_name);
    return names;
}

// An untyped element takes the types of the element after it when that one is typed.
void inherit_types(Term& term, const TermList& rest)
{
    // In a typed list m_is_const == false marks an element that has a type. Lists grow from the
    // right, so in "?a ?b - block" ?b is typed first and ?a copies from it. In "?a - block ?b"
    // nothing follows ?b, which stays untyped with m_is_const true.
    if (!rest.empty() && !rest.front().m_is_const) {
        term.m_types = rest.front().m_types;
        term.m_written_types = rest.front().m_written_types;
        term.m_is_const = false;
    }
}

FormulaPool& pool()
{
    return g_parse->target->pool();
}

}  // namespace

void Reader::read(std::FILE* in, std::ostream& messages)
{
    ParseState state;
    state.target = this;
    state.messages = &messages;
    g_parse = &state;
    pddlrestart(in);
    // Scanner position and reading mode are global, so they are set anew for each file before the
    // first token is read.
    pddllineno = 1;
    begin_scanner(m_standard_reading);
    pddlparse();
    pddllex_destroy();
    g_parse = nullptr;
}

ScannerPlace scanner_place;

long parse_stack_limit()
{
    constexpr long DIALECT_LIMIT = 10000;
    // Far more than any memory holds: the allocation fails first.
    constexpr long UNLIMITED = std::numeric_limits<long>::max() / 64;
    // Outside a parse the dialect's limit applies.
    return g_parse != nullptr && g_parse->target->m_standard_reading ? UNLIMITED : DIALECT_LIMIT;
}

namespace {

bool standard_reading()
{
    return g_parse != nullptr && g_parse->target->m_standard_reading;
}

[[noreturn]] void fail_at_column(const std::string& message)
{
    // Output already buffered for standard output goes out before the error line, so the two
    // appear in order when they share a terminal.
    std::cout.flush();
    std::cerr << "ERROR: " << message << " on line " << pddllineno << ", column " << scanner_place.token_column
              << std::endl;
    common::note_result_error("ERROR: " + message + " on line " + std::to_string(pddllineno) + ", column " +
                              std::to_string(scanner_place.token_column));
    // The same place and message are also recorded as separate values, so a reader of the result
    // need not take the error line apart.
    common::set_result_number("line", pddllineno);
    common::set_result_number("column", scanner_place.token_column);
    common::set_result_text("what", message);
    std::exit(common::EXIT_INPUT_ERROR);
}

}  // namespace

void syntax_error(const char* msg)
{
    if (!standard_reading())
        common::fail_parse(msg, pddltext, pddllineno);
    fail_at_column(std::string(msg) + " at symbol \"" + (pddltext ? pddltext : "") + "\"");
}

void scanner_error()
{
    if (!standard_reading()) {
        // No line end here: the error line that syntax_error prints completes this one. That call
        // does not return, so the code below the block serves the standard reading alone.
        std::cerr << "SCANNER ";
        common::note_result_error("SCANNER ERROR:  at symbol \"" + std::string(pddltext ? pddltext : "") +
                                  "\" on line " + std::to_string(pddllineno));
        syntax_error("");
    }
    // Taken by length, so that a zero byte stays in the text instead of ending it.
    const std::string text(pddltext, static_cast<std::size_t>(pddlleng));
    // Plain char may be signed, and then 0xE9 would be -23: it would fail the test for 0x80 and
    // above and pass the one for control characters.
    const auto byte = static_cast<unsigned char>(text[0]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    // Tested before the general check for high bytes, which would otherwise report the mark's
    // first byte, 0xEF, as not being UTF-8.
    if (text == "\xEF\xBB\xBF")
        fail_at_column("a byte-order mark after the start of the file");
    if (byte >= 0x80)
        fail_at_column(std::string("a byte that is not UTF-8 text (") + hex + ")");
    if (byte < 0x20 || byte == 0x7F)
        fail_at_column(std::string("a character that begins no token (") + hex + ")");
    fail_at_column("a character that begins no token (\"" + text + "\")");
}

// ---- Terms and typed lists

Term* name_term(std::string* name)
{
    Term* t = new Term;
    t->m_name = take(name);
    t->m_value = t->m_name;
    t->m_is_const = true;
    return t;
}

Term* variable_term(std::string* variable)
{
    Term* t = new Term;
    t->m_name = take(variable);
    // An unbound variable has its own name as its value; quantifier expansion later overwrites
    // m_value and leaves m_name as the key to match by.
    t->m_value = t->m_name;
    t->m_is_const = false;
    return t;
}

TermList* empty_terms()
{
    return new TermList;
}

TermList* append_term(TermList* list, Term* term)
{
    list->push_back(take(term));
    return list;
}

TermList* typed_name(std::string* name, TypeList* types, TermList* rest)
{
    Term t;
    t.m_name = take(name);
    t.m_types = take(types);
    t.m_written_types = names_of(t.m_types);
    // False although this is a name: in a typed list the flag says that a type is known, which
    // lets the element to the left inherit it.
    t.m_is_const = false;
    rest->push_front(std::move(t));
    return rest;
}

TermList* untyped_name(std::string* name, TermList* rest)
{
    Term t;
    t.m_name = take(name);
    // Stands for "no type" until inherit_types finds a typed neighbour and clears it.
    t.m_is_const = true;
    inherit_types(t, *rest);
    rest->push_front(std::move(t));
    return rest;
}

TermList* typed_variable(std::string* variable, TypeList* types, TermList* rest)
{
    Term t;
    t.m_name = take(variable);
    t.m_value = t.m_name;
    t.m_types = take(types);
    // Recorded before the rewrite below, so m_written_types keeps the declared name. With "block -
    // thing" in the types section, "?x - block" ends with thing in m_types and block in
    // m_written_types.
    t.m_written_types = names_of(t.m_types);
    t.m_is_const = false;

    // The first type name is rewritten one level up through the type map;
    // object needs no declaration and stays as written.
    Type& first = t.m_types.front();
    auto it = g_parse->type_map.find(first.m_name);
    if (it != g_parse->type_map.end()) {
        first.m_name = it->second;
    }
    else if (!is_object_type(first.m_name)) {
        *g_parse->messages << "\nERROR: undeclared type " << first.m_name << std::endl;
        common::note_result_error("ERROR: undeclared type " + first.m_name);
        std::exit(common::EXIT_INPUT_ERROR);
    }
    rest->push_front(std::move(t));
    return rest;
}

TermList* untyped_variable(std::string* variable, TermList* rest)
{
    Term t;
    t.m_name = take(variable);
    t.m_value = t.m_name;
    t.m_is_const = true;
    inherit_types(t, *rest);
    rest->push_front(std::move(t));
    return rest;
}

// ---- Types

TypeList* empty_types()
{
    return new TypeList;
}

TypeList* type_name(std::string* name)
{
    return append_type_name(new TypeList, name);
}

TypeList* append_type_name(TypeList* list, std::string* name)
{
    Type t;
    t.m_name = take(name);
    list->push_back(std::move(t));
    return list;
}

TypeList* type_with_parent(std::string* name, std::string* parent, TypeList* rest)
{
    Type t;
    t.m_name = take(name);
    t.m_parent = take(parent);
    // Whichever spelling is_object_type accepts, the parent is stored in one form.
    if (is_object_type(t.m_parent))
        t.m_parent = "OBJECT";
    t.m_has_parent = true;
    rest->push_front(std::move(t));
    return rest;
}

TypeList* type_without_parent(std::string* name, TypeList* rest)
{
    Type t;
    t.m_name = take(name);
    // A type without a parent is its own parent, which makes domain_types map it to itself. In "a
    // b - c" b gets parent c first, and a then copies it together with m_has_parent, so the parent
    // travels left through the whole group.
    t.m_parent = t.m_name;
    t.m_has_parent = false;
    if (!rest->empty() && rest->front().m_has_parent) {
        t.m_parent = rest->front().m_parent;
        t.m_has_parent = true;
    }
    rest->push_front(std::move(t));
    return rest;
}

// ---- Atoms

std::string* equal_predicate()
{
    // On the heap because make_atom takes ownership of the predicate name, as it does for a
    // scanned one.
    return new std::string("equal");
}

Atom* make_atom(std::string* pred, TermList* args)
{
    Atom* a = new Atom;
    a->m_pred = g_parse->target->intern(take(pred));
    a->m_params = take(args);
    return a;
}

AtomList* first_skeleton(Atom* atom)
{
    return append_skeleton(new AtomList, atom);
}

AtomList* append_skeleton(AtomList* list, Atom* atom)
{
    list->push_back(take(atom));
    return list;
}

ParsedLiteral* make_literal(Atom* atom, bool negated)
{
    return new ParsedLiteral{atom, negated};
}

// ---- Formulas

Formula* atom_formula(Atom* atom, bool negated)
{
    Formula* f = pool().make();
    f->m_type = OP_ATOM;
    f->m_pred = atom->m_pred;
    // Only the arguments move into the node; the atom's shell is freed here, while the node
    // belongs to the pool and must not be deleted.
    f->m_args = std::move(atom->m_params);
    f->m_negated = negated;
    delete atom;
    return f;
}

Formula* not_formula(Formula* f)
{
    return pool().make(OP_NOT, TermList(), f, nullptr);
}

// Leans left, unlike the chains of quantifier expansion: a, b, c become op(op(op(null, a), b), c).
// The null in the innermost link marks the first item, and oneof_effect relies on it.
Formula* chain(OperatorType op, Formula* chain, Formula* item)
{
    return pool().make(op, TermList(), chain, item);
}

Formula* conjunction(Formula* chain)
{
    // In the dialect an empty list stays null, so users of the formula must expect null there.
    if (chain != nullptr || !g_parse->target->m_standard_reading)
        return chain;
    return pool().make(OP_AND, TermList(), nullptr, nullptr);
}

Formula* disjunction(Formula* chain)
{
    if (chain != nullptr || !g_parse->target->m_standard_reading)
        return chain;
    return pool().make(OP_OR, TermList(), nullptr, nullptr);
}

Formula* imply_formula(Formula* a, Formula* b)
{
    // a implies b is stored as or(not a, b), with the negation left as a node of its own.
    return pool().make(OP_OR, TermList(), not_formula(a), b);
}

Formula* quantified(OperatorType op, TermList* vars, Formula* body)
{
    return pool().make(op, take(vars), body, nullptr);
}

Formula* oneof_formula(Formula* alternatives)
{
    return pool().make(OP_ONEOF, TermList(), alternatives, nullptr);
}

Formula* unknown_formula(Formula* alternatives)
{
    // negation_movein rewrites its argument in place, and the alternatives also stand unnegated in
    // the one-of, so the negation works on a copy. A single alternative p gives a one-of over p
    // and its negation.
    Formula* negated = not_formula(copy_formula(alternatives, pool()));
    negation_movein(negated);
    return oneof_formula(pool().make(OP_OR, TermList(), alternatives, negated));
}

Formula* when_formula(Formula* condition, Formula* effect)
{
    return pool().make(OP_WHEN, TermList(), condition, effect);
}

void check_oneof_effect()
{
    if (!g_parse->target->m_nondeterministic_effects)
        syntax_error("syntax error");
}

Formula* oneof_effect(Formula* alternatives)
{
    // The argument must not be null. "(oneof a)" arrives as or(null, a) and comes back as plain a,
    // so no one-of node with a single outcome is made.
    if (alternatives->m_left == nullptr)
        return alternatives->m_right;
    return pool().make(OP_ONEOF, TermList(), alternatives, nullptr);
}

Formula* literal_and(Formula* first, Formula* rest)
{
    return pool().make(OP_AND, TermList(), first, rest);
}

void check_standard_reading()
{
    if (!g_parse->target->m_standard_reading)
        syntax_error("syntax error");
}

Formula* nested_and(Formula* outer, Formula* inner)
{
    // When both lists are empty the result is null as well.
    if (inner == nullptr)
        return outer;
    if (outer == nullptr)
        return inner;
    return pool().make(OP_AND, TermList(), outer, inner);
}

// ---- Requirements

Requirements* requirement_key(RequirementKey key)
{
    Requirements* r = new Requirements;
    switch (key) {
    case KEY_ADL:
        r->m_has_adl = true;
        break;
    case KEY_TYPING:
        r->m_has_typing = true;
        break;
    case KEY_CONSTRAINTS:
        r->m_has_constraints = true;
        *g_parse->messages << "System has not support constraints" << std::endl;
        break;
    case KEY_OTHER:
        break;
    }
    return r;
}

Requirements* merge_requirements(Requirements* into, Requirements* more)
{
    into->merge(*more);
    delete more;
    return into;
}

// ---- Structures

Structure* action_body(Formula* precondition, Formula* effect)
{
    Structure* s = new Structure;
    s->m_precondition = precondition;
    s->m_effect = effect;
    return s;
}

// Completes the Structure that action_body made, so the formulas must be parsed before the name
// and parameters are joined to them. Kind 1 is an action, kind 0 a derived rule.
Structure* action_def(std::string* name, TermList* params, Structure* body)
{
    body->m_kind = 1;
    body->m_name = take(name);
    body->m_params = take(params);
    return body;
}

// A derived rule reuses the action record: its head literal sits in m_precondition and its body in
// m_effect, so code that reads these fields must look at m_kind first. The counter starts at 0 for
// every parse, which gives derived#0, derived#1 and so on.
Structure* derived_def(TermList* params, ParsedLiteral* head, Formula* body)
{
    Structure* s = new Structure;
    s->m_kind = 0;
    // "#" cannot occur in a PDDL name, so a rule's name never equals an action's.
    s->m_name = "derived#" + std::to_string(g_parse->derived_count++);
    s->m_params = take(params);
    s->m_precondition = atom_formula(head->atom, head->negated);
    s->m_effect = body;
    // atom_formula has already freed the atom, so only the literal's shell is left to delete.
    delete head;
    return s;
}

Structure* derived_rule(std::string* pred, TermList* head, Formula* body)
{
    Atom* atom = new Atom;
    atom->m_pred = g_parse->target->intern(take(pred));
    TermList params;
    for (Term& t : *head) {
        // A head argument as an atom's argument: name and value, no types.
        Term& arg = atom->m_params.emplace_back();
        // Copied, not moved, because t itself may go to the parameters below with its name and
        // types. A head with arguments ?x and table gives two atom arguments but the single
        // parameter ?x.
        arg.m_name = t.m_name;
        arg.m_value = t.m_name;
        arg.m_is_const = t.m_name.front() != '?';
        if (!arg.m_is_const)
            params.push_back(std::move(t));
    }
    delete head;
    return derived_def(new TermList(std::move(params)), make_literal(atom, false), body);
}

Structure* negated_head_rule(Atom* head, Formula* body)
{
    return derived_def(empty_terms(), make_literal(head, true), body);
}

// ---- Domain assembly

void domain_requirements(Requirements* requirements)
{
    g_parse->domain.m_requirements = take(requirements);
}

void domain_types(TypeList* types)
{
    g_parse->domain.m_types = take(types);
    for (const Type& t : g_parse->domain.m_types) {
        // One level only: with "a - b" and "b - c" a maps to b, not to c, and a type directly
        // under object maps to itself. The map is not cleared for a further types section, so the
        // first entry for a name decides.
        const std::string& target = is_object_type(t.m_parent) ? t.m_name : t.m_parent;
        g_parse->type_map.emplace(t.m_name, target);  // an existing entry is kept
    }
}

void domain_constants(TermList* constants)
{
    g_parse->domain.m_constants = take(constants);
}

void domain_predicates(AtomList* predicates)
{
    g_parse->domain.m_predicates = take(predicates);
}

void domain_action(Structure* action)
{
    g_parse->domain.m_action_defs.push_back(take(action));
}

void domain_derived(Structure* rule)
{
    g_parse->domain.m_derived_defs.push_back(take(rule));
}

// ---- Problem and result

ProblemRecord* make_problem(std::string* name, std::string* domain_name)
{
    // The domain the problem names is not compared with the domain read.
    delete domain_name;
    ProblemRecord* p = new ProblemRecord;
    p->name = take(name);
    return p;
}

ProblemRecord* complete_problem(ProblemRecord* problem, TermList* objects, Formula* init, Formula* goal)
{
    // Without an objects section the record keeps its empty list.
    if (objects != nullptr)
        problem->objects = take(objects);
    problem->init = init;
    problem->goal = goal;
    return problem;
}

// Ends the parse: the domain is moved out of the state, so no section may be added afterwards. The
// two formulas are handed over as plain pointers, since the reader's pool already owns their
// nodes.
void finish_file(std::string* domain_name, ProblemRecord* problem)
{
    Reader& r = *g_parse->target;
    r.m_domain_name = take(domain_name);
    r.m_domain = std::move(g_parse->domain);
    r.m_problem_name = std::move(problem->name);
    r.m_objects = std::move(problem->objects);
    r.m_init_formula = problem->init;
    r.m_goal_formula = problem->goal;
    delete problem;
}

}  // namespace pddl
