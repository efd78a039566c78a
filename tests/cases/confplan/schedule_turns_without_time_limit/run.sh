# On one core without a time limit no method holds the core for ever: exact
# searches for its first slice of 1 s and is suspended, tags takes its turn
# and answers, and exact, suspended, is ended with the run (nothing of it is
# left). The memory limit is the default one, shown in the log.
"$@" --plan-file plan > /dev/null
echo "status $?"
grep -c '^(grab ' plan
