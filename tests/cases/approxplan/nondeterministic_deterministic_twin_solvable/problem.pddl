; The key always turns: the twin of the sticky lock without the one-of,
; which turn-key then push solves.
(define (domain sticky-lock)
  (:predicates (locked) (open))
  (:action turn-key
    :effect (not (locked)))
  (:action push
    :precondition (not (locked))
    :effect (open)))
(define (problem open-door)
  (:domain sticky-lock)
  (:init (and (locked)))
  (:goal (open)))
