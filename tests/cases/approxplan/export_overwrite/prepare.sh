# A longer file from an earlier run: only the new run's text may remain.
for i in $(seq 1 200); do echo "stale(line$i)."; done > pddl2pl.pl
