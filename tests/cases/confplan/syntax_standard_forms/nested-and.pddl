; and nested in effects (also empty), in a when's effect and in a forall's
; effect, and in conditions
(define (domain switches)
  (:requirements :adl)
  (:predicates (a1) (a3) (a4) (lit ?x) (on) (armed))
  (:action reset
    :effect (and (not (a3)) (and (not (a1)) (and) (not (a4))) (and (on))))
  (:action light
    :parameters (?x)
    :precondition (and (and (on)) (not (and (a1) (a3))))
    :effect (and (when (on) (and (and (lit ?x)) (and) (not (armed))))
                 (when (a4) (and))
                 (forall (?y) (and (and (lit ?y)))))))
(define (problem lamps)
  (:domain switches)
  (:objects l1 l2)
  (:init (and (a1) (a3) (a4) (armed)))
  (:goal (and (and (lit l1) (lit l2)) (or (and (not (armed)) (on))))))
