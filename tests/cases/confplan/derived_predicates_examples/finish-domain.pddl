; q is derived from p; finish needs q false, which it is while p is.
(define (domain finish)
  (:requirements :negative-preconditions :derived-predicates)
  (:predicates (p) (q) (done))
  (:derived (q) (p))
  (:action finish :precondition (not (q)) :effect (done)))
