; Bombs in packages, and toilets that clog: dunking the package that holds the
; bomb in a toilet that is not clogged disarms it. The domain declares types
; but has no :requirements section.
(define (domain bt-clog)
  (:types package bomb toilet)
  (:predicates (in ?p - package ?b - bomb) (armed ?b - bomb) (clog ?t - toilet))
  (:action dunk
    :parameters (?p - package ?b - bomb ?t - toilet)
    :precondition (not (clog ?t))
    :effect (and (clog ?t) (when (in ?p ?b) (not (armed ?b)))))
  (:action flush
    :parameters (?t - toilet)
    :effect (not (clog ?t))))
