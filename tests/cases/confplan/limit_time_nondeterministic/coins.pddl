; Tossing 24 coins at once: every toss has 2^24 outcomes, too many to
; search within the time limit.
(define (domain many-coins)
  (:requirements :typing)
  (:types coin)
  (:predicates (heads ?c - coin) (done))
  (:action toss
    :effect (forall (?c - coin) (oneof (heads ?c) (not (heads ?c)))))
  (:action finish
    :precondition (forall (?c - coin) (heads ?c))
    :effect (done)))
(define (problem toss-all)
  (:domain many-coins)
  (:objects c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16 c17 c18 c19 c20 c21 c22 c23 c24 - coin)
  (:init (and))
  (:goal (done)))
