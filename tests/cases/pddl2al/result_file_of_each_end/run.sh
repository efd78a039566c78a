# --result FILE (an option, so before the input file): each way a
# translation ends, as its result file says it. The run prints and ends
# exactly as it does without the option, and the file holds the status and
# the first error line.
# The program by its plain name, as its messages name it.
PATH="$(dirname "$1"):$PATH"
program=$(basename "$1")
ends() {
    echo "== $*"
    "$program" "$@" > plain.out 2> plain.err
    local plain=$?
    "$program" --result result.json "$@" > with.out 2> with.err
    local with=$?
    if cmp -s plain.out with.out && cmp -s plain.err with.err && [ "$plain" = "$with" ]; then
        echo "same output, status $with"
    else
        echo "the output differs"
    fi
    cat result.json 2>/dev/null || echo "no result file"
    rm -f result.json
}
ends laws.pddl
ends oneof.pddl
ends semantic.pddl
ends --full-grounding collision.pddl
ends missing.pddl
