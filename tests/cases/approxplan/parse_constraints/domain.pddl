; The constraints requirement is reported and the run goes on.
(define (domain limits)
  (:requirements :strips :constraints)
  (:predicates (done))
  (:action finish :effect (done)))
(define (problem p) (:domain limits) (:init (and)) (:goal (done)))
