; Standard PDDL that the grammar alone lacks: a problem without (:domain ...),
; and :init as a bare list of facts, with upper-case names.
(define (domain lamps)
  (:requirements :strips)
  (:predicates (LIT ?l) (WIRED ?l))
  (:action switch
    :parameters (?l)
    :precondition (WIRED ?l)
    :effect (LIT ?l)))
(define (problem two-lamps)
  (:objects L1 L2)
  (:init (WIRED L1) (unknown (WIRED L2)))
  (:goal (LIT L1)))
