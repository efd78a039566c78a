(define (problem empty) (:domain finish) (:init) (:goal (done)))
