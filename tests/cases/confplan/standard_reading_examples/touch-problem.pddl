(define (problem t) (:domain touch) (:init (p)) (:goal (and (done) (p))))
