; A key that may or may not turn the lock: some outcome always leaves the
; door locked, so no plan opens it for sure.
(define (domain sticky-lock)
  (:predicates (locked) (open))
  (:action turn-key
    :effect (oneof (not (locked)) (locked)))
  (:action push
    :precondition (not (locked))
    :effect (open)))
(define (problem open-door)
  (:domain sticky-lock)
  (:init (and (locked)))
  (:goal (open)))
