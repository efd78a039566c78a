(define (domain crlf)
  (:predicates (p)))
