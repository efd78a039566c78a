; Both bombs are armed, yet exactly one of them is: no initial state is
; possible. (in p0 b0) takes no part in the conflict.
(define (problem two-bombs)
  (:domain bt-clog)
  (:objects b0 b1 - bomb p0 - package t0 - toilet)
  (:init (armed b0) (in p0 b0) (armed b1)
         (oneof (armed b0) (armed b1)))
  (:goal (not (armed b0))))
