(define (problem n) (:domain none) (:init) (:goal (and)))
