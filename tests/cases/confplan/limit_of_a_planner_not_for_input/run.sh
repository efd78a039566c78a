# A method whose planner meets one of its limits (here the number of
# fluents) ends "not for this input" with the limit as its reason; when
# every method ends so, the run is status 34 with those reasons (also
# under --quiet and in the record), not an input error.
"$1" marks.pddl --quiet --json record.json
echo "status $?"
python3 -c 'import json, sys; r = json.load(open("record.json")); print(r["status"], r["message"])' 
"$1" few-marks.pddl --method approx-ph
echo "status $?"
