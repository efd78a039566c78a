; Packages may hold a bomb; dunking a package in the toilet disarms it and
; clogs the toilet, which must be flushed before the next dunk.
(define (domain toilet)
  (:requirements :strips :typing :conditional-effects)
  (:types package)
  (:predicates (armed ?p - package) (clogged))
  (:action dunk
    :parameters (?p - package)
    :precondition (not (clogged))
    :effect (and (clogged) (when (armed ?p) (not (armed ?p)))))
  (:action flush
    :effect (not (clogged))))
(define (problem two-packages)
  (:domain toilet)
  (:objects p1 p2 - package)
  (:init (and (oneof (armed p1) (armed p2))))
  (:goal (and (not (armed p1)) (not (armed p2)))))
