; Typos in a problem, named at their places as written: an undefined
; predicate, an undefined object, a wrong arity, an object of the wrong type.
(define (domain bt)
  (:requirements :typing :conditional-effects)
  (:types package bomb)
  (:predicates (in ?p - package ?b - bomb) (armed ?b - bomb))
  (:action dunk
    :parameters (?p - package ?b - bomb)
    :effect (when (in ?p ?b) (not (armed ?b)))))
(define (problem bt1)
  (:domain bt)
  (:objects b0 - bomb p0 - package)
  (:init (and (armed b0) (in p0 b0 b0)))
  (:goal (and (not (armd b0)) (not (armed b1)) (not (armed p0)))))
