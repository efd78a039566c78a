; The goal always holds, whatever r is; a false equality leaves its
; disjunction to the other operand: q must hold.
(define (domain d) (:requirements :adl :equality)
  (:predicates (q) (r))
  (:action make-q :parameters () :effect (q)))
(define (problem p) (:domain d) (:objects a b)
  (:init (and (r)))
  (:goal (and (or (= b b) (r)) (or (= a b) (q)))))
