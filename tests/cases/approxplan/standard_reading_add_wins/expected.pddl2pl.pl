
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_cell(vek_c2).
vek_cell(vek_c3).

%%%% Constants %%%%
vek_cell(vek_c1).

%%%%  Types rules %%%%

%%%% Predicates %%%%
fluent(vek_at(  C)):-
	vek_cell( C).


%%%% Actions %%%%
action(vek_go_home).


%%%% Preconditions %%%%
executable(vek_go_home, [
 ]).


%%%% Effects %%%%
causes(vek_go_home, [
vek_and( vek_and( vek_forall?c( neg(vek_at( C)))), vek_at(vek_c1)) ], 
[]).


%%%% Inits %%%%
vek_initially(vek_oneof([vek_at(vek_c1), vek_at(vek_c2), vek_at(vek_c3)])).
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
plan_goal(vek_at(vek_c1)).
