; A small blocks world with an unknown start: b2 is clear, but it may stand on
; b1 or on the table. A block is clear when no block stands on it (a derived
; rule), so moving b2 to the table makes b1 clear in either case.
(define (domain blocks-unknown)
  (:requirements :strips :equality :negative-preconditions :derived-predicates)
  (:predicates (on ?x ?y) (ontable ?x) (clear ?x))
  (:derived ?x (clear ?x) (forall (?y) (not (on ?y ?x))))
  (:action to-table
    :parameters (?b)
    :precondition (clear ?b)
    :effect (and (ontable ?b) (forall (?c) (not (on ?b ?c)))))
  (:action stack
    :parameters (?b ?c)
    :precondition (and (not (= ?b ?c)) (clear ?b) (clear ?c) (ontable ?b))
    :effect (and (on ?b ?c) (not (ontable ?b)) (not (clear ?c)))))

(define (problem three-blocks)
  (:domain blocks-unknown)
  (:objects b1 b2 b3)
  (:init (and (ontable b1) (ontable b3) (clear b2) (clear b3)
              (not (on b1 b1)) (not (on b1 b2)) (not (on b1 b3))
              (not (on b2 b2)) (not (on b2 b3))
              (not (on b3 b1)) (not (on b3 b2)) (not (on b3 b3))
              (oneof (on b2 b1) (ontable b2))))
  (:goal (and (on b1 b3) (on b2 b1))))
