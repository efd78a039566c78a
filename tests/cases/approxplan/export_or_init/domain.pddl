; An initial state written as a disjunction, with a conjunction inside it.
(define (domain either-way)
  (:predicates (p) (q) (r))
  (:action a :effect (r)))
(define (problem choice)
  (:domain either-way)
  (:init (or (p) (and (q) (r))))
  (:goal (r)))
