
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_block(vek_b1).
vek_block(vek_b2).

%%%% Constants %%%%

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_on(  X,  Y)):-
	vek_block( X), vek_block( Y).

fluent(vek_clear(  X)):-
	vek_block( X).


%%%% Actions %%%%
action(vek_move(  X,  Y)):-
	vek_block( X), vek_block( Y).


%%%% Preconditions %%%%
executable(vek_move(  X,  Y), [
vek_and( vek_and( vek_clear( X)), vek_clear( Y)) ]):-
	vek_block( X), vek_block( Y).


%%%% Effects %%%%
causes(vek_move(  X,  Y), [
vek_and( vek_and( vek_on( X,  Y)), neg(vek_clear( Y))) ], 
[]):-
	vek_block( X), vek_block( Y).


%%%% Inits %%%%
vek_initially(vek_clear(vek_b1)).
vek_initially(vek_oneof([vek_clear(vek_b2), vek_on(vek_b1, vek_b2)])).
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
plan_goal(vek_on(vek_b1, vek_b2)).
