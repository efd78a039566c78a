(define (problem sweep-alone) (:domain rooms) (:objects r1 r2 - room)
  (:init (at r1) (lit r1) (oneof (lit r2) (open r2)))
  (:goal (seen r1)))
