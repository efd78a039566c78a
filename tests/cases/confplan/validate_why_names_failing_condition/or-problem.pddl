(define (problem enter-either) (:domain rooms) (:objects r1 r2 - room)
  (:init (oneof (lit r1) (open r1)))
  (:goal (at r1)))
