; Under ph a fluent that is unknown and untouched stays unknown, and a
; literal holds afterwards only when its complement cannot.
(define (domain ph)
  (:predicates (p) (u) (c) (k))
  (:action mark :effect (k))
  (:action hit :effect (when (c) (not (p)))))
(define (problem ph-1)
  (:domain ph)
  (:init (and (p) (not (k)) (not (c))))
  (:goal (and (k) (p))))
