; A machine that may be broken: finishing works only on a sound one, and
; nothing repairs it. One sampled initial state (a sound machine) has a plan;
; the SAT check returns the broken one, for which there is none.
(define (domain repair)
  (:requirements :conditional-effects :negative-preconditions)
  (:predicates (broken) (done))
  (:action finish
    :effect (when (not (broken)) (done))))
