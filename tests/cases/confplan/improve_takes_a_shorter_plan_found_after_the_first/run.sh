# Without --anytime a short improvement phase follows the first plan:
# exact's plan (a stand-in's, found after 2 s) gives a phase of 1 s, in which
# the methods that wait start below its length. tags finds the jump, which is
# reported, and the log says why; the others give up at once, so the run
# ends before the phase does. With --no-improve exact's plan is reported.
source "$CASE_SOURCE/../run_tools.sh"
scripted_planners "$1"
shift
bin/confplan "$@"
echo "status $?"
grep '"plan": ' run.json
echo "searches (method, bound):"
cat searches
: > searches
bin/confplan "$@" --no-improve
echo "status $?"
grep '"plan": ' run.json
