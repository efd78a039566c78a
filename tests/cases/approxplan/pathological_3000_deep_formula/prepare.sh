# The deepest nesting the parser stack allows, taken through the export, grounding
# and normalisation: a precondition and a goal of "and", "or" and "not" 3,000 deep.
python3 -c "
def deep(n):
    g = '(p ?x)'
    for i in range(n):
        g = '(%s %s (q ?x))' % (('and', 'or', 'not')[i % 3], g) if i % 3 != 2 else '(not %s)' % g
    return g
goal = deep(3000).replace('?x', 'a')
print('(define (domain d) (:predicates (p ?x) (q ?x))')
print('  (:action go :parameters (?x) :precondition %s :effect (p ?x)))' % deep(3000))
print('(define (problem q) (:domain d) (:objects a) (:init (and (p a) (q a))) (:goal %s))' % goal)
" > problem.pddl
