# --result FILE: each way a run ends, as its result file says it. The run
# prints and ends exactly as it does without the option (its standard
# output, standard error and status compared), and the file holds the
# status, the plan, the failing step, the reason and the counts.
program=$1
python3 -c "print('fluent ' + ', '.join('f%d' % i for i in range(32769)) + ';'); print('initially f0;')" > many.al
ends() {
    echo "== $*"
    "$program" "$@" > plain.out 2> plain.err
    local plain=$?
    "$program" "$@" --result result.json > with.out 2> with.err
    local with=$?
    sed -i -E '/^DNF version|Time:|\(sec\)/d' plain.out with.out
    # The sample rounds' progress lines give their seconds.
    sed -i -E 's/[0-9]+\.[0-9]+ s\b/<t> s/g' plain.err with.err
    if cmp -s plain.out with.out && cmp -s plain.err with.err && [ "$plain" = "$with" ]; then
        echo "same output, status $with"
    else
        echo "the output differs"
    fi
    cat result.json 2>/dev/null || echo "no result file"
    rm -f result.json
}
ends lamp.al
ends lamp.al --search ff --plan-file lamp.plan
ends lamp.al --search tags --bound 1
ends unsolvable.al --search samples
ends shortest.al --search samples --optimal
# --lower-bound N: one initial state needs one dunk, the sample grown to
# four states all four; nothing but the result file changes.
ends bomb.al --search tags --lower-bound 1
ends bomb.al --search tags --lower-bound 4
"$program" bomb.al --search tags | sed -E '/^DNF version|Time:|\(sec\)/d' > without.out
"$program" bomb.al --search tags --lower-bound 4 | sed -E '/^DNF version|Time:|\(sec\)/d' > with.out
cmp -s without.out with.out && echo "--lower-bound: the same output"
ends blocked.al -e go go
ends lamp.al -e flip press
ends lamp.al --brief -e flip
ends lamp.al --execute-plan lamp.plan --brief --by-parts
ends unknown.al --execute-plan unknown.plan
ends reduce.al --reduce-plan long.plan --check-reduced --plan-file short.plan
ends reduce.al --reduce-plan unknown.plan
ends many.al
ends lamp.al --search nothing
rm -f many.al
