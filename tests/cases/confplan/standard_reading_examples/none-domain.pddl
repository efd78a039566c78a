(define (domain none) (:requirements :typing)
 (:types thing)
 (:predicates (seen ?x - thing))
 (:action look :parameters (?x - thing) :effect (seen ?x)))
