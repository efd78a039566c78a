; Costs that depend on the parameters: a road's length, given in :init.
(define (domain trip)
  (:requirements :strips :typing :action-costs)
  (:types place)
  (:predicates (at ?p - place) (road ?from ?to - place) (airport ?p - place))
  (:functions (total-cost) - number (road-length ?from ?to - place) - number)
  (:action drive
    :parameters (?from ?to - place)
    :precondition (and (at ?from) (road ?from ?to))
    :effect (and (not (at ?from)) (at ?to) (increase (total-cost) (road-length ?from ?to))))
  (:action fly
    :parameters (?from ?to - place)
    :precondition (and (at ?from) (airport ?from) (airport ?to))
    :effect (and (not (at ?from)) (at ?to) (increase (total-cost) 10))))
