; Blocks whose clear is derived: a block is clear when no block stands on it,
; in every state, so stacking onto a block makes it not clear any more.
(define (domain blocks)
  (:requirements :typing :negative-preconditions :equality :derived-predicates)
  (:types block)
  (:predicates (on ?x ?y - block) (ontable ?x - block) (clear ?x - block))
  (:derived (clear ?x - block) (not (exists (?y - block) (on ?y ?x))))
  (:action to-table
    :parameters (?x ?y - block)
    :precondition (and (on ?x ?y) (clear ?x))
    :effect (and (ontable ?x) (not (on ?x ?y))))
  (:action stack
    :parameters (?x ?y - block)
    :precondition (and (not (= ?x ?y)) (ontable ?x) (clear ?x) (clear ?y))
    :effect (and (on ?x ?y) (not (ontable ?x)))))
(define (problem tower)
  (:domain blocks)
  (:objects a b c - block)
  (:init (and (on a b) (ontable b) (ontable c)))
  (:goal (and (on a c) (on b a))))
