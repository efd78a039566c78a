(define (domain both) (:requirements :conditional-effects :negative-preconditions)
 (:predicates (p) (q) (done))
 (:action both :effect (and (when (p) (not (p))) (when (q) (p)) (done))))
