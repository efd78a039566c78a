; Typos: an undefined type, predicate and object, a wrong arity, an object
; of the wrong type. Each is named once, at its place, as it was written.
(define (problem one-bomb)
  (:domain bt-clog)
  (:objects b0 - bomb p0 p1 - package t0 - toilet q0 - pakage)
  (:init (armed b0) (oneof (in p0 b0) (in p1 b0)))
  (:goal (and (not (armd b0)) (not (armed b1)) (not (clog t0 t0))
              (not (armed p0)) (not (armd p1)))))
