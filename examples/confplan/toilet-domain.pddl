; Packages may hold a bomb; dunking a package in the toilet disarms it and
; clogs the toilet, which must be flushed before the next dunk.
(define (domain toilet)
  (:requirements :strips :typing :conditional-effects)
  (:types package)
  (:predicates (armed ?p - package) (clogged))
  (:action dunk
    :parameters (?p - package)
    :precondition (not (clogged))
    :effect (and (clogged) (when (armed ?p) (not (armed ?p)))))
  (:action flush
    :parameters ()
    :effect (not (clogged))))
