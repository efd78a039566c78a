/* Grammar of a PDDL domain-and-problem file: a domain definition followed by
   the problem definition, with the conformant "unknown" and "oneof".
   Rules only; every action is one call into parse_actions.cpp.
   Naming: t_ union fields; tokens in the order of the scanner's token table,
   so their codes are fixed from 258 on; the "pddl" prefix keeps these
   symbols apart from any other parser linked into the same program.
   The grammar has no conflicts: every construct has one reading. Where a
   goal description may stand (goal, precondition, init item), "(and ...)"
   and "(forall ...)" are read as goal descriptions, whose items may be
   preferences; elsewhere as formulas. "(not atom)" is a negated atom, never
   the negation node of an atom formula. A "oneof" in an effect, whose
   alternatives are effects, is read only when the reader asks for
   non-deterministic effects; otherwise it is the syntax error at "oneof".
   Forms that only the standard reading accepts (an "and" nested in an
   effect's "and" or in a when's effect, an empty "(and)" as a when's effect)
   are checked by an action right after the token where the dialect's
   grammar fails, so that without the standard reading the message names the
   same symbol on the same line as before. */

%define api.prefix {pddl}
%expect 0

%code requires {
#include <string>
#include "pddl/parse_actions.h"
}

%code {
int pddllex();
void pddlerror(const char* msg);
#define YYINITDEPTH 200
#define YYMAXDEPTH (pddl::parse_stack_limit())
using namespace pddl;
}

%union {
    std::string* t_str;
    pddl::TermList* t_terms;
    pddl::TypeList* t_types;
    pddl::AtomList* t_atoms;
    pddl::Atom* t_atom;
    pddl::ParsedLiteral* t_literal;
    pddl::Formula* t_formula;
    pddl::Structure* t_structure;
    pddl::Requirements* t_requirements;
    pddl::ProblemRecord* t_problem;
}

%token TOK_DOMAIN TOK_DEFINE TOK_REQUIREMENTS
%token TOK_STRIPS TOK_ADL TOK_TYPING TOK_NEGATIVE_PRECONDITIONS
%token TOK_DISJUNCTIVE_PRECONDITIONS TOK_EQUALITY TOK_EXISTENTIAL_PRECONDITIONS
%token TOK_UNIVERSAL_PRECONDITIONS TOK_QUANTIFIED_PRECONDITIONS
%token TOK_CONDITIONAL_EFFECTS TOK_DERIVED_PREDICATES
%token TOK_TYPES TOK_CONSTANTS TOK_PREDICATES TOK_CONSTRAINTS
%token TOK_PREFERENCE TOK_ACTION TOK_DERIVED TOK_PRECONDITION TOK_EFFECT TOK_PARAMETERS
%token TOK_EITHER
%token TOK_WHEN TOK_OR TOK_AND TOK_NOT TOK_IMPLY TOK_EXISTS TOK_FORALL
%token TOK_AT_END TOK_ALWAYS TOK_SOMETIME TOK_WITHIN TOK_AT_MOST_ONCE
%token TOK_SOMETIME_AFTER TOK_SOMETIME_BEFORE TOK_ALWAYS_WITHIN TOK_HOLD_DURING
%token TOK_HOLD_AFTER
%token TOK_PROBLEM TOK_PROBLEM_DOMAIN TOK_OBJECTS TOK_INIT TOK_GOAL TOK_UNKNOWN TOK_ONEOF
%token TOK_EQUAL TOK_MINUS TOK_SEMICOLON TOK_LP TOK_RP
%token <t_str> TOK_NAME TOK_VARIABLE
%token TOK_NUMBER

%type <t_str> predicate
%type <t_terms> typed_names typed_vars derived_vars head_params terms objects_def constants_def
%type <t_types> type type_names type_decls
%type <t_atoms> skeletons
%type <t_atom> atom skeleton
%type <t_literal> literal
%type <t_formula> init goal gd gd_and_list gd_or_list formula formula_and_list formula_or_list
%type <t_formula> compound_formula basic_compound_formula
%type <t_formula> precondition effect effect_expr c_effect c_effect_list p_effect p_effect_list
%type <t_formula> cond_effect cond_item oneof_effect effect_alternatives nested_cond_effect
%type <t_structure> action_def action_body derived_def
%type <t_requirements> requirements requirement_keys requirement_key
%type <t_problem> problem problem_head

