(define (problem f) (:domain flip) (:init) (:goal (or (a) (b))))
