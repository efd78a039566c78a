; A valve is stuck at one of two positions. The master key opens it from
; either, in one step, but is dear; cheaper is to force the valve to the
; left first and then open it there.
(define (domain valve)
  (:requirements :strips :negative-preconditions :conditional-effects :action-costs)
  (:predicates (left) (right) (untouched) (open))
  (:functions (total-cost) - number)
  (:action master-key
    :precondition (untouched)
    :effect (and (when (left) (open)) (when (right) (open)) (increase (total-cost) 10)))
  (:action force-left
    :effect (and (left) (not (right)) (not (untouched)) (increase (total-cost) 1)))
  (:action turn
    :precondition (left)
    :effect (and (open) (increase (total-cost) 1))))
