# 182 objects give the two-place predicate 182 * 182 = 33124 ground fluents.
objects=$(for i in $(seq 1 182); do printf ' o%d' "$i"; done)
cat > problem.pddl <<PDDL
(define (domain wide) (:predicates (link ?x ?y)))
(define (problem wide-1) (:domain wide) (:objects$objects) (:init (and)) (:goal (and)))
PDDL
