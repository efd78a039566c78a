; A lamp of unknown state and a door that must end open. Waving changes
; nothing; opening and closing the door, and switching the lamp off and on,
; undo each other.
(define (domain hall)
  (:requirements :strips :conditional-effects)
  (:predicates (lit) (open) (closed))
  (:action switch-on :effect (lit))
  (:action switch-off :effect (not (lit)))
  (:action open-door
    :precondition (closed)
    :effect (and (open) (not (closed))))
  (:action close-door
    :precondition (open)
    :effect (and (closed) (not (open))))
  (:action wave :effect (when (lit) (lit))))
