; b1 and b3 on the table; b2 on b1 or on the table, nobody knows which. The
; goal is the tower b1 on b2 on b3.
(define (problem tower)
  (:domain blocks-derived)
  (:objects b1 b2 b3 - block)
  (:init (ontable b1) (ontable b3) (oneof (on b2 b1) (ontable b2)))
  (:goal (and (on b1 b2) (on b2 b3))))
