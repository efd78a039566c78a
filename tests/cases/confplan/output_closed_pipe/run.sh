# Standard output and error on a pipe whose reader is gone, as after
# "confplan ... 2>&1 | head": the first failed write ends the run with an
# output error, and nothing is left behind.
source "$CASE_SOURCE/../run_tools.sh"
: > pids
CLOSED_STDERR=1 closed_pipe "$@"
echo "status $?"
check_nothing_left
