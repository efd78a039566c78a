# The plan of reduce_drops_action_and_undo_pair with --no-reduce: reported
# as exact found it, and so written to the plan file.
source "$CASE_SOURCE/../run_tools.sh"
cp "$CASE_SOURCE"/../reduce_drops_action_and_undo_pair/{domain.pddl,problem.pddl,search.exact} .
scripted_planners "$1"
shift
bin/confplan "$@"
echo "status $?"
