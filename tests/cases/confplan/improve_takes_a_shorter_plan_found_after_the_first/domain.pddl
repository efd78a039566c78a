; A corridor from a to c: two steps, or one jump. Waving is of no use.
(define (domain corridor)
  (:requirements :strips)
  (:predicates (at-a) (at-b) (at-c) (waved))
  (:action step-ab
    :precondition (at-a)
    :effect (and (at-b) (not (at-a))))
  (:action step-bc
    :precondition (at-b)
    :effect (and (at-c) (not (at-b))))
  (:action jump-ac
    :precondition (at-a)
    :effect (and (at-c) (not (at-a))))
  (:action wave :effect (waved)))
