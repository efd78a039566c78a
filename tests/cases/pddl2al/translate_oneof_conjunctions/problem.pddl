; A one-of whose alternatives are conjunctions: the robot is in one room and
; has seen that room only. An atom only the one-of mentions is false unless the
; chosen alternative mentions it, so no initial state puts the robot in two
; rooms. The second one-of shares (lit r1) with a known fact, so for it only
; "not the other alternative" is said.
(define (domain rooms)
  (:requirements :strips :typing)
  (:types room)
  (:predicates (at ?r - room) (seen ?r - room) (lit ?r - room))
  (:action look :parameters (?r - room) :precondition (at ?r) :effect (seen ?r)))
(define (problem two)
  (:domain rooms)
  (:objects r1 r2 - room)
  (:init (and (lit r1)
              (oneof (and (at r1) (seen r1)) (and (at r2) (seen r2)))
              (oneof (lit r1) (lit r2))))
  (:goal (and (seen r1) (seen r2))))
