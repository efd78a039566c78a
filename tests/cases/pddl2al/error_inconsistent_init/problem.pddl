; Both bombs are armed, yet exactly one of them is.
(define (domain bt)
  (:requirements :typing :conditional-effects)
  (:types package bomb)
  (:predicates (in ?p - package ?b - bomb) (armed ?b - bomb))
  (:action dunk
    :parameters (?p - package ?b - bomb)
    :effect (when (in ?p ?b) (not (armed ?b)))))
(define (problem bt2)
  (:domain bt)
  (:objects b0 b1 - bomb p0 - package)
  (:init (and (armed b0) (armed b1) (oneof (armed b0) (armed b1)) (in p0 b0)))
  (:goal (not (armed b0))))
