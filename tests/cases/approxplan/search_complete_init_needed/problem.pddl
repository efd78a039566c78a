; Dunking disarms only an armed package; which one is armed is a one-of. Only
; the completed initial state (-c) tells the planner that each package is
; either armed or not, so that every dunk settles it.
(define (domain bomb-conditional)
  (:requirements :typing :conditional-effects)
  (:types package)
  (:predicates (armed ?p - package) (disarmed ?p - package))
  (:action dunk
    :parameters (?p - package)
    :effect (when (armed ?p) (and (not (armed ?p)) (disarmed ?p)))))
(define (problem bomb-conditional-2)
  (:domain bomb-conditional)
  (:objects a b - package)
  (:init (and (oneof (armed a) (armed b))))
  (:goal (and (not (armed a)) (not (armed b)))))
