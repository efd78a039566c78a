# A method whose planner meets one of its limits (here the number of
# fluents, with only the planners' 16-bit builds beside confplan) ends
# "not for this input" with the limit as its reason; when every method
# ends so, the run is status 34 with those reasons (also under --quiet and
# in the record), not an input error.
mkdir narrow
cp "$1" narrow/confplan
root=$(cd "$(dirname "$1")/.." && pwd)
for name in approxplan dnfplan pddl2al; do
    ln -s "$root/$name/$name" "narrow/$name"
done
narrow/confplan marks.pddl --quiet --json record.json
echo "status $?"
python3 -c 'import json, sys; r = json.load(open("record.json")); print(r["status"], r["message"])' 
narrow/confplan few-marks.pddl --method approx-ph
echo "status $?"
# With the builds of 32-bit literals beside it, confplan runs them: every
# method on marks.pddl, whose translation has more fluents than 16 bits
# number; and approx-ph again on few-marks.pddl, whose small translation
# does not tell that approxplan's full grounding passes the limit.
"$1" marks.pddl --quiet
echo "status $?"
"$1" few-marks.pddl --method approx-ph 2> log
echo "status $?"
grep -c "the methods run the planners' builds with 32-bit literals" log
grep "starts again" log
