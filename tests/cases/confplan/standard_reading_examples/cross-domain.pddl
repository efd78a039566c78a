(define (domain cross) (:requirements :non-deterministic :negative-preconditions :disjunctive-preconditions)
 (:predicates (p) (q) (r))
 (:action a :effect (and (oneof (not (p)) (not (q))) (oneof (p) (r)))))
