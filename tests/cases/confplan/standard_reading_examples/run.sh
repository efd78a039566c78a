# Constructs that the standard benchmarks seldom use, each read as standard
# PDDL by the portfolio, by every method alone and by --validate:
#   mark   an equality in an effect's condition evaluated per binding, not a
#          filter of the action's bindings;
#   eq     equality inside or, exists, forall and a negated condition;
#   reset  an add and a delete of one atom in a step: the add wins;
#   act    the add of q beats its conditional delete, so no plan exists and
#          (set-s) (act) is invalid;
#   touch  a delete and an add of p under one condition: p stays, a plan;
#   both   p is deleted and added in one step: it stays, so no plan;
#   or     an empty (or) never holds;
#   nogoal a goal that holds in no state: no plan, proven at once;
#   flip   a non-deterministic effect meets a disjunctive goal in every outcome;
#   mix    a deterministic delete of p meets an outcome's add of p: the add
#          wins in that outcome, so (a) leaves p or q;
#   cross  the outcomes of two one-ofs delete and add p in one step: the add
#          wins, so (a) leaves p or r;
#   none   a problem without atoms: the empty plan.
# Each line: the problem, then the status of the portfolio, the length of
# its plan and the status of --validate on it, and the status of each method
# alone; then the plans checked by --validate with their statuses.
confplan="$1"
methods="exact tags samples approx-ph approx-pc exact-ff approx-ph-ff approx-pc-ff"
for name in mark eq reset act touch both or nogoal flip none; do
    line="$name: portfolio"
    "$confplan" "$name-domain.pddl" "$name-problem.pddl" --quiet > plan.out
    status=$?
    # Methods race, so plans of one length may come in another order: the
    # length of the plan reported, and whether --validate takes it.
    line="$line $status, $(grep -vc '^;' plan.out) steps"
    if [ "$status" = 0 ]; then
        "$confplan" --validate "$name-domain.pddl" "$name-problem.pddl" plan.out --quiet > /dev/null
        line="$line, valid $?"
    fi
    line="$line |"
    for method in $methods; do
        "$confplan" "$name-domain.pddl" "$name-problem.pddl" --quiet --method "$method" > /dev/null
        line="$line $method $?"
    done
    echo "$line"
done
for name in mark reset touch act both or flip mix cross; do
    "$confplan" --validate "$name-domain.pddl" "$name-problem.pddl" "$name.plan" --quiet
    echo "validate $name.plan: status $?"
done
