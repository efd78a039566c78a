; either in predicate, parameter and quantifier declarations
(define (domain pets)
  (:requirements :adl)
  (:types cat dog)
  (:predicates (fed ?x - (either cat dog)) (friends ?x - cat ?y - (either cat dog)))
  (:action feed
    :parameters (?x - (either cat dog))
    :effect (fed ?x))
  (:action befriend
    :parameters (?x - cat ?y - (either dog cat))
    :precondition (forall (?z - (either cat dog)) (fed ?z))
    :effect (friends ?x ?y)))
(define (problem two)
  (:domain pets)
  (:objects tom - cat rex - dog)
  (:init (and))
  (:goal (friends tom rex)))
