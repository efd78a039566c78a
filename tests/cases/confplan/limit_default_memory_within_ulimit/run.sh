# Under an address-space limit of 4 GiB (ulimit -v) and no --memory-limit, the
# default limit stays within it, so every child starts: the problem is solved
# and its plan validated.
confplan="$1"
"$confplan" domain.pddl problem.pddl --quiet --plan-file found.plan
echo "solve: status $?"
"$confplan" --validate domain.pddl problem.pddl found.plan --quiet
echo "validate: status $?"