%start file

%%

file
    : TOK_LP TOK_DEFINE TOK_LP TOK_DOMAIN TOK_NAME TOK_RP domain_items TOK_RP problem
        { finish_file($5, $9); }
    ;

domain_items
    : %empty
    | domain_items domain_item
    ;

domain_item
    : requirements   { domain_requirements($1); }
    | types_def
    | constants_def  { domain_constants($1); }
    | predicates_def
    | derived_def    { domain_derived($1); }
    | action_def     { domain_action($1); }
    ;

problem_head
    : TOK_LP TOK_DEFINE TOK_LP TOK_PROBLEM TOK_NAME TOK_RP TOK_LP TOK_PROBLEM_DOMAIN TOK_NAME TOK_RP
        { $$ = make_problem($5, $9); }
    ;

problem
    : problem_head init goal TOK_RP
        { $$ = complete_problem($1, nullptr, $2, $3); }
    | problem_head objects_def init goal TOK_RP
        { $$ = complete_problem($1, $2, $3, $4); }
    | problem_head requirements objects_def init goal TOK_RP
        { delete $2; $$ = complete_problem($1, $3, $4, $5); }
    ;

objects_def
    : TOK_LP TOK_OBJECTS typed_names TOK_RP  { $$ = $3; }
    ;

init
    : TOK_LP TOK_INIT TOK_LP TOK_AND gd_and_list TOK_RP TOK_RP  { $$ = $5; }
    | TOK_LP TOK_INIT TOK_LP TOK_OR gd_or_list TOK_RP TOK_RP    { $$ = $5; }
    ;

goal
    : TOK_LP TOK_GOAL gd TOK_RP  { $$ = $3; }
    ;

requirements
    : TOK_LP TOK_REQUIREMENTS requirement_keys TOK_RP  { $$ = $3; }
    ;

requirement_keys
    : requirement_key                   { $$ = $1; }
    | requirement_keys requirement_key  { $$ = merge_requirements($1, $2); }
    ;

requirement_key
    : TOK_STRIPS                     { $$ = requirement_key(KEY_OTHER); }
    | TOK_ADL                        { $$ = requirement_key(KEY_ADL); }
    | TOK_EQUALITY                   { $$ = requirement_key(KEY_OTHER); }
    | TOK_TYPING                     { $$ = requirement_key(KEY_TYPING); }
    | TOK_DISJUNCTIVE_PRECONDITIONS  { $$ = requirement_key(KEY_OTHER); }
    | TOK_NEGATIVE_PRECONDITIONS     { $$ = requirement_key(KEY_OTHER); }
    | TOK_CONDITIONAL_EFFECTS        { $$ = requirement_key(KEY_OTHER); }
    | TOK_DERIVED_PREDICATES         { $$ = requirement_key(KEY_OTHER); }
    | TOK_CONSTRAINTS                { $$ = requirement_key(KEY_CONSTRAINTS); }
    ;

types_def
    : TOK_LP TOK_TYPES type_decls TOK_RP  { domain_types($3); }
    ;

type_decls
    : %empty                                  { $$ = empty_types(); }
    | TOK_NAME TOK_MINUS TOK_NAME type_decls  { $$ = type_with_parent($1, $3, $4); }
    | TOK_NAME type_decls                     { $$ = type_without_parent($1, $2); }
    ;

constants_def
    : TOK_LP TOK_CONSTANTS typed_names TOK_RP  { $$ = $3; }
    ;

typed_names
    : %empty                               { $$ = empty_terms(); }
    | TOK_NAME TOK_MINUS type typed_names  { $$ = typed_name($1, $3, $4); }
    | TOK_NAME typed_names                 { $$ = untyped_name($1, $2); }
    ;

type
    : TOK_LP TOK_EITHER type_names TOK_RP  { $$ = $3; }
    | TOK_NAME                             { $$ = type_name($1); }
    ;

type_names
    : TOK_NAME             { $$ = type_name($1); }
    | type_names TOK_NAME  { $$ = append_type_name($1, $2); }
    ;

predicates_def
    : TOK_LP TOK_PREDICATES skeletons TOK_RP  { domain_predicates($3); }
    ;

skeletons
    : skeleton            { $$ = first_skeleton($1); }
    | skeletons skeleton  { $$ = append_skeleton($1, $2); }
    ;

