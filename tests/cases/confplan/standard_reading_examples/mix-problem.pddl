(define (problem m) (:domain mix) (:init (p)) (:goal (or (p) (q))))
