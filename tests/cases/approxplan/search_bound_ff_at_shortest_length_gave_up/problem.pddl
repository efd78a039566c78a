; Two ways to the goal. Four parts, each of which clogs the press until it
; is cleared, look closer to the goal without delete effects than the six
; steps of the long way, but take eight actions with the clearing.
(define (domain workshop)
  (:requirements :strips)
  (:predicates (made-a) (made-b) (made-c) (made-d) (clogged)
               (p1) (p2) (p3) (p4) (p5) (done))
  (:action make-a :precondition (not (clogged)) :effect (and (made-a) (clogged)))
  (:action make-b :precondition (not (clogged)) :effect (and (made-b) (clogged)))
  (:action make-c :precondition (not (clogged)) :effect (and (made-c) (clogged)))
  (:action make-d :precondition (not (clogged)) :effect (and (made-d) (clogged)))
  (:action clear :effect (not (clogged)))
  (:action assemble :precondition (and (made-a) (made-b) (made-c) (made-d)) :effect (done))
  (:action s1 :effect (p1))
  (:action s2 :precondition (p1) :effect (p2))
  (:action s3 :precondition (p2) :effect (p3))
  (:action s4 :precondition (p3) :effect (p4))
  (:action s5 :precondition (p4) :effect (p5))
  (:action s6 :precondition (p5) :effect (done)))

(define (problem one-workshop)
  (:domain workshop)
  (:init (and (not (clogged))))
  (:goal (done)))
