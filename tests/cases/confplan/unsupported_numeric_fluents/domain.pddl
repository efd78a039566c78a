(define (domain toilet)
  (:requirements :strips :typing :numeric-fluents)
  (:types package)
  (:predicates (armed ?p - package) (clogged))
  (:functions (dunks))
  (:action dunk
    :parameters (?p - package)
    :effect (and (not (armed ?p)) (increase (dunks) 1))))
