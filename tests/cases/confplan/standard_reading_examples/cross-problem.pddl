(define (problem c) (:domain cross) (:init (p)) (:goal (or (p) (r))))
