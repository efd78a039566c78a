# The forms of PDDL the field writes, read by every method and by --validate:
# either in declarations, and nested in effects and conditions, a byte-order
# mark, names in UTF-8, long lists and deep nesting; and the errors that
# belong to them, at the user's line and column (make_inputs.sh).
confplan="$1"
source "$CASE_SOURCE/make_inputs.sh"
for name in either nested-and utf8 bom objects nots bom-inside latin1; do
    echo "== $name"
    "$confplan" "$name.pddl" --quiet 2>&1
    echo "status $?"
done
printf '(befriend tom rex)\n' > befriend.plan
"$confplan" --validate either.pddl befriend.plan --quiet
echo "validate befriend.plan: status $?"
printf '(light l1)\n(reset)\n(light l2)\n' > light.plan
"$confplan" --validate nested-and.pddl light.plan --quiet
echo "validate light.plan: status $?"
