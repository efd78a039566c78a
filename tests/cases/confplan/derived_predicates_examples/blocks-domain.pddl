; Blocks with a derived predicate: a block is clear when no block stands on
; it, in every state, so no action has to keep (clear ?x) up to date.
(define (domain blocks-derived)
  (:requirements :typing :equality :negative-preconditions :existential-preconditions
                 :conditional-effects :derived-predicates)
  (:types block)
  (:predicates (on ?x - block ?y - block) (ontable ?x - block) (clear ?x - block))
  (:derived (clear ?x - block) (not (exists (?y - block) (on ?y ?x))))
  (:action to-table
    :parameters (?b - block)
    :precondition (clear ?b)
    :effect (and (ontable ?b) (forall (?c - block) (not (on ?b ?c)))))
  (:action stack
    :parameters (?b ?c - block)
    :precondition (and (not (= ?b ?c)) (clear ?b) (clear ?c) (ontable ?b))
    :effect (and (on ?b ?c) (not (ontable ?b)))))
