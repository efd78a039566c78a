(define (domain nothing))
(define (problem none) (:domain nothing) (:init (and)) (:goal (and)))
