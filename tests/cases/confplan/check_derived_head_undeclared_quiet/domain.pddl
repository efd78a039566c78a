; The rule's head names a predicate the domain does not declare: an input
; error at the head, named also under --quiet, before any method starts.
(define (domain blocks)
  (:requirements :derived-predicates)
  (:predicates (on ?x ?y) (ontable ?x) (clear ?x))
  (:derived ?x (clean ?x) (not (exists (?y) (on ?y ?x))))
  (:action to-table
    :parameters (?x ?y)
    :precondition (and (on ?x ?y) (clear ?x))
    :effect (and (ontable ?x) (not (on ?x ?y)))))
