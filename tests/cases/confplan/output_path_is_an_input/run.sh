# An output that names an input, however it is written (through "./",
# "..", a symbolic link or a hard link), or a plan file that is also the
# record, is a usage error before anything is written; with --anytime so
# is an input that is one of the plan file's numbered files FILE.N.
mkdir sub
ln -s problem.pddl link.pddl
ln problem.pddl hard.pddl
cp problem.pddl problem.1
md5sum *.pddl plan problem.1 > before
run() {
    echo "> confplan ${*//${PWD##*\/}/WORK}"
    "$CONFPLAN" "$@" 2>&1 | sed "s|${PWD##*/}|WORK|g"
    echo "status ${PIPESTATUS[0]}"
}
CONFPLAN=$1
run domain.pddl problem.pddl --plan-file problem.pddl
run domain.pddl problem.pddl --plan-file ./sub/../problem.pddl
run domain.pddl problem.pddl --json link.pddl
run domain.pddl link.pddl --plan-file "../${PWD##*/}/problem.pddl"
run domain.pddl hard.pddl --json problem.pddl
run domain.pddl problem.pddl --json domain.pddl
run domain.pddl problem.pddl --json x --plan-file ./x
run --validate domain.pddl problem.pddl plan --json plan
run domain.pddl problem.1 --anytime --time-limit 10 --plan-file problem
md5sum -c --quiet before && echo "every input as it was"
ls x 2>/dev/null || echo "nothing written"
