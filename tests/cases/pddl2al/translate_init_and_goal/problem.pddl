; Initial state: known facts, a three-way oneof, an or, an unknown, a
; quantified fact, and atoms mentioned nowhere (false: closed world); a goal
; with an or of a conjunction.
(define (domain lights)
  (:requirements :strips :typing :negative-preconditions :disjunctive-preconditions)
  (:types lamp)
  (:predicates (on ?l - lamp) (broken ?l - lamp) (plugged ?l - lamp) (dark) (tested))
  (:action test
    :effect (tested)))
(define (problem three)
  (:domain lights)
  (:objects l1 l2 l3 - lamp)
  (:init (and (dark) (oneof (on l1) (on l2) (on l3))
              (or (broken l1) (broken l2)) (unknown (tested))
              (forall (?l - lamp) (plugged ?l))))
  (:goal (and (tested) (or (on l1) (and (on l2) (not (dark)))))))
