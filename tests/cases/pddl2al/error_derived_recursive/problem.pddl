; above is defined through above2 and above2 through above: a least fixpoint
; the translation cannot write as a formula, so it refuses the input.
(define (domain towers)
  (:requirements :derived-predicates)
  (:constants a b)
  (:predicates (on ?x ?y) (above ?x ?y) (above2 ?x ?y) (done))
  (:derived (above ?x ?y) (or (on ?x ?y) (exists (?z) (and (on ?x ?z) (above2 ?z ?y)))))
  (:derived (above2 ?x ?y) (above ?x ?y))
  (:action finish :precondition (above a b) :effect (done)))
(define (problem two)
  (:domain towers)
  (:init (and (on a b)))
  (:goal (done)))
