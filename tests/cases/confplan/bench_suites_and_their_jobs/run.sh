# bench/run on this build: a suite without jobs says why and fails; the
# families run confplan too, and confplan alone on those written in PDDL only
# (a standard-like one and a non-deterministic one); a standard domain of one-file instances (lamp,
# beside toilet's domain.pddl and problem) is read, and split for the peers;
# without gnuplot, it says that no plot is made. gnuplot is kept out of
# PATH throughout, so that the output is the same on every machine.
top=$(cd "$CASE_SOURCE/../../../.." && pwd)
build=$(cd "$(dirname "$1")/.." && pwd)
mkdir bin
for tool in git sh bash env; do ln -s "$(command -v $tool)" bin/$tool; done
ln -s "$(python3 -c 'import sys; print(sys.executable)')" bin/python3
bench() {
    echo "> bench/run $*"
    PATH="$PWD/bin" python3 "$top/bench/run" --no-setup --build "$build" --time-limit 10 "$@" > log 2>&1
    echo "status $?"
    grep '^bench/run\|jobs in' log | sed "s|$PWD/||"
}
results() { cut -d, -f1-6 "$1/results.csv"; }
bench --out a --suite standard --standard-dir missing
bench --out a --suite standard --standard-dir standard --domains ring
bench --out a --suite families --families bt --max-size 4 --programs confplan
results a
bench --out c --suite families --families uts-l,drift --max-size 3
results c
bench --out b --suite standard --standard-dir standard --programs confplan
results b
python3 - "$top/bench/run" b/instances/standard/lamp/lamp-1.pddl <<'PY'
import importlib.machinery, importlib.util, os, sys
loader = importlib.machinery.SourceFileLoader("bench_run", sys.argv[1])
spec = importlib.util.spec_from_loader("bench_run", loader)
bench_run = importlib.util.module_from_spec(spec)
loader.exec_module(bench_run)
for part in bench_run.split_instance(sys.argv[2], "."):
    with open(part) as f:
        print(os.path.basename(part) + ":", f.readline().strip())
PY
