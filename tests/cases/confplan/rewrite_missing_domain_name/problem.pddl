; A problem that does not name its domain.
(define (problem two-packages)
  (:objects p1 p2 - package)
  (:init (and (oneof (armed p1) (armed p2))))
  (:goal (and (not (armed p1)) (not (armed p2)))))
