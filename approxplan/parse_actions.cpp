/*
 * Builds the parse result bottom-up while yyparse runs: small constructors turn tokens into terms,
 * lists, atoms and formula nodes, the domain functions gather the sections in g_domain, and
 * finish_file copies domain and problem into the reader. Globals carry the state between these
 * calls, so only one parse can run at a time. Types must be handled before typed variables, since
 * typed_variable looks names up in the map that domain_types fills. Input errors end the process
 * instead of travelling back up.
 */
#include "parse_actions.h"

#include <cctype>
#include <iostream>

#include "exit_status.h"
#include "globals.h"
#include "parser.hpp"

extern FILE* yyin;
extern char* yytext;
extern int yylineno;
void yyrestart(FILE* in);

namespace {

// Per-parse state: the reader the final action fills, the domain body being
// assembled, the type map and the derived-rule counter.
Reader* g_target = nullptr;
pDomain g_domain;
std::map<std::string, std::string> g_type_map;
int g_derived_count = 0;

// Takes the value out of a heap wrapper handed up by the grammar.
template <class T>
T take(T* p)
{
    // The wrapper is freed here, so the caller's pointer is dead afterwards and a wrapper may be
    // taken only once.
    T value = std::move(*p);
    delete p;
    return value;
}

bool is_object_type(const std::string& name)
{
    return strupcase(name) == "OBJECT";
}

}  // namespace

int parse_pddl(std::FILE* in, Reader* target)
{
    g_target = target;
    g_domain = pDomain();
    g_type_map.clear();
    g_derived_count = 0;
    yyin = in;
    // Drops whatever the scanner had buffered from an earlier stream; the line count is set back
    // separately.
    yyrestart(in);
    yylineno = 1;
    return yyparse();
}

int Reader::read()
{
    return parse_pddl(stdin, this);
}

// The next parse_pddl clears the map behind this reference, so a caller that needs the types
// longer must copy them.
const std::map<std::string, std::string>& type_map()
{
    return g_type_map;
}

