# Derived predicates hold as PDDL 2.2 defines them, in every state: blocks
# where a block is clear when nothing stands on it (the plan that stacks b2
# while b1 stands on it is rejected, a valid one is found), a derived atom
# false while its body is (finish), and a predicate defined recursively,
# which no method compiles (unsupported, status 34).
confplan="$1"
"$confplan" blocks-domain.pddl blocks-problem.pddl --quiet
echo "blocks: status $?"
for plan in blocks-bad blocks-good; do
    "$confplan" --validate blocks-domain.pddl blocks-problem.pddl "$plan.plan" --quiet
    echo "validate $plan.plan: status $?"
done
"$confplan" finish-domain.pddl finish-problem.pddl --quiet
echo "finish: status $?"
"$confplan" --validate finish-domain.pddl finish-problem.pddl finish.plan --quiet
echo "validate finish.plan: status $?"
"$confplan" above-domain.pddl above-problem.pddl --quiet 2>&1
echo "above: status $?"
