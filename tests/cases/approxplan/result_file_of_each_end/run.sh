# --result FILE (given before -e, whose list runs to the end): each way a
# run ends, as its result file says it. The run prints and ends exactly as
# it does without the option (its standard output, standard error, status
# and Prolog file compared), and the file holds the status, the plan, the
# failing step, the reason and the counts.
program=$1
objects=$(for i in $(seq 1 182); do printf ' o%d' "$i"; done)
cat > wide.pddl <<PDDL
(define (domain wide) (:predicates (link ?x ?y)))
(define (problem wide-1) (:domain wide) (:objects$objects) (:init (and)) (:goal (and)))
PDDL
ends() {
    echo "== $*"
    "$program" "$@" > plain.out 2> plain.err
    local plain=$?
    cp pddl2pl.pl plain.pl 2>/dev/null
    "$program" "$1" --result result.json "${@:2}" > with.out 2> with.err
    local with=$?
    if cmp -s plain.out with.out && cmp -s plain.err with.err && [ "$plain" = "$with" ] &&
        { cmp -s plain.pl pddl2pl.pl || { [ ! -e plain.pl ] && [ ! -e pddl2pl.pl ]; }; }; then
        echo "same output, status $with"
    else
        echo "the output differs"
    fi
    cat result.json 2>/dev/null || echo "no result file"
    rm -f result.json pddl2pl.pl plain.pl
}
ends bomb.pddl -pc --plan-file bomb.plan
ends bomb.pddl -ph --search ff
ends bomb.pddl -pc --search ff --bound 1
ends noplan.pddl
ends bomb.pddl -pc -c --execute-plan bomb.plan
ends bomb.pddl -pc -e
ends bin.pddl -c --nondeterministic -e clear-bin dunk_a dunk_b
ends bin.pddl -c --nondeterministic -e clear-bin dunk_x
ends toilet.pddl -pc --execute-plan toilet.plan
ends wide.pddl
ends scanner.pddl
ends bomb.pddl -pc -ph
rm -f wide.pddl
