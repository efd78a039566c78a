(define (domain emptyor) (:requirements :disjunctive-preconditions)
 (:predicates (done))
 (:action act :precondition (or) :effect (done)))
