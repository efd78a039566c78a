# The inputs that are made rather than written, shared with pddl2al's case
# (sourced in the work folder):
#   bom          a byte-order mark before the domain;
#   bom-inside   a byte-order mark between two sections: an error at its place;
#   latin1       utf8.pddl with one name in Latin-1: an error at its byte;
#   objects      9,988 objects in one :objects list;
#   nots         a precondition of 10,000 nested (not ...).
printf '\xef\xbb\xbf' | cat - small.pddl > bom.pddl
sed 's/  (:goal/  \xef\xbb\xbf (:goal/' small.pddl > bom-inside.pddl
sed 's/naïve - tasse/na\xefve - tasse/' utf8.pddl > latin1.pddl
{
    printf '(define (domain d) (:predicates (p ?x) (q))\n'
    printf '  (:action a :parameters (?x) :precondition (p ?x) :effect (q)))\n'
    printf '(define (problem many) (:domain d)\n  (:objects'
    printf ' o%d' $(seq 9988)
    printf ')\n  (:init (and (p o9988)))\n  (:goal (q)))\n'
} > objects.pddl
{
    printf '(define (domain d) (:requirements :negative-preconditions) (:predicates (p) (q))\n'
    printf '  (:action a :precondition '
    printf '(not %.0s' $(seq 10000)
    printf '(p)'
    printf ')%.0s' $(seq 10000)
    printf ' :effect (q)))\n'
    printf '(define (problem deep) (:domain d) (:init (and (p))) (:goal (q)))\n'
} > nots.pddl
