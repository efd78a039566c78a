(define (problem a) (:domain act) (:init (unknown (q))) (:goal (not (q))))
