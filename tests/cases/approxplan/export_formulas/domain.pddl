; Quantified and implied preconditions, quantified and conditional effects,
; or, negated and one-of facts in the initial state, a disjunctive goal.
(define (domain bits)
  (:requirements :adl)
  (:predicates (on ?b) (lit) (dark))
  (:action flip
    :parameters (?b)
    :precondition (and (forall (?c) (imply (on ?c) (lit))) (exists (?d) (not (on ?d))))
    :effect (and (forall (?c) (when (on ?c) (not (on ?c))))
                 (when (and (lit) (not (dark))) (and (dark) (not (lit))))))
  (:action reset
    :effect (forall (?c) (on ?c))))
(define (problem flips)
  (:domain bits)
  (:objects x y)
  (:init (and (lit) (or (on x) (on y)) (not (dark))
              (oneof (and (on x) (not (on y))) (on y))))
  (:goal (and (dark) (not (lit)) (or (on x) (and (on y) (dark))))))