void yyerror(const char* msg)
{
    // yytext is the token the scanner matched last, which can lie just after the real mistake.
    std::cerr << "ERROR: " << msg << " at symbol \"" << yytext << "\" on line " << yylineno
              << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void yyerror(const std::string& msg)
{
    yyerror(msg.c_str());
}

void scanner_error()
{
    // No line end here, so the text from yyerror follows on the same line.
    std::cerr << "SCANNER ";
    yyerror("");
}

std::string strupcase(const std::string& s)
{
    std::string result = s;
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// ---- Terms and typed lists

Term* name_term(std::string* name)
{
    Term* t = new Term;
    t->m_name = take(name);
    t->m_value = t->m_name;
    t->m_is_const = true;
    t->m_is_var = false;
    return t;
}

Term* variable_term(std::string* variable)
{
    Term* t = new Term;
    t->m_name = take(variable);
    t->m_value = t->m_name;
    t->m_is_const = false;
    t->m_is_var = true;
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

namespace {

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
    // m_is_const doubles as the mark for "no type". For "x y - block" the list grows from the
    // right: y is typed, x copies block from y and loses its mark, so an element left of x can
    // copy from x in turn. Elements after the last type keep the mark.
    if (!rest.empty() && !rest.front().m_is_const) {
        term.m_types = rest.front().m_types;
        term.m_written_types = rest.front().m_written_types;
        term.m_is_const = false;
    }
}

}  // namespace

// The types are stored as written, without the look-up in the type map that typed_variable does.
TermList* typed_name(std::string* name, TypeList* types, TermList* rest)
{
    Term t;
    t.m_name = take(name);
    t.m_types = take(types);
    t.m_written_types = names_of(t.m_types);
    t.m_is_const = false;
    rest->push_front(std::move(t));
    return rest;
}

TermList* untyped_name(std::string* name, TermList* rest)
{
    Term t;
    t.m_name = take(name);
    t.m_is_const = true;
    inherit_types(t, *rest);
    rest->push_front(std::move(t));
    return rest;
}

// The type list must hold at least one name, because its front is rewritten. An untyped variable
// further left later copies the rewritten types.
TermList* typed_variable(std::string* variable, TypeList* types, TermList* rest)
{
    Term t;
    t.m_name = take(variable);
    t.m_value = t.m_name;
    t.m_types = take(types);
    // Recorded before the rewrite below, so the written name survives. With "truck - vehicle"
    // declared, a variable of type truck gets vehicle in m_types and truck in m_written_types.
    t.m_written_types = names_of(t.m_types);
    t.m_is_const = false;

    // The first type name is rewritten one level up through the type map;
    // object needs no declaration and stays as written.
    Type& first = t.m_types.front();
    auto it = g_type_map.find(first.m_name);
    if (it != g_type_map.end()) {
        first.m_name = it->second;
    }
    else if (!is_object_type(first.m_name)) {
        *message_stream << "\nERROR: undeclared type " << first.m_name << std::endl;
        std::exit(EXIT_INPUT_ERROR);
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
    // One spelling is stored for object, however the input writes it.
    if (is_object_type(t.m_parent))
        t.m_parent = "OBJECT";
    t.m_has_parent = true;
    rest->push_front(std::move(t));
    return rest;
}

// Works from the right like the typed lists: in "a b - c", b has parent c and a copies it. A type
// with no parent to copy becomes its own parent, which makes domain_types map it to itself.
TypeList* type_without_parent(std::string* name, TypeList* rest)
{
    Type t;
    t.m_name = take(name);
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
    // Needs a fresh string per call, since make_atom keeps the pointer instead of consuming it.
    return new std::string("equal");
}

Atom* make_atom(std::string* pred, TermList* args)
{
    Atom* a = new Atom;
    a->m_pred = pred;  // kept for the life of the program, shared by copies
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
    Formula* f = new Formula;
    f->m_type = OP_ATOM;
    f->m_pred = atom->m_pred;
    // The arguments are copied before the atom is deleted; the predicate string is only pointed
    // to.
    f->m_args = atom->m_params;
    f->m_negated = negated;
    delete atom;
    return f;
}

Formula* not_formula(Formula* f)
{
    return new Formula(OP_NOT, TermList(), f, nullptr);
}

// The chain so far becomes the first child and the new item the second, so repeated calls lean to
// the left. literal_and nests the other way.
Formula* chain(OperatorType op, Formula* chain, Formula* item)
{
    return new Formula(op, TermList(), chain, item);
}

// Stored as (not a) or b, so the tree has no implication node.
Formula* imply_formula(Formula* a, Formula* b)
{
    return new Formula(OP_OR, TermList(), not_formula(a), b);
}

Formula* quantified(OperatorType op, TermList* vars, Formula* body)
{
    Formula* f = new Formula(op, *vars, body, nullptr);
    delete vars;
    return f;
}

Formula* oneof_formula(Formula* alternatives)
{
    return new Formula(OP_ONEOF, TermList(), alternatives, nullptr);
}

Formula* unknown_formula(Formula* alternatives)
{
    // Exactly one of the alternatives' disjunction and its negation holds.
    Formula* copy = nullptr;
    if (alternatives != nullptr) {
        copy = new Formula;
        // The original goes into the result too, so the negated half needs a tree of its own that
        // negation_movein can change. For the single alternative p the result is a oneof over p
        // and not p.
        copy_formula(alternatives, copy);
    }
    Formula* negated = not_formula(copy);
    negation_movein(negated);
    return oneof_formula(new Formula(OP_OR, TermList(), alternatives, negated));
}

Formula* when_formula(Formula* condition, Formula* effect)
{
    return new Formula(OP_WHEN, TermList(), condition, effect);
}

Formula* literal_and(Formula* first, Formula* rest)
{
    return new Formula(OP_AND, TermList(), first, rest);
}

// ---- Requirements

Requirements* requirement_key(std::string* key)
{
    // Each key yields a set of its own, which merge_requirements joins. A key that matches no
    // branch below is still kept in m_keys but sets no flag, and :constraints only adds a message
    // while parsing goes on.
    Requirements* r = new Requirements;
    const std::string k = take(key);
    r->m_keys.insert(k);
    if (k == ":strips")
        r->m_has_strips = true;
    else if (k == ":adl")
        r->m_has_adl = true;
    else if (k == ":equality")
        r->m_has_equality = true;
    else if (k == ":typing")
        r->m_has_typing = true;
    else if (k == ":negative-preconditions")
        r->m_has_negative_preconditions = true;
    else if (k == ":disjunctive-preconditions")
        r->m_has_disjunctive_preconditions = true;
    else if (k == ":conditional-effects")
        r->m_has_conditional_effects = true;
    else if (k == ":derived-predicates")
        r->m_has_derived_predicates = true;
    else if (k == ":constraints") {
        r->m_has_constraints = true;
        *message_stream << "System has not support constraints" << std::endl;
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

// Completes the structure that action_body began. The params pointer is stored, not taken, so the
// list must not be freed here.
Structure* action_def(std::string* name, TermList* params, Structure* body)
{
    body->m_kind = 1;
    body->m_name = take(name);
    body->m_params = params;
    return body;
}

// Rules are numbered in the order of the calls: derived#0, derived#1 and so on, from zero again in
// each parse.
Structure* derived_def(TermList* params, ParsedLiteral* head, Formula* body)
{
    Structure* s = new Structure;
    s->m_kind = 0;
    // "#" cannot occur in a PDDL name, so a rule's name never equals an action's.
    s->m_name = "derived#" + std::to_string(g_derived_count++);
    s->m_params = params;
    // In kind 0 the fields have another sense than in an action: m_precondition holds the head
    // atom and m_effect the body of the rule. atom_formula frees the atom, so only the head
    // wrapper is left to delete.
    s->m_precondition = atom_formula(head->atom, head->negated);
    s->m_effect = body;
    delete head;
    return s;
}

// ---- Domain assembly

void domain_requirements(Requirements* requirements)
{
    g_domain.m_requirements = take(requirements);
}

void domain_types(TypeList* types)
{
    g_domain.m_types = take(types);
    for (const Type& t : g_domain.m_types) {
        // With "truck - vehicle" and "vehicle - object" the map sends truck to vehicle and vehicle
        // to itself: one step up, but never to object.
        const std::string& target = is_object_type(t.m_parent) ? t.m_name : t.m_parent;
        g_type_map.emplace(t.m_name, target);  // an existing entry is kept
    }
}

void domain_constants(TermList* constants)
{
    g_domain.m_constants = take(constants);
}

void domain_predicates(AtomList* predicates)
{
    g_domain.m_predicates = take(predicates);
}

void domain_action(Structure* action)
{
    g_domain.m_action_defs.push_back(take(action));
}

void domain_derived(Structure* rule)
{
    g_domain.m_derived_defs.push_back(take(rule));
}

// ---- Problem and result

ProblemRecord* make_problem(std::string* name, std::string* domain_name)
{
    ProblemRecord* p = new ProblemRecord;
    p->name = take(name);
    p->domain_name = take(domain_name);
    return p;
}

ProblemRecord* complete_problem(ProblemRecord* problem, TermList* objects, Formula* init,
                                Formula* goal)
{
    // Without an objects section the list simply stays empty.
    if (objects != nullptr)
        problem->objects = take(objects);
    problem->init = init;
    problem->goal = goal;
    return problem;
}

// Must run last, since g_domain is copied as it stands at this moment. Deleting the record frees
// its strings and object list but not the init and goal trees, which the reader now points to.
void finish_file(std::string* domain_name, ProblemRecord* problem)
{
    Reader& r = *g_target;
    r.m_domain_name = take(domain_name);
    r.m_domain = g_domain;
    r.m_problem_name = problem->name;
    r.m_problem_domain_name = problem->domain_name;
    r.m_objects = problem->objects;
    r.m_init_formula = problem->init;
    r.m_goal_formula = problem->goal;
    delete problem;
}
