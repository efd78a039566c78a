; The goal names an object where a formula belongs.
(define (problem two-packages)
  (:domain toilet)
  (:objects p1 p2 - package)
  (:init (and (oneof (armed p1) (armed p2))))

  (:goal (and p1 (not (armed p2)))))
