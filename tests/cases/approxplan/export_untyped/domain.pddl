; Untyped objects and constants, no :typing, no parameters, names beginning with neg.
(define (domain Light-World)
  (:requirements :strips :negative-preconditions)
  (:constants Lamp1 negator)
  (:predicates (handempty) (on ?x) (Negated-Pos ?x))
  (:action Toggle-All
    :precondition (and (handempty) (not (Negated-Pos Lamp1)))
    :effect (and (not (handempty)) (Negated-Pos negator)))
  (:action grab
    :parameters (?x ?y)
    :precondition (on ?x)
    :effect (on ?y)))
(define (problem lights)
  (:domain Light-World)
  (:objects b negA)
  (:init (and (handempty) (not (on b)) (on negA)))
  (:goal (and (on b) (not (handempty)))))
