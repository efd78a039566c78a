(define (problem e) (:domain eqs) (:objects a b - place) (:init (at a)) (:goal (and (seen home) (seen a) (marked b) (flag) (ok b) (single a) (not (single b)))))