skeleton
    : TOK_LP predicate typed_vars TOK_RP  { $$ = make_atom($2, $3); }
    ;

typed_vars
    : %empty                                  { $$ = empty_terms(); }
    | TOK_VARIABLE TOK_MINUS type typed_vars  { $$ = typed_variable($1, $3, $4); }
    | TOK_VARIABLE typed_vars                 { $$ = untyped_variable($1, $2); }
    ;

action_def
    : TOK_LP TOK_ACTION TOK_NAME TOK_PARAMETERS TOK_LP typed_vars TOK_RP action_body TOK_RP
        { $$ = action_def($3, $6, $8); }
    | TOK_LP TOK_ACTION TOK_NAME action_body TOK_RP
        { $$ = action_def($3, empty_terms(), $4); }
    ;

action_body
    : %empty                 { $$ = action_body(nullptr, nullptr); }
    | precondition           { $$ = action_body($1, nullptr); }
    | effect                 { $$ = action_body(nullptr, $1); }
    | precondition effect    { $$ = action_body($1, $2); }
    ;

precondition
    : TOK_PRECONDITION TOK_LP TOK_RP  { $$ = nullptr; }
    | TOK_PRECONDITION gd             { $$ = $2; }
    ;

effect
    : TOK_EFFECT TOK_LP TOK_RP  { $$ = nullptr; }
    | TOK_EFFECT effect_expr    { $$ = $2; }
    ;

effect_expr
    : c_effect                             { $$ = $1; }
    | TOK_LP TOK_AND c_effect_list TOK_RP  { $$ = $3; }
    ;

c_effect_list
    : %empty                  { $$ = nullptr; }
    | c_effect_list c_effect  { $$ = chain(OP_AND, $1, $2); }
    | c_effect_list TOK_LP TOK_AND { check_standard_reading(); } c_effect_list TOK_RP
        { $$ = nested_and($1, $5); }
    ;

c_effect
    : TOK_LP TOK_FORALL TOK_LP typed_vars TOK_RP effect_expr TOK_RP
        { $$ = quantified(OP_FORALL, $4, $6); }
    | TOK_LP TOK_WHEN formula cond_effect TOK_RP  { $$ = when_formula($3, $4); }
    | p_effect                                   { $$ = $1; }
    | oneof_effect                               { $$ = $1; }
    ;

oneof_effect
    : TOK_LP TOK_ONEOF { check_oneof_effect(); } effect_alternatives TOK_RP
        { $$ = oneof_effect($4); }
    ;

effect_alternatives
    : effect_expr                      { $$ = chain(OP_OR, nullptr, $1); }
    | effect_alternatives effect_expr  { $$ = chain(OP_OR, $1, $2); }
    ;

p_effect
    : atom                        { $$ = atom_formula($1, false); }
    | TOK_LP TOK_NOT atom TOK_RP  { $$ = atom_formula($3, true); }
    ;

cond_effect
    : cond_item                                       { $$ = $1; }
    | TOK_LP TOK_AND cond_item p_effect_list TOK_RP   { $$ = literal_and($3, $4); }
    | TOK_LP TOK_AND nested_cond_effect p_effect_list TOK_RP  { $$ = nested_and($3, $4); }
    | TOK_LP TOK_AND TOK_RP { check_standard_reading(); $$ = nullptr; }
    ;

nested_cond_effect
    : TOK_LP TOK_AND { check_standard_reading(); } p_effect_list TOK_RP  { $$ = $4; }
    ;

cond_item
    : p_effect      { $$ = $1; }
    | oneof_effect  { $$ = $1; }
    ;

p_effect_list
    : %empty                   { $$ = nullptr; }
    | p_effect_list cond_item  { $$ = chain(OP_AND, $1, $2); }
    | p_effect_list nested_cond_effect  { $$ = nested_and($1, $2); }
    ;

/* Two forms of a rule. The project's older one: typed variables, then the head
   literal, then the body. The standard one: the head atom holds the typed
   variables, "(:derived (clear ?x - block) BODY)". A rule whose head comes
   first is read in the standard form, with the head's variables as the
   parameters; one without variables ("(:derived (q) BODY)") reads the same in
   both. A negated head and constants in the head belong to the older form. */
