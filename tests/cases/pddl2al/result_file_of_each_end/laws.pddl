; Laws: a disjunctive precondition (two executable laws), a forall effect,
; a conditional effect with a two-way condition and a one-way effect (two
; laws), equality that filters bindings, an effect with a literal and its
; complement (the add wins), a derived rule that no condition names (it
; leaves no law), and names that need mapping: "-" in names and a keyword.
(define (domain rooms)
  (:requirements :adl :derived-predicates)
  (:constants first-room)
  (:predicates (at ?r) (lit ?r) (goal) (any-lit))
  (:derived (any-lit) (exists (?r) (lit ?r)))
  (:action go
    :parameters (?from ?to)
    :precondition (and (not (= ?from ?to)) (or (at ?from) (lit ?to)))
    :effect (and (at ?to) (not (at ?from))
                 (when (or (lit ?from) (goal)) (lit ?to))))
  (:action dark-all
    :effect (forall (?r) (not (lit ?r))))
  (:action flicker
    :parameters (?r)
    :effect (and (lit ?r) (not (lit ?r)))))
(define (problem two)
  (:domain rooms)
  (:objects hall)
  (:init (and (at hall)))
  (:goal (and (goal) (lit first-room))))
