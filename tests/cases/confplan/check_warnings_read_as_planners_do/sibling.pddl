; at and link are declared over place; the actions and the problem use them
; over cities, a sibling type.
(define (domain roads)
  (:requirements :typing :conditional-effects)
  (:types place city)
  (:predicates (at ?p - place) (link ?a ?b - place))
  (:action drive
    :parameters (?a ?b - city)
    :effect (when (and (at ?a) (link ?a ?b)) (and (not (at ?a)) (at ?b)))))
(define (problem roads-1)
  (:domain roads)
  (:objects c0 c1 c2 - city)
  (:init (and (oneof (at c0) (at c1)) (link c0 c1) (link c1 c2)))
  (:goal (at c2)))
