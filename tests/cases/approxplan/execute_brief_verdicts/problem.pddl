; Three parcels, one of them armed; dunking a parcel in the bin defuses it
; if it is the armed one, but may jam the bin, and a jammed bin takes no
; parcel until it is cleared. So the bin is cleared before every dunk.
(define (domain parcel-bin)
  (:requirements :typing)
  (:types parcel)
  (:predicates (armed ?p - parcel) (safe) (clear))
  (:action dunk
    :parameters (?p - parcel)
    :precondition (clear)
    :effect (and (oneof (clear) (not (clear)))
                 (when (armed ?p) (safe))))
  (:action clear-bin
    :effect (clear)))
(define (problem three-parcels)
  (:domain parcel-bin)
  (:objects a b c - parcel)
  (:init (and (oneof (armed a) (armed b) (armed c))))
  (:goal (safe)))
