; Tossing the coins in hand: each lands heads or tails on its own; a coin
; left on the table keeps its face.
(define (domain coins)
  (:requirements :typing)
  (:types coin)
  (:predicates (in-hand ?c - coin) (heads ?c - coin))
  (:action toss
    :effect (forall (?c - coin)
              (when (in-hand ?c) (oneof (heads ?c) (not (heads ?c)))))))
(define (problem toss-two)
  (:domain coins)
  (:objects c1 c2 c3 - coin)
  (:init (and (in-hand c1) (in-hand c2) (not (in-hand c3))
              (not (heads c1)) (not (heads c2)) (not (heads c3))))
  (:goal (heads c1)))
