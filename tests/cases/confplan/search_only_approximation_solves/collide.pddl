; Two objects whose names differ only in "-" and "_".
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
  (:objects p-1 p_1 - package)
  (:init (and (oneof (armed p-1) (armed p_1))))
  (:goal (and (not (armed p-1)) (not (armed p_1)))))
