; names in UTF-8: objects, a predicate, a variable, a type
(define (domain café)
  (:requirements :typing)
  (:types tasse)
  (:predicates (gefüllt ?t - tasse))
  (:action füllen
    :parameters (?tö - tasse)
    :effect (gefüllt ?tö)))
(define (problem früh)
  (:domain café)
  (:objects größe Ölkanne naïve - tasse)
  (:init (and))
  (:goal (and (gefüllt größe) (gefüllt naïve))))
