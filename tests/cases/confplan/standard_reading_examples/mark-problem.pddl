(define (problem p) (:domain m) (:objects d - thing) (:init) (:goal (marked d)))
