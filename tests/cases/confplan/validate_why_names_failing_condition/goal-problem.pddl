(define (problem see-lit) (:domain rooms) (:objects r1 r2 - room)
  (:init (oneof (lit r1) (open r1)))
  (:goal (and (at r1) (forall (?r - room) (imply (lit ?r) (seen ?r))))))
