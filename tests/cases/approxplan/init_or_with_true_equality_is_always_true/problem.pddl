; q may be false initially: the disjunct (= a a) always holds, so the
; initial formula constrains nothing and the plan must make q true.
(define (domain d) (:requirements :adl :equality)
  (:predicates (q))
  (:action make-q :parameters () :effect (q)))
(define (problem p) (:domain d) (:objects a)
  (:init (and (or (= a a) (q))))
  (:goal (q)))
