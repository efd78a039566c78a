; Rooms that are lit or open: one may enter a room that is either, look
; around in a room one is in, and sweep a room while no other room is lit.
(define (domain rooms)
  (:requirements :typing :negative-preconditions :disjunctive-preconditions
                 :existential-preconditions :universal-preconditions :equality)
  (:types room)
  (:predicates (at ?r - room) (lit ?r - room) (open ?r - room) (seen ?r - room))
  (:action enter
    :parameters (?r - room)
    :precondition (or (lit ?r) (open ?r))
    :effect (at ?r))
  (:action look
    :parameters (?r - room)
    :precondition (and (at ?r) (or (lit ?r) (open ?r)))
    :effect (seen ?r))
  (:action sweep
    :parameters (?r - room)
    :precondition (and (at ?r) (not (exists (?s - room) (and (lit ?s) (not (= ?s ?r))))))
    :effect (seen ?r))
  (:action unlight
    :parameters (?r - room)
    :effect (not (lit ?r))))
