; The goal is never reached: the only action undoes it.
(define (domain hopeless)
  (:predicates (done))
  (:action spoil :effect (not (done))))
(define (problem hopeless-1)
  (:domain hopeless)
  (:init (and (not (done))))
  (:goal (and (done))))
