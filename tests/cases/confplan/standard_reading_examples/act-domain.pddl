(define (domain act) (:requirements :conditional-effects :negative-preconditions)
 (:predicates (q) (s))
 (:action set-s :effect (s))
 (:action act :effect (and (q) (when (s) (not (q))))))
