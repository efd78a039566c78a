# --estimate lm-cut: A* on each sample's problem with the landmark-cut
# estimate finds plans of the same length as with the max value (both are
# lower bounds), here prime and pull, and proves them shortest. It goes with
# --optimal only, and knows two names.
program=$1
input=$2
run() { "$program" "$input" "$@" | grep -E "^Length|shortest|^\"|^Samples"; echo "status ${PIPESTATUS[0]}"; }
for estimate in max lm-cut; do
    echo "--estimate $estimate:"
    run --search samples --optimal --estimate "$estimate" --result-status
done
for words in "--search samples --estimate lm-cut" "--search samples --optimal --estimate sum"; do
    # shellcheck disable=SC2086
    "$program" "$input" $words > /dev/null
    echo "$words: status $?"
done
