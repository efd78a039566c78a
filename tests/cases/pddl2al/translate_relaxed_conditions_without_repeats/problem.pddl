; A derived predicate whose definition, compiled into the conditions that name
; it, holds in many ways under quantifiers: reachability reads each negative
; literal as true, and its conditions' terms once each (repeated, they doubled
; at every conjunction, past any memory).
(define (domain gen-92390)
(:requirements :strips :typing :equality :negative-preconditions :disjunctive-preconditions :conditional-effects :derived-predicates)
(:types cell item - object gem - item)
(:predicates (clean) (mark ?x0 - object) (seen ?x0 - item) (wet ?x0 - cell ?x1 - cell) (ready) (safe ?x0 - (either cell gem)))
(:derived (ready)
(and (clean) (and (clean) (clean))))
(:derived (safe ?h0)
(and (exists (?v1 - cell) (or (ready) (wet ?v1 ?v1))) (not (ready))))
(:action drop
:parameters ()
:precondition (clean)
:effect (and (forall (?v2 - cell) (mark ?v2)) (not (clean)) (not (clean)) (clean) (when (clean) (not (clean)))))
(:action move
:parameters (?a - object ?b - (either cell gem))
:precondition (and (= ?a ?b) (safe ?b) (= ?b ?a))
:effect (and (not (clean)) (mark ?a) (forall (?v3 - cell) (when (and) (wet ?v3 ?v3)))))
(:action paint
:parameters (?a - cell)
:precondition (and (mark ?a) (or (wet ?a ?a) (exists (?v4 - (either cell gem)) (not (mark ?a)))))
:effect (and (when (forall (?v5 - cell) (wet ?v5 ?a)) (not (clean))) (wet ?a ?a) (when (imply (mark ?a) (not (ready))) (not (wet ?a ?a))) (when (imply (not (ready)) (or (clean) (not (ready)) (not (clean)))) (mark ?a))))
(:action push
:parameters (?a - object)
:precondition (and (clean))
:effect (and (forall (?v6 - object) (not (mark ?v6))) (mark ?a)))
(:action reset
:parameters (?a - object)
:precondition (and)
:effect (and (clean) (when (forall (?v7 - (either cell gem)) (forall (?v8 - object) (not (safe ?v7)))) (and (not (clean)) (clean))) (mark ?a))))
(define (problem gen-92390-p)
(:domain gen-92390)
(:objects c1 - cell c2 - cell c3 - cell)
(:init (and
(wet c2 c2)
(oneof (wet c3 c2) (and (wet c1 c1) (mark c1)) (wet c1 c2))
(oneof (wet c1 c3) (mark c2) (and (wet c3 c3) (mark c3)))))
(:goal (or (exists (?v9 - (either cell gem)) (mark ?v9)) (and (ready) (not (mark c2)) (mark c3)) (ready))))
