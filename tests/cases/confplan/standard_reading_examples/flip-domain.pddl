(define (domain flip) (:requirements :non-deterministic :disjunctive-preconditions)
 (:predicates (a) (b))
 (:action flip :effect (oneof (a) (b))))
