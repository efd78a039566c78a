(define (domain mix) (:requirements :non-deterministic :negative-preconditions :disjunctive-preconditions)
 (:predicates (p) (q))
 (:action a :effect (and (not (p)) (oneof (p) (q)))))
