# A goal of "and", "or" and "not" nested 5,000 deep: two stack entries a level
# at least, more than the parser stack's 10,000 entries.
python3 -c "
g = '(p a)'
for i in range(5000):
    g = '(%s %s)' % (('and', 'or', 'not')[i % 3], g)
print('(define (domain d) (:predicates (p ?x)))')
print('(define (problem q) (:domain d) (:objects a) (:init (and (p a))) (:goal %s))' % g)
" > problem.pddl
