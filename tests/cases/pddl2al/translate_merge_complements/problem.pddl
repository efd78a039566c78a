; --merge-complements: armed/disarmed (a one-of per bomb) and clogged/clear
; (a fact and the closed world) become one fluent each; a bomb's one-of then
; says nothing and is left out. lit/dark is no pair: light adds lit without
; deleting dark.
(define (domain bombs)
  (:requirements :strips :typing :conditional-effects)
  (:types bomb toilet)
  (:predicates (armed ?b - bomb) (disarmed ?b - bomb) (clogged ?t - toilet) (clear ?t - toilet)
               (lit) (dark))
  (:action dunk
    :parameters (?b - bomb ?t - toilet)
    :precondition (and (clear ?t) (lit))
    :effect (and (when (armed ?b) (and (not (armed ?b)) (disarmed ?b)))
                 (clogged ?t) (not (clear ?t))))
  (:action flush
    :parameters (?t - toilet)
    :effect (when (clogged ?t) (and (not (clogged ?t)) (clear ?t))))
  (:action light
    :effect (lit))
  (:action dim
    :effect (dark)))
(define (problem two-bombs)
  (:domain bombs)
  (:objects b1 b2 - bomb t1 - toilet)
  (:init (and (oneof (armed b1) (disarmed b1)) (oneof (armed b2) (disarmed b2)) (clear t1)))
  (:goal (and (disarmed b1) (disarmed b2))))
