; A derived atom without arguments, false where its body is: q holds only
; when p does, and nothing makes p true.
(define (domain flag)
  (:requirements :negative-preconditions :derived-predicates)
  (:predicates (p) (q) (done))
  (:derived (q) (p))
  (:action finish
    :precondition (not (q))
    :effect (done)))
(define (problem finish)
  (:domain flag)
  (:init (and))
  (:goal (done)))
