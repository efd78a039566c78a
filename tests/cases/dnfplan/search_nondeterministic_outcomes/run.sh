# Outcome laws under --nondeterministic: the default search plans over every
# outcome (clearing the bin after each dunk), -e shows the belief state split
# by the outcomes, an exhausted search proves that no plan exists (status 4),
# the searches and checks that read deterministic effects refuse them, and
# without the option "outcome" is a name as it always was.
"$1" bin.al --nondeterministic --result-status
echo "status $?"
"$1" bin.al --nondeterministic -e dunk_a shake
echo "status $?"
"$1" jam.al --nondeterministic --result-status --result jam.json
echo "status $?"
cat jam.json; echo
for option in "--search ff" "--search tags" "--by-parts -e shake"; do
    "$1" bin.al --nondeterministic $option --result refused.json > refused.txt
    echo "status $?"
    tail -1 refused.txt
    cat refused.json; echo
done
"$1" bin.al
echo "status $?"
