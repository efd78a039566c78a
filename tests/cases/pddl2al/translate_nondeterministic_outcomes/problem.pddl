; A bin that may jam at each dunk (a one-of beside a conditional effect), and
; a shaker whose whole effect is a one-of, one outcome with a conditional
; effect and one with none: each becomes outcome laws, numbered per action.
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
  (:action clear-bin
    :effect (clear)))
(define (problem two-parcels)
  (:domain parcel-bin)
  (:objects a b - parcel)
  (:init (and (clear) (oneof (armed a) (armed b))))
  (:goal (safe)))
