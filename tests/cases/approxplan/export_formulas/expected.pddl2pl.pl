
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_object(vek_x).
vek_object(vek_y).

%%%% Constants %%%%

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_on(  B)):-
	vek_object( B).

fluent(vek_lit).

fluent(vek_dark).


%%%% Actions %%%%
action(vek_flip(  B)):-
	vek_object( B).

action(vek_reset).


%%%% Preconditions %%%%
executable(vek_flip(  B), [
vek_and( vek_and( vek_forall?c( vek_or( NOT ( vek_on( C)), vek_lit))), vek_exist?d( neg(vek_on( D)))) ]):-
	vek_object( B).

executable(vek_reset, [
 ]).


%%%% Effects %%%%
causes(vek_flip(  B), [
vek_and( vek_and( vek_forall?c( vek_when( vek_on( C), neg(vek_on( C))))), vek_when( vek_and( vek_and( vek_lit), neg(vek_dark)), vek_and( vek_dark, vek_and( neg(vek_lit))))) ], 
[]):-
	vek_object( B).

causes(vek_reset, [
vek_forall?c( vek_on( C)) ], 
[]).


%%%% Inits %%%%
vek_initially(vek_lit).
vek_initially(vek_or( vek_or( vek_on(vek_x)), vek_on(vek_y))).
vek_initially(neg(vek_dark)).
vek_initially(vek_oneof([[vek_on(vek_x), neg(vek_on(vek_y))], vek_on(vek_y)])).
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
plan_goal(vek_dark).
plan_goal(neg(vek_lit)).
plan_goal(vek_or( vek_or( vek_on(vek_x)), vek_and( vek_and( vek_on(vek_y)), vek_dark))).
