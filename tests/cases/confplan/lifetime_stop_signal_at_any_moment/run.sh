# SIGINT or SIGTERM from the first milliseconds of a run (while the scratch
# folder is made and the handlers set) to a run in full swing: confplan ends
# with 128+N, and leaves no process and no scratch folder.
source "$CASE_SOURCE/../run_tools.sh"
set -m  # a job that runs in the background then takes SIGINT as one in front would
exec 2>/dev/null  # bash's own notes on ended jobs come at no fixed time
stand_in_planners "$1"
shift
for delay in 0 0.001 0.002 0.003 0.004 0.005 0.006 0.008 0.010 0.012 0.015 0.020; do
    for signal in INT TERM; do
        bin/confplan "$@" 2>/dev/null &
        sleep $delay
        kill -$signal $!
        wait $!
        echo "$signal after $delay s: status $?"
    done
done
check_nothing_left
: > pids
bin/confplan "$@" 2>last.stderr &
wait_for_children 2
kill -TERM $!
wait $!
echo "TERM while two methods run: status $?"
cat last.stderr
check_nothing_left
