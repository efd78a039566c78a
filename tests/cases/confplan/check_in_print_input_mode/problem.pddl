; The goal names an undefined predicate.
(define (problem one-bomb)
  (:domain bt-clog)
  (:objects b0 - bomb p0 p1 - package t0 - toilet)
  (:init (armed b0) (oneof (in p0 b0) (in p1 b0)))
  (:goal (not (armd b0))))
