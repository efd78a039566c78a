# Plans executed by dnfplan on pddl2al's translation of domains with derived
# predicates, where a derived atom holds in exactly the states whose atoms its
# rules derive it from: clear ends when a block is stacked onto it (blocks),
# and q, derived from p, is false while p is (flag). One line per plan: what
# dnfplan says of it.
pddl2al="$1"
dnfplan="$(dirname "$pddl2al")/dnfplan"
[ -x "$dnfplan" ] || dnfplan="$(dirname "$pddl2al")/../dnfplan/dnfplan"
for problem in blocks flag; do
    "$pddl2al" "$problem.pddl" > "$problem.al" || exit 1
    for plan in "$problem"-*.plan; do
        echo "$plan: $("$dnfplan" "$problem.al" --execute-plan "$plan" --brief | grep -E '^(Goal|STOP)')"
    done
done
