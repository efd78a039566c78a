; Two initial states (one-of, completed with -c) that the same action maps
; to one state: the belief state keeps one member.
(define (domain merge)
  (:predicates (p) (q))
  (:action set :effect (and (p) (not (q)))))
(define (problem merge-1)
  (:domain merge)
  (:init (and (oneof (p) (q))))
  (:goal (and (p))))
