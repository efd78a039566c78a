# --brief: the actions and the verdict, without the belief states; the
# result file tells the same end as without it. A plan that reaches the goal
# from every outcome, one that stops short of it, and one whose third step
# may find the bin jammed.
program=$1
run() {
    echo "== $*"
    "$program" problem.pddl -c --nondeterministic --brief --execute-plan "$@" --result result.json
    echo "status $?"
    cat result.json; echo
}
run plan
run short.plan
run blocked.plan
rm -f pddl2pl.pl
