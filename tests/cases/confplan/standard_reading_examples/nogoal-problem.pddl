(define (problem e) (:domain emptyor) (:init) (:goal (and (done) (or))))