derived_def
    : TOK_LP TOK_DERIVED derived_vars literal formula TOK_RP  { $$ = derived_def($3, $4, $5); }
    | TOK_LP TOK_DERIVED TOK_LP TOK_NOT atom TOK_RP formula TOK_RP
        { $$ = negated_head_rule($5, $7); }
    | TOK_LP TOK_DERIVED TOK_LP predicate head_params TOK_RP formula TOK_RP
        { $$ = derived_rule($4, $5, $7); }
    ;

derived_vars
    : TOK_VARIABLE TOK_MINUS type typed_vars  { $$ = typed_variable($1, $3, $4); }
    | TOK_VARIABLE typed_vars                 { $$ = untyped_variable($1, $2); }
    ;

head_params
    : %empty                                   { $$ = empty_terms(); }
    | TOK_VARIABLE TOK_MINUS type head_params  { $$ = typed_variable($1, $3, $4); }
    | TOK_VARIABLE head_params                 { $$ = untyped_variable($1, $2); }
    | TOK_NAME head_params                     { $$ = untyped_name($1, $2); }
    ;

gd
    : TOK_LP TOK_AND gd_and_list TOK_RP  { $$ = conjunction($3); }
    | TOK_LP TOK_FORALL TOK_LP typed_vars TOK_RP gd TOK_RP
        { $$ = quantified(OP_FORALL, $4, $6); }
    | TOK_LP TOK_PREFERENCE TOK_NAME formula TOK_RP  { delete $3; $$ = $4; }
    | atom                    { $$ = atom_formula($1, false); }
    | basic_compound_formula  { $$ = $1; }
    ;

gd_and_list
    : %empty          { $$ = nullptr; }
    | gd_and_list gd  { $$ = chain(OP_AND, $1, $2); }
    ;

gd_or_list
    : %empty         { $$ = nullptr; }
    | gd_or_list gd  { $$ = chain(OP_OR, $1, $2); }
    ;

formula
    : atom              { $$ = atom_formula($1, false); }
    | compound_formula  { $$ = $1; }
    ;

compound_formula
    : basic_compound_formula                   { $$ = $1; }
    | TOK_LP TOK_AND formula_and_list TOK_RP   { $$ = conjunction($3); }
    | TOK_LP TOK_FORALL TOK_LP typed_vars TOK_RP formula TOK_RP
        { $$ = quantified(OP_FORALL, $4, $6); }
    ;

basic_compound_formula
    : TOK_LP TOK_NOT atom TOK_RP               { $$ = atom_formula($3, true); }
    | TOK_LP TOK_NOT compound_formula TOK_RP   { $$ = not_formula($3); }
    | TOK_LP TOK_OR formula_or_list TOK_RP     { $$ = disjunction($3); }
    | TOK_LP TOK_IMPLY formula formula TOK_RP  { $$ = imply_formula($3, $4); }
    | TOK_LP TOK_EXISTS TOK_LP typed_vars TOK_RP formula TOK_RP
        { $$ = quantified(OP_EXIST, $4, $6); }
    | TOK_LP TOK_UNKNOWN formula_or_list TOK_RP  { $$ = unknown_formula($3); }
    | TOK_LP TOK_ONEOF formula_or_list TOK_RP    { $$ = oneof_formula($3); }
    ;

formula_and_list
    : %empty                    { $$ = nullptr; }
    | formula_and_list formula  { $$ = chain(OP_AND, $1, $2); }
    ;

formula_or_list
    : %empty                   { $$ = nullptr; }
    | formula_or_list formula  { $$ = chain(OP_OR, $1, $2); }
    ;

literal
    : atom                        { $$ = make_literal($1, false); }
    | TOK_LP TOK_NOT atom TOK_RP  { $$ = make_literal($3, true); }
    ;

atom
    : TOK_LP predicate terms TOK_RP  { $$ = make_atom($2, $3); }
    ;

predicate
    : TOK_NAME   { $$ = $1; }
    | TOK_EQUAL  { $$ = equal_predicate(); }
    ;

terms
    : %empty              { $$ = empty_terms(); }
    | terms TOK_NAME      { $$ = append_term($1, name_term($2)); }
    | terms TOK_VARIABLE  { $$ = append_term($1, variable_term($2)); }
    ;

%%

void pddlerror(const char* msg)
{
    pddl::syntax_error(msg);
}
