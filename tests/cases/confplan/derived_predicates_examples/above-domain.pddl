; above is the transitive closure of on: defined recursively.
(define (domain above)
  (:requirements :typing :derived-predicates :existential-preconditions)
  (:types block)
  (:predicates (on ?x ?y - block) (above ?x ?y - block) (done))
  (:derived (above ?x ?y - block) (or (on ?x ?y) (exists (?z - block) (and (on ?x ?z) (above ?z ?y)))))
  (:action check :parameters (?x ?y - block) :precondition (above ?x ?y) :effect (done)))
