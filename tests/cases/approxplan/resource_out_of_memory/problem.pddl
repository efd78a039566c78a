(define (domain d) (:requirements :adl)
  (:predicates (a0) (b0) (a1) (b1) (a2) (b2) (a3) (b3) (a4) (b4) (a5) (b5) (a6) (b6) (a7) (b7) (a8) (b8) (a9) (b9) (a10) (b10) (a11) (b11) (a12) (b12) (a13) (b13) (a14) (b14) (a15) (b15) (a16) (b16) (a17) (b17) (a18) (b18) (a19) (b19) (a20) (b20) (a21) (b21))
  (:action noop :parameters () :effect (a0)))
; Twenty-two independent choices: the initial DNF has 4,194,304 terms.
(define (problem p) (:domain d)
  (:init (and (or (a0) (b0)) (or (a1) (b1)) (or (a2) (b2)) (or (a3) (b3)) (or (a4) (b4)) (or (a5) (b5)) (or (a6) (b6)) (or (a7) (b7)) (or (a8) (b8)) (or (a9) (b9)) (or (a10) (b10)) (or (a11) (b11)) (or (a12) (b12)) (or (a13) (b13)) (or (a14) (b14)) (or (a15) (b15)) (or (a16) (b16)) (or (a17) (b17)) (or (a18) (b18)) (or (a19) (b19)) (or (a20) (b20)) (or (a21) (b21))))
  (:goal (a0)))
