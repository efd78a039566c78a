# confplan killed by SIGKILL, which it cannot catch, while two methods run:
# its children die with it; the scratch folder it leaves is removed by the
# next run, which keeps a folder whose owner still runs.
source "$CASE_SOURCE/../run_tools.sh"
exec 2>/dev/null  # bash's own notes on killed jobs carry process ids
stand_in_planners "$1"
shift
bin/confplan "$@" 2>/dev/null &
wait_for_children 2
kill -KILL $!
wait $!
echo "confplan: status $?"
end=$(( $(date +%s%N) + 2000000000 ))
while [ -n "$(running_children)" ] && [ "$(date +%s%N)" -lt "$end" ]; do
    sleep 0.05
done
echo "children running: $(running_children | wc -l)"
echo "scratch folders after SIGKILL: $(ls "$TMPDIR" | wc -l)"
owner="$TMPDIR/confplan-owned"
mkdir "$owner"
echo "$$ $(awk '{print $22}' /proc/$$/stat) $(readlink /proc/self/ns/pid)" > "$owner/owner"
bin/confplan domain.pddl problem.pddl --print-input --quiet > /dev/null
echo "after the next run: $(ls "$TMPDIR")"
rm -r "$owner"
check_nothing_left
