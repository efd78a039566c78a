(define (problem wide-check-1)
  (:domain wide-check)
  (:init (ok) (unknown (b1)) (unknown (b2)) (unknown (b3)) (unknown (b4)) (unknown (b5)) (unknown (b6)) (unknown (b7)) (unknown (b8)) (unknown (b9)) (unknown (b10)) (unknown (b11)) (unknown (b12)) (unknown (b13)) (unknown (b14)) (unknown (b15)) (unknown (b16)) (unknown (b17)) (unknown (b18)) (unknown (b19)) (unknown (b20)) (unknown (b21)) (unknown (b22)) (unknown (b23)) (unknown (b24)))
  (:goal (and (ok) (done))))
