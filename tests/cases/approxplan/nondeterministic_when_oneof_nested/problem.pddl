; A worn switch: pressed while powered, it lights the lamp or blows the
; fuse, and a blown fuse trips the breaker or not when the breaker is armed.
; A tripped breaker may also come loose and disarm.
(define (domain worn-switch)
  (:predicates (powered) (light) (blown) (armed) (tripped))
  (:action press
    :effect (and (when (powered)
                   (oneof (light)
                          (and (blown) (when (armed) (oneof (tripped) (and))))))
                 (oneof (when (tripped) (not (armed))) (and)))))
(define (problem press-twice)
  (:domain worn-switch)
  (:init (and (armed) (unknown (powered))))
  (:goal (light)))
