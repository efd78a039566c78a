; A check that reads 24 unknown bits at once: too many cases to decide
; condition by condition, one question for a SAT solver. Only tick gets
; done, and it spoils ok unless some bit is false.
(define (domain wide-check)
  (:requirements :conditional-effects)
  (:predicates (b1) (b2) (b3) (b4) (b5) (b6) (b7) (b8) (b9) (b10) (b11) (b12) (b13) (b14) (b15) (b16) (b17) (b18) (b19) (b20) (b21) (b22) (b23) (b24) (ok) (done))
  (:action zero
    :effect (not (b1)))
  (:action tick
    :effect (and (done) (when (and (b1) (b2) (b3) (b4) (b5) (b6) (b7) (b8) (b9) (b10) (b11) (b12) (b13) (b14) (b15) (b16) (b17) (b18) (b19) (b20) (b21) (b22) (b23) (b24)) (not (ok))))))
