# A typed list stays on the parser stack until it ends: 20,000 objects need more
# than the stack's 10,000 entries.
python3 -c "
print('(define (domain d) (:predicates (p ?x)))')
print('(define (problem q) (:domain d) (:objects %s) (:init (and (p o1))) (:goal (and (p o1))))'
      % ' '.join('o%d' % i for i in range(20000)))
" > problem.pddl
