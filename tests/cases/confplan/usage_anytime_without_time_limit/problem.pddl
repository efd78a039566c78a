(define (problem dark-hall)
  (:domain hall)
  (:init (closed) (unknown (lit)))
  (:goal (and (lit) (open))))
