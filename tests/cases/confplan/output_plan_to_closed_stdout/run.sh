# The plan found, but standard output's reader is gone ("confplan ... |
# true"): the plan file is written first, then the failed write is an
# output error, in the record too.
source "$CASE_SOURCE/../run_tools.sh"
closed_pipe "$@"
