# An init of 100,000 facts: every one of 10,000 two-place facts, then 90,000
# repetitions of one-place facts.
python3 -c "
facts = ['(p o%d o%d)' % (i % 100, i // 100) for i in range(10000)]
facts += ['(q o%d)' % (i % 100) for i in range(90000)]
print('(define (domain d) (:predicates (p ?x ?y) (q ?x)))')
print('(define (problem q) (:domain d) (:objects %s) (:init (and %s)) (:goal (and (q o1) (p o5 o7))))'
      % (' '.join('o%d' % i for i in range(100)), ' '.join(facts)))
" > problem.pddl
