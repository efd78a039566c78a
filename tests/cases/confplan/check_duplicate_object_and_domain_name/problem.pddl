; p0 is declared twice, and the problem names a domain of another name.
(define (problem one-bomb)
  (:domain bt-clg)
  (:objects b0 - bomb p0 p1 - package t0 - toilet p0 - toilet)
  (:init (armed b0) (oneof (in p0 b0) (in p1 b0)))
  (:goal (not (armed b0))))
