; A lamp that may be on or off; pressing its switch twice leaves it as it
; was, so a conformant plan unplugs it.
(define (domain lamp)
  (:requirements :strips :negative-preconditions)
  (:predicates (on) (plugged))
  (:action press
    :effect (and (when (on) (not (on))) (when (not (on)) (on))))
  (:action unplug
    :precondition (plugged)
    :effect (and (not (plugged)) (not (on)))))

(define (problem dark)
  (:domain lamp)
  (:init (and (plugged) (unknown (on))))
  (:goal (not (on))))
