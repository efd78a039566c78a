# The "Why:" of --validate names the failing condition as the file writes it,
# with the step's objects for the action's parameters, and an initial state
# from which it fails:
#   or      the precondition (or (lit r1) (open r1)) fails after (unlight r1)
#           from the state where (lit r1) holds, though (lit r1) comes first;
#   and     of (and (at r1) (or ...)) the or fails, (at r1) holds;
#   exists  a negated exists over an equality fails when (lit r2) holds;
#   goal    a quantified implication of the goal fails where (lit r1) holds.
confplan="$1"
for name in or and exists goal; do
    "$confplan" --validate domain.pddl "$name-problem.pddl" "$name.plan" --quiet
    echo "validate $name.plan: status $?"
done
