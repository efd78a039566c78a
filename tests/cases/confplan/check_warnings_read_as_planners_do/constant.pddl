; The domain names room r0, which only the problem declares.
(define (domain rooms)
  (:requirements :typing :conditional-effects)
  (:types room)
  (:predicates (at ?r - room) (clean ?r - room))
  (:action go
    :parameters (?from ?to - room)
    :effect (when (at ?from) (and (not (at ?from)) (at ?to))))
  (:action sweep
    :effect (when (at r0) (clean r0))))
(define (problem dusty)
  (:domain rooms)
  (:objects r0 r1 - room)
  (:init (and (oneof (at r0) (at r1))))
  (:goal (clean r0)))
