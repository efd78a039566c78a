; The reset idiom: go-home deletes every position and adds (at c1). The
; dialect drops an action whose effects hold an atom and its negation; under
; --standard-reading the add wins, so (go-home) is the plan.
(define (domain reset) (:requirements :typing :conditional-effects)
 (:types cell) (:constants c1 - cell) (:predicates (at ?c - cell))
 (:action go-home :effect (and (forall (?c - cell) (not (at ?c))) (at c1))))
(define (problem r) (:domain reset) (:objects c2 c3 - cell)
 (:init (and (oneof (at c1) (at c2) (at c3)))) (:goal (at c1)))
