
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_package(vek_pkg1).
vek_package(vek_pkg2).
vek_toilet(vek_bowl).

%%%% Constants %%%%

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_armed(  P)):-
	vek_package( P).

fluent(vek_in_room(  P)):-
	vek_package( P).

fluent(vek_clogged(  T)):-
	vek_toilet( T).


%%%% Actions %%%%
action(vek_dunk(  P,  T)):-
	vek_package( P), vek_toilet( T).

action(vek_flush(  T)):-
	vek_toilet( T).


%%%% Preconditions %%%%
executable(vek_dunk(  P,  T), [
vek_and( vek_and( vek_in_room( P)), neg(vek_clogged( T))) ]):-
	vek_package( P), vek_toilet( T).

executable(vek_flush(  T), [
 ]):-
	vek_toilet( T).


%%%% Effects %%%%
causes(vek_dunk(  P,  T), [
vek_and( vek_and( neg(vek_armed( P))), vek_clogged( T)) ], 
[]):-
	vek_package( P), vek_toilet( T).

causes(vek_flush(  T), [
neg(vek_clogged( T)) ], 
[]):-
	vek_toilet( T).


%%%% Inits %%%%
vek_initially(vek_in_room(vek_pkg1)).
vek_initially(vek_in_room(vek_pkg2)).
vek_initially(neg(vek_clogged(vek_bowl))).
vek_initially(vek_oneof([vek_armed(vek_pkg1), vek_armed(vek_pkg2)])).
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
plan_goal(neg(vek_armed(vek_pkg1))).
plan_goal(neg(vek_armed(vek_pkg2))).
