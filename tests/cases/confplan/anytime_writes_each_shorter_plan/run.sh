# With --anytime the methods run on after the first plan. exact's plan (a
# stand-in's, with a step of no use) is reduced to two steps and
# goes to best.plan.1; tags then starts below that length, finds the jump,
# which goes to best.plan.2, and starts again below one step. The searches
# below a bound give up (samples, which can prove a plan shortest, tries once
# more for a shortest one), so the run ends before its limit; best.plan holds
# the jump.
source "$CASE_SOURCE/../run_tools.sh"
scripted_planners "$1"
shift
bin/confplan "$@"
echo "status $?"
echo "searches (method, bound):"
cat searches
