# Habits of files that the field's planners read, each with its warning: a
# problem object the domain uses as a constant, a type that :types lacks,
# arguments of a sibling type, and requirement flags misspelled or missing.
# Each is solved by the portfolio, by an exact and an approximation method
# alone (the two grounders), translated by pddl2al on its own reading, and
# the plan passes --validate; --strict refuses each with status 33, in
# --validate too. A name
# that is no connective (one-of) stays an error.
confplan="$1"
pddl2al="$(dirname "$confplan")/../pddl2al/pddl2al"
for name in constant newtype sibling flags; do
    echo "== $name"
    "$confplan" "$name.pddl" --plan-file "$name.plan" 2>&1 | grep -E "warning|^\(|status"
    for method in exact approx-ph; do
        "$confplan" "$name.pddl" --quiet --method "$method" > /dev/null
        echo "$method: status $?"
    done
    "$pddl2al" "$name.pddl" 2> /dev/null | grep -E "^action"
    echo "pddl2al: status ${PIPESTATUS[0]}"
    "$confplan" --validate "$name.pddl" "$name.plan" --quiet
    echo "validate: status $?"
    "$confplan" --strict "$name.pddl" 2>&1 | grep -E "error"
done
"$confplan" --strict --validate constant.pddl constant.plan --quiet
echo "strict validate: status $?"
echo "== one-of"
"$confplan" one-of.pddl --quiet 2>&1
echo "status $?"
