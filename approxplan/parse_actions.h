// The work behind the grammar's actions: building terms, typed lists, atoms,
// formula nodes, requirement sets, structures and the problem record, keeping
// the type map, assembling the domain and copying the result into the reader.
// Every value handed between actions is heap-allocated; the list and string
// wrappers are consumed by the action that receives them, formula nodes and
// parameter lists live until the process ends.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "domain.h"
#include "formula.h"
#include "reader.h"

// An atom with a negation flag: the head of a derived rule.
struct ParsedLiteral {
    Atom* atom = nullptr;
    bool negated = false;
};

// The parts of a problem definition.
struct ProblemRecord {
    std::string name;
    std::string domain_name;
    TermList objects;
    Formula* init = nullptr;
    Formula* goal = nullptr;
};

// Runs the parser over `in` and copies the result into `target`. Resets the
// per-parse state (type map, derived-rule counter, line counter) first.
// Returns 0 when the input is accepted; syntax, scanner and undeclared-type
// errors end the process.
int parse_pddl(std::FILE* in, Reader* target);

// The type map of the current parse: declared type -> its name, or its parent
// when that is not object.
const std::map<std::string, std::string>& type_map();

// Error line "ERROR: msg at symbol "TOKEN" on line N" on standard error; exit 1.
[[noreturn]] void yyerror(const char* msg);
[[noreturn]] void yyerror(const std::string& msg);
// A character that begins no token: "SCANNER " then the error line.
[[noreturn]] void scanner_error();

std::string strupcase(const std::string& s);

// Terms and typed lists (lists are built from the right).
Term* name_term(std::string* name);
Term* variable_term(std::string* variable);
TermList* empty_terms();
TermList* append_term(TermList* list, Term* term);
TermList* typed_name(std::string* name, TypeList* types, TermList* rest);
TermList* untyped_name(std::string* name, TermList* rest);
TermList* typed_variable(std::string* variable, TypeList* types, TermList* rest);
TermList* untyped_variable(std::string* variable, TermList* rest);

// Types.
TypeList* empty_types();
TypeList* type_name(std::string* name);
TypeList* append_type_name(TypeList* list, std::string* name);
TypeList* type_with_parent(std::string* name, std::string* parent, TypeList* rest);
TypeList* type_without_parent(std::string* name, TypeList* rest);

// Atoms and predicates.
std::string* equal_predicate();
Atom* make_atom(std::string* pred, TermList* args);
AtomList* first_skeleton(Atom* atom);
AtomList* append_skeleton(AtomList* list, Atom* atom);
ParsedLiteral* make_literal(Atom* atom, bool negated);

// Formula nodes.
Formula* atom_formula(Atom* atom, bool negated);
Formula* not_formula(Formula* f);
Formula* chain(OperatorType op, Formula* chain, Formula* item);
Formula* imply_formula(Formula* a, Formula* b);
Formula* quantified(OperatorType op, TermList* vars, Formula* body);
Formula* oneof_formula(Formula* alternatives);
Formula* unknown_formula(Formula* alternatives);
Formula* when_formula(Formula* condition, Formula* effect);
Formula* literal_and(Formula* first, Formula* rest);

// Requirements.
Requirements* requirement_key(std::string* key);
Requirements* merge_requirements(Requirements* into, Requirements* more);

// Structures.
Structure* action_body(Formula* precondition, Formula* effect);
Structure* action_def(std::string* name, TermList* params, Structure* body);
Structure* derived_def(TermList* params, ParsedLiteral* head, Formula* body);

// Domain assembly: the one domain body of the parse.
void domain_requirements(Requirements* requirements);
void domain_types(TypeList* types);
void domain_constants(TermList* constants);
void domain_predicates(AtomList* predicates);
void domain_action(Structure* action);
void domain_derived(Structure* rule);

// Problem and the final copy into the reader.
ProblemRecord* make_problem(std::string* name, std::string* domain_name);
// objects may be null (no objects section).
ProblemRecord* complete_problem(ProblemRecord* problem, TermList* objects, Formula* init,
                                Formula* goal);
void finish_file(std::string* domain_name, ProblemRecord* problem);
