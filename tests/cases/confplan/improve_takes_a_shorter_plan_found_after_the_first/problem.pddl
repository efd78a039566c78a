(define (problem walk)
  (:domain corridor)
  (:init (at-a))
  (:goal (at-c)))
