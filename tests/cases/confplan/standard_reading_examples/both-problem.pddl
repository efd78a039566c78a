(define (problem b) (:domain both) (:init (p) (q)) (:goal (and (done) (not (p)))))
