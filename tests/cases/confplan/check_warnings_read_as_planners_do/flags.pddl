; A misspelled requirement, and constructs whose requirements are missing.
(define (domain lamp)
  (:requirements :strips :conditional-efects)
  (:predicates (on) (broken) (fixed))
  (:action repair
    :precondition (not (fixed))
    :effect (and (fixed) (not (broken))))
  (:action press
    :effect (when (or (fixed) (not (broken))) (on))))
(define (problem lamp-1)
  (:domain lamp)
  (:init (and (unknown (broken))))
  (:goal (on)))
