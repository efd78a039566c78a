; Known, unknown, one-of and or facts in the initial state, for the Prolog client check.
(define (domain switches)
  (:predicates (p) (q) (r) (s) (t) (u ?x))
  (:action a :effect (t)))
(define (problem mixed)
  (:domain switches)
  (:objects o1 o2)
  (:init (and (p) (unknown (q)) (or (r) (s)) (unknown (u o1) (u o2))))
  (:goal (t)))
