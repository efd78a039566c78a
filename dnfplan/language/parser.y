/* Grammar of the action language: fluent and action declarations, laws,
   "initially" statements and "goal" statements, in this order. Every action
   is one call into reader.cpp (namespace dnf::grammar). The symbols of the
   generated parser carry the prefix "dnf" (dnfparse, dnflval, ...), so that
   another parser can live in the same binary. */
%define api.prefix {dnf}

%code requires {
#include "common/proposition.h"
#include <string>
namespace dnf {
class Node;
}
}

%code {
#include "dnfplan/language/errors.h"
#include "dnfplan/language/reader.h"
int dnflex();
static void dnferror(const char* msg) { dnf::fail_parse(msg); }
}

%union {
    std::string* str_val;
    common::StringList* str_list;
    common::StringList2* str_list2;
    dnf::Node* tree;
    common::Proposition* prop;
    common::PropositionList* prop_list;
}

/* Token codes are fixed: declared in the order of the token table. */
%token OR 258
%token COMMA 259
%token SEMICOLON 260
%token LEFT_PAREN 261
%token RIGHT_PAREN 262
%token <str_val> ID 263
%token NEGATION 264
%token <str_val> NUMBER 265
%token FLUENT 266
%token ACTION 267
%token IF 268
%token CAUSES 269
%token EXECUTABLE 270
%token IMPOSSIBLE 271
%token INIT 272
%token GOAL 273
/* Only under --nondeterministic; otherwise "outcome" is an ID. */
%token OUTCOME 274

%left OR
%left COMMA

%type <str_val> identifier constant arguments fluent literal action
%type <str_list> fluent_list literal_list fluent_decl fluent_decls condition
%type <tree> init_formula init_stmt init_stmts
%type <prop> law static_law dynamic_law executability_law impossibility_law outcome_law
%type <prop_list> laws
%type <str_list2> goal_formula goal_stmt goal_stmts

%expect 0

%%

domain
    : %empty
    | fluent_decls action_decls laws init_stmts goal_stmts  { dnf::grammar::domain($1, $3, $4, $5); }
    ;

identifier : ID ;

constant
    : NUMBER
    | identifier
    ;

arguments
    : constant
    | arguments COMMA constant  { $$ = dnf::grammar::join_arguments($1, $3); }
    ;

fluent
    : identifier
    | identifier LEFT_PAREN arguments RIGHT_PAREN  { $$ = dnf::grammar::compound_name($1, $3); }
    ;

fluent_list
    : fluent                    { $$ = dnf::grammar::single($1); }
    | fluent_list COMMA fluent  { $$ = dnf::grammar::add($1, $3); }
    ;

literal
    : fluent
    | NEGATION fluent  { $$ = dnf::grammar::negated($2); }
    ;

literal_list
    : literal                     { $$ = dnf::grammar::single($1); }
    | literal_list COMMA literal  { $$ = dnf::grammar::add($1, $3); }
    ;

init_formula
    : literal                               { $$ = dnf::grammar::leaf($1); }
    | init_formula COMMA init_formula       { $$ = dnf::grammar::conjunction($1, $3); }
    | init_formula OR init_formula          { $$ = dnf::grammar::disjunction($1, $3); }
    | LEFT_PAREN init_formula RIGHT_PAREN   { $$ = $2; }
    ;

fluent_decl : FLUENT fluent_list SEMICOLON  { $$ = $2; } ;

fluent_decls
    : %empty                    { $$ = new common::StringList; }
    | fluent_decls fluent_decl  { $$ = dnf::grammar::unite($1, $2); }
    ;

action
    : identifier
    | identifier LEFT_PAREN arguments RIGHT_PAREN  { $$ = dnf::grammar::compound_name($1, $3); }
    ;

/* Declared action names are checked for form only: an action exists for the
   planner when a law names it. */
action_list
    : action                    { delete $1; }
    | action_list COMMA action  { delete $3; }
    ;

action_decl : ACTION action_list SEMICOLON ;

action_decls
    : %empty
    | action_decls action_decl
    ;

condition
    : %empty           { $$ = new common::StringList; }
    | IF literal_list  { $$ = $2; }
    ;

static_law
    : literal_list condition SEMICOLON  { $$ = dnf::grammar::law(common::STATIC, nullptr, $1, $2); }
    ;

dynamic_law
    : action CAUSES literal_list condition SEMICOLON  { $$ = dnf::grammar::law(common::DYNAMIC, $1, $3, $4); }
    ;

executability_law
    : EXECUTABLE action condition SEMICOLON  { $$ = dnf::grammar::law(common::EXECUTABILITY, $2, nullptr, $3); }
    ;

impossibility_law
    : IMPOSSIBLE action condition SEMICOLON  { $$ = dnf::grammar::law(common::IMPOSSIBILITY, $2, nullptr, $3); }
    ;

/* Outcome K of the one-of G of an action (both from 1): its conditional
   effects, one law each, or none. The reader keeps them apart from the
   laws (the rule gives no law). */
outcome_law
    : OUTCOME action NUMBER NUMBER SEMICOLON  { $$ = dnf::grammar::outcome($2, $3, $4, nullptr, nullptr); }
    | OUTCOME action NUMBER NUMBER CAUSES literal_list condition SEMICOLON
        { $$ = dnf::grammar::outcome($2, $3, $4, $6, $7); }
    ;
law
    : static_law
    | dynamic_law
    | executability_law
    | impossibility_law
    | outcome_law
    ;

laws
    : %empty    { $$ = new common::PropositionList; }
    | laws law  { $$ = dnf::grammar::append($1, $2); }
    ;

init_stmt : INIT init_formula SEMICOLON  { $$ = $2; } ;

init_stmts
    : init_stmt
    | init_stmts init_stmt  { $$ = dnf::grammar::conjunction($1, $2); }
    ;

goal_formula
    : literal                               { $$ = dnf::grammar::goal_literal($1); }
    | goal_formula COMMA goal_formula       { $$ = dnf::grammar::goal_and($1, $3); }
    | goal_formula OR goal_formula          { $$ = dnf::grammar::goal_or($1, $3); }
    | LEFT_PAREN goal_formula RIGHT_PAREN   { $$ = $2; }
    ;

goal_stmt : GOAL goal_formula SEMICOLON  { $$ = $2; } ;

goal_stmts
    : %empty               { $$ = new common::StringList2; }
    | goal_stmts goal_stmt  { $$ = dnf::grammar::goal_and($1, $2); }
    ;

%%
