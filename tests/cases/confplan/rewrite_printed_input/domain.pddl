; Requirement flags the planners do not know, and upper-case keywords.
(DEFINE (DOMAIN Toilet)
  (:requirements :strips :typing :universal-preconditions :conditional-effects)
  (:types package)
  (:predicates (armed ?p - package) (clogged))
  (:action dunk
    :parameters (?p - package)
    :precondition (not (clogged))
    :effect (and (clogged) (when (armed ?p) (not (armed ?p)))))
  (:action flush
    :effect (not (clogged))))
