; A robot stands in one of three cells of a corridor and does not know which.
; Nothing moves it left, so the first cell cannot be reached: the initial
; belief state is a dead end and the search stops at once.
(define (domain corridor)
  (:requirements :strips :typing :conditional-effects)
  (:types cell)
  (:predicates (at ?c - cell) (next ?a - cell ?b - cell))
  (:action right
    :parameters (?a - cell ?b - cell)
    :precondition (next ?a ?b)
    :effect (when (at ?a) (and (at ?b) (not (at ?a))))))

(define (problem three-cells)
  (:domain corridor)
  (:objects c1 c2 c3 - cell)
  (:init (and (next c1 c2) (next c2 c3)
              (oneof (at c1) (at c2) (at c3))))
  (:goal (at c1)))
