(define (problem repair-1)
  (:domain repair)
  (:init (unknown (broken)))
  (:goal (done)))
