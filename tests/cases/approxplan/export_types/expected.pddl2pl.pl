
:- use_module(library(lists)).
:- dynamic executable/2.
:- dynamic vek_executable/2.
:- dynamic causes/3.
:- dynamic vek_causes/3.
:- dynamic vek_initially/1.

%%%% Objects %%%%
vek_truck(vek_t1).
vek_car(vek_c1).
vek_place(vek_home).

%%%% Constants %%%%
vek_place(vek_depot).
vek_place(vek_hq).
vek_location(vek_hq).

%%%%  Types rules %%%%
vek_vehicle(X):- vek_truck(X).
vek_vehicle(X):- vek_car(X).

%%%% Predicates %%%%
fluent(vek_at(  V,  P)):-
	vek_vehicle( V), vek_place( P).

fluent(vek_parked(  C)):-
	vek_vehicle( C).


%%%% Actions %%%%
action(vek_drive(  V,  FROM,  TO)):-
	(vek_vehicle( V); vek_car( V)), vek_place( FROM), vek_place( TO).

action(vek_park(  C,  O)):-
	vek_vehicle( C), vek_object( O).


%%%% Preconditions %%%%
executable(vek_drive(  V,  FROM,  TO), [
vek_at( V,  FROM) ]):-
	(vek_vehicle( V); vek_car( V)), vek_place( FROM), vek_place( TO).

executable(vek_park(  C,  O), [
 ]):-
	vek_vehicle( C), vek_object( O).


%%%% Effects %%%%
causes(vek_drive(  V,  FROM,  TO), [
vek_and( vek_and( vek_and( vek_at( V,  TO)), neg(vek_at( V,  FROM))), vek_when( vek_parked( V), vek_and( neg(vek_parked( V))))) ], 
[]):-
	(vek_vehicle( V); vek_car( V)), vek_place( FROM), vek_place( TO).

causes(vek_park(  C,  O), [
vek_parked( C) ], 
[]):-
	vek_vehicle( C), vek_object( O).


%%%% Inits %%%%
vek_initially(vek_at(vek_t1, vek_depot)).
vek_initially(vek_oneof([vek_at(vek_c1, vek_home), [neg(vek_at(vek_c1, vek_home))]])).
vek_initially(vek_oneof([vek_parked(vek_c1), vek_at(vek_c1, vek_depot), [neg(vek_parked(vek_c1)), neg(vek_at(vek_c1, vek_depot))]])).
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
plan_goal(vek_at(vek_t1, vek_home)).
plan_goal(vek_at(vek_c1, vek_depot)).
