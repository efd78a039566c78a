; Two packages, one of them armed; the toilet starts clogged. The facts of
; :init stand without (and ...), as in many IPC problem files.
(define (problem two-packages)
  (:domain toilet)
  (:objects p1 p2 - package)
  (:init (clogged)
         (oneof (armed p1) (armed p2)))
  (:goal (and (not (armed p1)) (not (armed p2)))))
