(define (problem e) (:domain emptyor) (:init) (:goal (done)))
