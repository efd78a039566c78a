(define (domain touch) (:requirements :conditional-effects)
 (:predicates (p) (done))
 (:action touch :effect (and (done) (when (p) (not (p))) (when (p) (p)))))
