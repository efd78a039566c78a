// The work behind the grammar's actions: building terms, typed lists, atoms,
// formula nodes, requirement sets, structures and the problem record, keeping
// the type map, and assembling the domain and the problem in the reader that
// Reader::read parses into.
//
// Values handed between actions: names, lists, atoms, literals, structures,
// requirement sets and problem records are heap wrappers that the action
// receiving them consumes (moves out and deletes); formula nodes belong to the
// reader's pool from the start. A parse that ends in an error leaves the
// wrappers on the parser's stack, which the process exit does not free.
#pragma once

#include <cstddef>
#include <string>

#include "pddl/domain.h"
#include "pddl/formula.h"
#include "pddl/reader.h"

namespace pddl {

// An atom with a negation flag: the head of a derived rule.
struct ParsedLiteral {
    Atom* atom = nullptr;
    bool negated = false;
};

// The parts of a problem definition.
struct ProblemRecord {
    std::string name;
    TermList objects;
    Formula* init = nullptr;
    Formula* goal = nullptr;
};

// The requirement keys the grammar accepts; only some change how the domain is read.
enum RequirementKey { KEY_ADL, KEY_TYPING, KEY_CONSTRAINTS, KEY_OTHER };

// Where the scanner stands in the file: the bytes read, the column of the
// next byte, and the offset and column of the last token (all from the
// scanner's start; columns from 1, in bytes).
struct ScannerPlace {
    std::size_t offset = 0;
    int column = 1;
    std::size_t token_offset = 0;
    int token_column = 1;
};
extern ScannerPlace scanner_place;
// Starts the scanner on a new file, in the standard reading or the dialect's.
void begin_scanner(bool standard);
// The most entries the parser's stack may hold: the dialect's fixed limit,
// whose "memory exhausted" message its users know; under the standard
// reading as many as memory allows, so lists and nesting of any length parse.
long parse_stack_limit();

// "ERROR: msg at symbol "TOKEN" on line N" on standard error; exit status 1.
// Under the standard reading ", column C" follows.
[[noreturn]] void syntax_error(const char* msg);
// A character that begins no token: "SCANNER " then the error line, with an
// empty message. Under the standard reading the message names what stands
// there: a byte that is not UTF-8 text, a byte-order mark after the start of
// the file, or a character that begins no token.
[[noreturn]] void scanner_error();

// Terms and typed lists (lists are built from the right).
Term* name_term(std::string* name);
Term* variable_term(std::string* variable);
TermList* empty_terms();
TermList* append_term(TermList* list, Term* term);
TermList* typed_name(std::string* name, TypeList* types, TermList* rest);
TermList* untyped_name(std::string* name, TermList* rest);
// A variable's first type is rewritten through the type map; a type that is
// neither declared nor object stops the run.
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
// A whole (and ...) or (or ...) of a condition: the chain, or, when it is
// empty and the reader asks for the standard reading, a node without operands.
Formula* conjunction(Formula* chain);
Formula* disjunction(Formula* chain);
Formula* imply_formula(Formula* a, Formula* b);
Formula* quantified(OperatorType op, TermList* vars, Formula* body);
Formula* oneof_formula(Formula* alternatives);
// Exactly one of the alternatives' disjunction and its negation holds: a
// one-of over the or-chain of both.
Formula* unknown_formula(Formula* alternatives);
Formula* when_formula(Formula* condition, Formula* effect);
// After "(oneof" in an effect: the syntax error at "oneof" unless the reader
// reads non-deterministic effects.
void check_oneof_effect();
// A one-of effect over the or-chain of its alternatives, first link
// or(null, first alternative); with one alternative, that alternative.
Formula* oneof_effect(Formula* alternatives);
Formula* literal_and(Formula* first, Formula* rest);
// The syntax error at the symbol just read unless the reader asks for the
// standard reading: the check of a form only that reading accepts.
void check_standard_reading();
// An effect list followed by the items of a nested (and ...) list: the inner
// chain as one more operand; either may be null (empty).
Formula* nested_and(Formula* outer, Formula* inner);

// Requirements.
Requirements* requirement_key(RequirementKey key);
Requirements* merge_requirements(Requirements* into, Requirements* more);

// Structures.
Structure* action_body(Formula* precondition, Formula* effect);
Structure* action_def(std::string* name, TermList* params, Structure* body);
Structure* derived_def(TermList* params, ParsedLiteral* head, Formula* body);
// A rule whose head atom lists its parameters: the head's variables, typed as
// in a parameter list, become the parameters, and the head atom names its
// arguments as an atom does (variables and constants); the same record as the
// older form "(:derived VARIABLES HEAD BODY)" gives.
Structure* derived_rule(std::string* pred, TermList* head, Formula* body);
// A rule of the older form without variables whose head is a negated atom.
Structure* negated_head_rule(Atom* head, Formula* body);

// Domain assembly: a later section replaces an earlier one of its kind;
// actions and derived rules accumulate.
void domain_requirements(Requirements* requirements);
void domain_types(TypeList* types);
void domain_constants(TermList* constants);
void domain_predicates(AtomList* predicates);
void domain_action(Structure* action);
void domain_derived(Structure* rule);

// Problem and the final copy into the reader.
ProblemRecord* make_problem(std::string* name, std::string* domain_name);
// objects may be null (no objects section).
ProblemRecord* complete_problem(ProblemRecord* problem, TermList* objects, Formula* init, Formula* goal);
void finish_file(std::string* domain_name, ProblemRecord* problem);

}  // namespace pddl
