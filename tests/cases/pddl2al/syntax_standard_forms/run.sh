# The inputs of confplan's syntax_standard_forms, read by pddl2al and by
# approxplan --standard-reading (the path of confplan's rewritten text),
# and by approxplan without it, which refuses them as it always did (its
# messages shown by cat -v, since they hold the byte it stopped at).
pddl2al="$1"
approxplan="$(dirname "$1")/../approxplan/approxplan"
inputs="$CASE_SOURCE/../../confplan/syntax_standard_forms"
cp "$inputs"/*.pddl .
source "$inputs/make_inputs.sh"
for name in either nested-and utf8 bom objects nots bom-inside latin1; do
    echo "== $name"
    "$pddl2al" "$name.pddl" > translation.al 2> errors.txt
    echo "pddl2al: status $?; $(grep -ac '^action' translation.al) actions $(grep -a -m 2 '^action' translation.al | tr '\n' ' ')$(cat errors.txt)"
    "$approxplan" "$name.pddl" --standard-reading -c > plan.txt 2>&1
    echo "approxplan --standard-reading: status $?; $(grep -aE '^[0-9]+: |ERROR' plan.txt | tr '\n' ' ')"
    "$approxplan" "$name.pddl" -c > plan.txt 2>&1
    echo "approxplan: status $?; $(grep -aE '^[0-9]+: |ERROR' plan.txt | cat -v | tr '\n' ' ')"
done
rm -f pddl2pl.pl translation.al errors.txt plan.txt
