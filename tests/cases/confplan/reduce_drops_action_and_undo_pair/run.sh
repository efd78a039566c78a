# exact's search (a stand-in) finds a plan with a step that changes nothing
# and two pairs that undo each other; the plan reported is the shortest,
# validated again, and the record keeps both lengths.
source "$CASE_SOURCE/../run_tools.sh"
scripted_planners "$1"
shift
bin/confplan "$@"
echo "status $?"
grep '"plan": ' run.json
