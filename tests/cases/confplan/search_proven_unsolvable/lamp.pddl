; The lamp is broken, and only a working lamp can be switched on.
(define (domain lamp)
  (:requirements :strips :negative-preconditions)
  (:predicates (on) (broken))
  (:action switch-on
    :precondition (not (broken))
    :effect (on)))

(define (problem broken-lamp)
  (:domain lamp)
  (:init (and (broken)))
  (:goal (on)))
