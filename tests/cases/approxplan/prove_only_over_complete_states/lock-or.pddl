; The sticky lock with a goal of two terms.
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
  (:goal (or (open) (and (open) (locked)))))
