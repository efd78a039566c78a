; Nothing unlocks the door, which is locked or open: no plan, but -c leaves
; a term of the initial (or) partial.
(define (domain no-key)
  (:predicates (locked) (open))
  (:action push
    :precondition (not (locked))
    :effect (open)))
(define (problem open-door)
  (:domain no-key)
  (:init (and (or (locked) (open))))
  (:goal (open)))
