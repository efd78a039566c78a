# --optimal: the sample search is A*, so its plan is the six-step way, not the
# seven actions that the greedy search takes, and it says the plan is a
# shortest one (status 6 under --result-status). Under a bound of 6 the
# exhausted search is a proof that no shorter plan exists (status 4). It is
# for the sample search alone, and does not go with a weight.
program=$1
input=$2
run() { "$program" "$input" "$@" | grep -E "^Length|shortest|exists|found"; echo "status ${PIPESTATUS[0]}"; }
echo "greedy:"
run --search samples --result-status
echo "--optimal:"
run --search samples --optimal --result-status
echo "--optimal --bound 6:"
run --search samples --optimal --bound 6 --result-status
for words in "--search tags --optimal" "--optimal" "--search samples --optimal --weight 2"; do
    # shellcheck disable=SC2086
    "$program" "$input" $words > /dev/null
    echo "$words: status $?"
done
