; The oneof repeats its one alternative: it is read as (in p0 b0).
(define (problem one-bomb)
  (:domain bt-clog)
  (:objects b0 - bomb p0 - package t0 - toilet)
  (:init (armed b0) (oneof (in p0 b0) (in p0 b0)))
  (:goal (not (armed b0))))
