(define (problem look-lit) (:domain rooms) (:objects r1 r2 - room)
  (:init (at r1) (oneof (lit r1) (open r1)))
  (:goal (seen r1)))
