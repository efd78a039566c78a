
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%

%%%% Constants %%%%

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_made_a).

fluent(vek_made_b).

fluent(vek_made_c).

fluent(vek_made_d).

fluent(vek_clogged).

fluent(vek_p1).

fluent(vek_p2).

fluent(vek_p3).

fluent(vek_p4).

fluent(vek_p5).

fluent(vek_done).


%%%% Actions %%%%
action(vek_make_a).

action(vek_make_b).

action(vek_make_c).

action(vek_make_d).

action(vek_clear).

action(vek_assemble).

action(vek_s1).

action(vek_s2).

action(vek_s3).

action(vek_s4).

action(vek_s5).

action(vek_s6).


%%%% Preconditions %%%%
executable(vek_make_a, [
neg(vek_clogged) ]).

executable(vek_make_b, [
neg(vek_clogged) ]).

executable(vek_make_c, [
neg(vek_clogged) ]).

executable(vek_make_d, [
neg(vek_clogged) ]).

executable(vek_clear, [
 ]).

executable(vek_assemble, [
vek_and( vek_and( vek_and( vek_and( vek_made_a), vek_made_b), vek_made_c), vek_made_d) ]).

executable(vek_s1, [
 ]).

executable(vek_s2, [
vek_p1 ]).

executable(vek_s3, [
vek_p2 ]).

executable(vek_s4, [
vek_p3 ]).

executable(vek_s5, [
vek_p4 ]).

executable(vek_s6, [
vek_p5 ]).


%%%% Effects %%%%
causes(vek_make_a, [
vek_and( vek_and( vek_made_a), vek_clogged) ], 
[]).

causes(vek_make_b, [
vek_and( vek_and( vek_made_b), vek_clogged) ], 
[]).

causes(vek_make_c, [
vek_and( vek_and( vek_made_c), vek_clogged) ], 
[]).

causes(vek_make_d, [
vek_and( vek_and( vek_made_d), vek_clogged) ], 
[]).

causes(vek_clear, [
neg(vek_clogged) ], 
[]).

causes(vek_assemble, [
vek_done ], 
[]).

causes(vek_s1, [
vek_p1 ], 
[]).

causes(vek_s2, [
vek_p2 ], 
[]).

causes(vek_s3, [
vek_p3 ], 
[]).

causes(vek_s4, [
vek_p4 ], 
[]).

causes(vek_s5, [
vek_p5 ], 
[]).

causes(vek_s6, [
vek_done ], 
[]).


%%%% Inits %%%%
vek_initially(neg(vek_clogged)).
vek_initially(neg(X)) :- fluent(X), \+ vek_initially(X), \+ unknown(X).
unknown(X):- fluent(X),
            findall(L, (vek_initially(vek_oneof(Y)), member(L,Y)), LUnk),
            member(X, LUnk).
unknown(X):- fluent(X), vek_unknown(X).
unknown(X) :- fluent(X), (vek_initially(vek_or(Y)),in_or(Y,X);
          vek_initially(vek_or(Y,Z)), (in_or(Y,X);in_or(Z,X))), !.
unknown(X) :- fluent(X), vek_initially(vek_oneof(ListBig)), member(ListSmall,ListBig),
           member(X,ListSmall).
in_or(X,X) :- !.
in_or(neg(X),X) :- !.
in_or(vek_or(Y),X) :- in_or(Y,X).
in_or(vek_or(Y,Z),X) :- (in_or(Y,X);in_or(Z,X)).
vek_unknown(nop).

%%%% Goals %%%%
plan_goal(vek_done).
