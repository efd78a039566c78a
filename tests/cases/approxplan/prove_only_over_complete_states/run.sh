# --prove: a search that ends without a plan says that none exists only
# where every belief state it met held complete states, on which the
# approximations are exact: with -c, not without it (the key's outcomes
# merged leave the lock unknown), not where a term of the initial state is partial, and
# under --search ff not for a goal of several terms (its dead-end test
# pursues one term). The result file counts the belief states behind a proof.
program=$1
run() {
    echo "== $*"
    "$program" "$@" --result result.json | grep '^No plan'
    cat result.json; echo
}
run lock.pddl -ph -c --nondeterministic --standard-reading --prove
run lock.pddl -pc -c --nondeterministic --standard-reading --prove --search ff
run lock.pddl -ph --nondeterministic --standard-reading --prove
run lock.pddl -ph -c --nondeterministic --prove
run lock-either.pddl -ph -c --standard-reading --prove
run lock-or.pddl -ph -c --nondeterministic --standard-reading --prove
run lock-or.pddl -ph -c --nondeterministic --standard-reading --prove --search ff
rm -f pddl2pl.pl
