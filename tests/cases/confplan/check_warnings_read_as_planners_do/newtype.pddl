; :types lacks toilet, which parameters and objects use; a package is no
; toilet, so neither action takes p0 as one.
(define (domain bathroom)
  (:requirements :typing :conditional-effects :negative-preconditions)
  (:types package)
  (:predicates (in ?p - package) (clogged ?t - toilet) (flushed ?t - toilet))
  (:action dunk
    :parameters (?p - package ?t - toilet)
    :precondition (not (clogged ?t))
    :effect (and (not (in ?p)) (clogged ?t)))
  (:action flush
    :parameters (?t - toilet)
    :effect (and (flushed ?t) (not (clogged ?t)))))
(define (problem bathroom-1)
  (:domain bathroom)
  (:objects p0 - package t0 - toilet)
  (:init (and (in p0) (unknown (clogged t0))))
  (:goal (and (not (in p0)) (not (clogged t0)))))
