; Under pc an effect whose condition is unknown adds nothing but removes the
; literals it may change; a static law extends what may change.
(define (domain pc)
  (:predicates (p) (q) (r) (c) (k))
  (:derived (not (r)) (q))
  (:action hit :effect (when (c) (not (p))))
  (:action cause :effect (and (k) (when (c) (q)))))
(define (problem pc-1)
  (:domain pc)
  (:init (and (p) (not (q)) (r) (not (k))))
  (:goal (and (k))))
