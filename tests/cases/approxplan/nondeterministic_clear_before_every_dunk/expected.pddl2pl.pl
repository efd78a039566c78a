
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_parcel(vek_a).
vek_parcel(vek_b).
vek_parcel(vek_c).

%%%% Constants %%%%

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_armed(  P)):-
	vek_parcel( P).

fluent(vek_safe).

fluent(vek_clear).


%%%% Actions %%%%
action(vek_dunk(  P)):-
	vek_parcel( P).

action(vek_clear_bin).


%%%% Preconditions %%%%
executable(vek_dunk(  P), [
vek_clear ]):-
	vek_parcel( P).

executable(vek_clear_bin, [
 ]).


%%%% Effects %%%%
causes(vek_dunk(  P), [
vek_and( vek_and( vek_oneof( vek_or( vek_or( vek_clear), neg(vek_clear)))), vek_when( vek_armed( P), vek_safe)) ], 
[]):-
	vek_parcel( P).

causes(vek_clear_bin, [
vek_clear ], 
[]).


%%%% Inits %%%%
vek_initially(vek_oneof([vek_armed(vek_a), vek_armed(vek_b), vek_armed(vek_c)])).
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
plan_goal(vek_safe).
