; one-of is no connective of PDDL: an undefined predicate, named with oneof.
(define (domain lamp)
  (:predicates (on) (off))
  (:action press :effect (on)))
(define (problem lamp-2)
  (:domain lamp)
  (:init (and (one-of (on) (off))))
  (:goal (on)))
