; No (:domain ...), the problem's own requirements, the goal before the
; init, and the facts of :init without (and ...).
(define (problem two-packages)
  (:requirements :typing)
  (:objects p1 p2 - package)
  (:goal (and (not (armed p1))
              (not (armed p2))))
  (:init (clogged)
         (oneof (armed p1) (armed p2))))
