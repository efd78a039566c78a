# The exact method searches non-deterministic effects: pddl2al writes them as
# outcome laws and dnfplan searches every outcome. Its plan is validated by
# approxplan -c (the reduction needs deterministic laws), and its exhausted
# search proves the jammed bin unsolvable.
"$1" bin.pddl --method exact --quiet
echo "status $?"
"$1" jam.pddl --method exact 2> log
echo "status $?"
grep "exact ended" log
"$1" opposed.pddl --method exact --quiet
echo "status $?"
