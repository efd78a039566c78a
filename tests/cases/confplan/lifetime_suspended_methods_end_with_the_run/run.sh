# On one core without a time limit the methods take turns, and a method
# whose slice ends is stopped (SIGSTOP) while the next one runs. A stopped
# child ends with the run all the same: when confplan is killed by SIGKILL
# (the kernel's SIGKILL at its parent's death reaches a stopped process),
# and when it ends on SIGTERM.
source "$CASE_SOURCE/../run_tools.sh"
exec 2>/dev/null  # bash's own notes on killed jobs carry process ids
stand_in_planners "$1"
shift
# wait_stopped: until some stand-in is stopped (state T), at most 20 s.
wait_stopped() {
    local pid
    for _ in $(seq 400); do
        for pid in $(cat pids); do
            [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = T ] && echo "a method is stopped" && return 0
        done
        sleep 0.05
    done
    echo "no method was stopped"
}
bin/confplan "$@" 2>/dev/null &
wait_stopped
kill -KILL $!
wait $!
echo "SIGKILL: status $?"
end=$(( $(date +%s%N) + 2000000000 ))
while [ -n "$(running_children)" ] && [ "$(date +%s%N)" -lt "$end" ]; do
    sleep 0.05
done
echo "children running: $(running_children | wc -l)"
# The next run removes the scratch folder that the killed one left.
: > pids
bin/confplan "$@" 2>/dev/null &
wait_stopped
kill -TERM $!
wait $!
echo "SIGTERM: status $?"
check_nothing_left
