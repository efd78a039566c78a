; One of three packages holds the bomb: three dunks with a flush between two
; are the fewest actions that disarm it wherever it is.
(define (problem three-packages)
  (:domain toilet)
  (:objects p1 p2 p3 - package)
  (:init (and (oneof (armed p1) (armed p2) (armed p3))))
  (:goal (and (not (armed p1)) (not (armed p2)) (not (armed p3)))))
