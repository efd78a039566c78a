(define (problem tower) (:domain above) (:objects a b c - block) (:init (on a b) (on b c)) (:goal (done)))
