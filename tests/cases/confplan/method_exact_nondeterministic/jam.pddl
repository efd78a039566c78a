; The bin without its clearing: after a dunk it may stay jammed, so no plan
; dunks both parcels.
(define (domain parcel-bin)
  (:requirements :typing :conditional-effects :non-deterministic)
  (:types parcel)
  (:predicates (armed ?p - parcel) (safe) (clear) (lid))
  (:action dunk
    :parameters (?p - parcel)
    :precondition (clear)
    :effect (and (oneof (clear) (not (clear)))
                 (when (armed ?p) (safe))))
  (:action shake
    :effect (oneof (and) (and (lid) (when (safe) (not (clear))))))
  )
(define (problem two-parcels)
  (:domain parcel-bin)
  (:objects a b - parcel)
  (:init (and (clear) (oneof (armed a) (armed b))))
  (:goal (safe)))
