
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_object(vek_b).
vek_object(nega).

%%%% Constants %%%%
vek_lamp1.
vek_object(vek_lamp1).
negator.
vek_object(negator).

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_handempty).

fluent(vek_on(  X)):-
	vek_object( X).

fluent(negated_pos(  X)):-
	vek_object( X).


%%%% Actions %%%%
action(vek_toggle_all).

action(vek_grab(  X,  Y)):-
	vek_object( X), vek_object( Y).


%%%% Preconditions %%%%
executable(vek_toggle_all, [
vek_and( vek_and( vek_handempty), neg(vek_negated_pos(vek_lamp1))) ]).

executable(vek_grab(  X,  Y), [
vek_on( X) ]):-
	vek_object( X), vek_object( Y).


%%%% Effects %%%%
causes(vek_toggle_all, [
vek_and( vek_and( neg(vek_handempty)), vek_negated_pos(vek_negator)) ], 
[]).

causes(vek_grab(  X,  Y), [
vek_on( Y) ], 
[]):-
	vek_object( X), vek_object( Y).


%%%% Inits %%%%
vek_initially(vek_handempty).
vek_initially(neg(vek_on(vek_b))).
vek_initially(vek_on(vek_nega)).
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
plan_goal(vek_on(vek_b)).
plan_goal(neg(vek_handempty)).
