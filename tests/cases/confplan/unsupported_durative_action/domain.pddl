(define (domain toilet)
  (:requirements :strips :typing :durative-actions)
  (:types package)
  (:predicates (armed ?p - package) (clogged))
  (:durative-action dunk
    :parameters (?p - package)
    :duration (= ?duration 2)
    :condition (at start (not (clogged)))
    :effect (at end (not (armed ?p)))))
