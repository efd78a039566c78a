(define (domain reset) (:requirements :typing :conditional-effects)
 (:types cell) (:constants c1 - cell) (:predicates (at ?c - cell))
 (:action go-home :effect (and (forall (?c - cell) (not (at ?c))) (at c1))))
