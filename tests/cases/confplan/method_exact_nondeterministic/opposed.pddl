; Two one-ofs of one step: the first may delete (mark), the second adds it in
; every outcome, so (mark) holds after (set) whichever outcomes happen: the
; standard reading lets the add win, across one-ofs too.
(define (domain opposed)
  (:requirements :non-deterministic)
  (:predicates (mark) (done))
  (:action set
    :effect (and (oneof (mark) (not (mark)))
                 (oneof (mark) (and (mark) (done))))))
(define (problem opposed-p)
  (:domain opposed)
  (:init)
  (:goal (mark)))
