; Types declared without :requirements: read typed (the -v note says so), so
; the toilet parameter takes only t0. The repeated oneof alternative is read once.
(define (domain bt-clog)
  (:types package bomb toilet)
  (:predicates (in ?p - package ?b - bomb) (armed ?b - bomb) (clog ?t - toilet))
  (:action dunk
    :parameters (?p - package ?b - bomb ?t - toilet)
    :precondition (not (clog ?t))
    :effect (and (clog ?t) (when (in ?p ?b) (not (armed ?b)))))
  (:action flush
    :parameters (?t - toilet)
    :effect (not (clog ?t))))
(define (problem one-bomb)
  (:domain bt-clog)
  (:objects b0 - bomb p0 p1 - package t0 - toilet)
  (:init (and (armed b0) (oneof (in p0 b0) (in p1 b0) (in p0 b0))))
  (:goal (not (armed b0))))
