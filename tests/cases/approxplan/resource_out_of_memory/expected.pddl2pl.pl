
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
fluent(vek_a0).

fluent(vek_b0).

fluent(vek_a1).

fluent(vek_b1).

fluent(vek_a2).

fluent(vek_b2).

fluent(vek_a3).

fluent(vek_b3).

fluent(vek_a4).

fluent(vek_b4).

fluent(vek_a5).

fluent(vek_b5).

fluent(vek_a6).

fluent(vek_b6).

fluent(vek_a7).

fluent(vek_b7).

fluent(vek_a8).

fluent(vek_b8).

fluent(vek_a9).

fluent(vek_b9).

fluent(vek_a10).

fluent(vek_b10).

fluent(vek_a11).

fluent(vek_b11).

fluent(vek_a12).

fluent(vek_b12).

fluent(vek_a13).

fluent(vek_b13).

fluent(vek_a14).

fluent(vek_b14).

fluent(vek_a15).

fluent(vek_b15).

fluent(vek_a16).

fluent(vek_b16).

fluent(vek_a17).

fluent(vek_b17).

fluent(vek_a18).

fluent(vek_b18).

fluent(vek_a19).

fluent(vek_b19).

fluent(vek_a20).

fluent(vek_b20).

fluent(vek_a21).

fluent(vek_b21).


%%%% Actions %%%%
action(vek_noop).


%%%% Preconditions %%%%
executable(vek_noop, [
 ]).


%%%% Effects %%%%
causes(vek_noop, [
vek_a0 ], 
[]).


%%%% Inits %%%%
vek_initially(vek_or( vek_or( vek_a0), vek_b0)).
vek_initially(vek_or( vek_or( vek_a1), vek_b1)).
vek_initially(vek_or( vek_or( vek_a2), vek_b2)).
vek_initially(vek_or( vek_or( vek_a3), vek_b3)).
vek_initially(vek_or( vek_or( vek_a4), vek_b4)).
vek_initially(vek_or( vek_or( vek_a5), vek_b5)).
vek_initially(vek_or( vek_or( vek_a6), vek_b6)).
vek_initially(vek_or( vek_or( vek_a7), vek_b7)).
vek_initially(vek_or( vek_or( vek_a8), vek_b8)).
vek_initially(vek_or( vek_or( vek_a9), vek_b9)).
vek_initially(vek_or( vek_or( vek_a10), vek_b10)).
vek_initially(vek_or( vek_or( vek_a11), vek_b11)).
vek_initially(vek_or( vek_or( vek_a12), vek_b12)).
vek_initially(vek_or( vek_or( vek_a13), vek_b13)).
vek_initially(vek_or( vek_or( vek_a14), vek_b14)).
vek_initially(vek_or( vek_or( vek_a15), vek_b15)).
vek_initially(vek_or( vek_or( vek_a16), vek_b16)).
vek_initially(vek_or( vek_or( vek_a17), vek_b17)).
vek_initially(vek_or( vek_or( vek_a18), vek_b18)).
vek_initially(vek_or( vek_or( vek_a19), vek_b19)).
vek_initially(vek_or( vek_or( vek_a20), vek_b20)).
vek_initially(vek_or( vek_or( vek_a21), vek_b21)).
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
plan_goal(vek_a0).
