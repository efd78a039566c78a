; Reachability grounding: adj and opens never change and are folded; room r4
; is never reached, so nothing about it is left; k2 opens nothing, so no
; unlock with it exists; has k1 and has k2 are uncertain (a oneof) and stay.
(define (domain rooms)
  (:requirements :strips :typing :negative-preconditions)
  (:types room key)
  (:predicates (at ?r - room) (adj ?a ?b - room) (has ?k - key) (opens ?k - key ?r - room)
               (locked ?r - room) (lit ?r - room))
  (:action move
    :parameters (?a ?b - room)
    :precondition (and (at ?a) (adj ?a ?b) (not (locked ?b)))
    :effect (and (at ?b) (not (at ?a))))
  (:action unlock
    :parameters (?k - key ?r - room)
    :precondition (and (has ?k) (opens ?k ?r))
    :effect (not (locked ?r)))
  (:action light
    :parameters (?r - room)
    :effect (when (at ?r) (lit ?r))))
(define (problem dark)
  (:domain rooms)
  (:objects r1 r2 r3 r4 - room k1 k2 - key)
  (:init (and (at r1) (adj r1 r2) (adj r2 r1) (adj r2 r3) (locked r3)
              (oneof (has k1) (has k2)) (opens k1 r3)))
  (:goal (lit r3)))
