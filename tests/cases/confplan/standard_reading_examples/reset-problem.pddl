(define (problem r) (:domain reset) (:objects c2 c3 - cell)
 (:init (oneof (at c1) (at c2) (at c3))) (:goal (at c1)))
