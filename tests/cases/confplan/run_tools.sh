# Helpers for the run.sh of confplan's cases (sourced as
# "$CASE_SOURCE/../run_tools.sh"). The process-lifetime cases run a copy of
# confplan beside stand-in planners that record their process ids and then
# sleep, so that a run lasts until it is ended and every process of it is
# known; after the run they check that nothing of it is left.

# stand_in_planners CONFPLAN: bin/confplan beside stand-ins for approxplan,
# dnfplan and pddl2al; each appends its process id to ./pids.
stand_in_planners() {
    mkdir -p bin
    cp "$1" bin/confplan
    for name in approxplan dnfplan pddl2al; do
        printf '#!/bin/bash\necho $$ >> "%s/pids"\nexec sleep 30\n' "$PWD" > "bin/$name"
        chmod +x "bin/$name"
    done
    : > pids
}

# wait_for_children N: until N stand-ins have started (at most 20 s).
wait_for_children() {
    for _ in $(seq 400); do
        [ "$(wc -l < pids)" -ge "$1" ] && return 0
        sleep 0.05
    done
    echo "fewer than $1 children started"
}

# The stand-ins still running (a zombie, waiting for a parent to collect
# it, has ended).
running_children() {
    local pid state
    for pid in $(cat pids); do
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
        [ -n "$state" ] && [ "$state" != Z ] && echo "$pid"
    done
}

# check_nothing_left: polls for up to 2 s until no stand-in runs and TMPDIR
# holds no scratch folder; says so, or what is left (and ends it).
check_nothing_left() {
    local alive left end=$(( $(date +%s%N) + 2000000000 ))
    while :; do
        alive=$(running_children)
        left=$(ls "$TMPDIR")
        [ -z "$alive" ] && [ -z "$left" ] && break
        [ "$(date +%s%N)" -ge "$end" ] && break
        sleep 0.05
    done
    if [ -n "$alive" ]; then
        echo "processes left:" $alive
        kill -KILL $alive 2>/dev/null
    else
        echo "no process left"
    fi
    if [ -n "$left" ]; then echo "left in TMPDIR:" $left; else echo "no scratch folder left"; fi
}

# closed_pipe PROGRAM ARGS...: runs the program with standard output (and,
# with CLOSED_STDERR=1, standard error) on a pipe whose reader is gone.
closed_pipe() {
    python3 - "$@" <<'PY'
import os, subprocess, sys
read, write = os.pipe()
os.close(read)
stderr = write if os.environ.get("CLOSED_STDERR") == "1" else None
sys.exit(subprocess.call(sys.argv[1:], stdout=write, stderr=stderr))
PY
}

# scripted_planners CONFPLAN: bin/confplan beside the real pddl2al and
# stand-ins for dnfplan and approxplan. A search of a stand-in answers from
# the work folder: search.METHOD.BOUND or else search.METHOD (BOUND: the
# value of --bound) holds the plan file it writes, or "status N" to end with
# N, or "sleep S" and then the plan file, written after S seconds; with
# neither it gives up (status 5). Its result file (--result) says
# the same: a plan, or the status N stands for. Every other run (validation,
# reduction) is the real planner's. Each search appends "METHOD BOUND" to
# ./searches (BOUND "-" without one).
scripted_planners() {
    local built
    built=$(cd "$(dirname "$1")/.." && pwd)
    mkdir -p bin
    cp "$1" bin/confplan
    ln -s "$built/pddl2al/pddl2al" bin/pddl2al
    for name in dnfplan approxplan; do
        cat > "bin/$name" <<STANDIN
#!/bin/bash
work="$PWD"
real="$built/$name/$name"
STANDIN
        cat >> "bin/$name" <<'STANDIN'
[[ " $* " == *" --result-status "* ]] || exec "$real" "$@"
args=" $* "
case "$(basename "$0")$args" in
    dnfplan*" --search tags "*) method=tags ;;
    dnfplan*" --search ff "*) method=exact-ff ;;
    dnfplan*" --search samples "*) method=samples ;;
    dnfplan*) method=exact ;;
    *" -ph "*" --search ff "*) method=approx-ph-ff ;;
    *" -ph "*) method=approx-ph ;;
    *" --search ff "*) method=approx-pc-ff ;;
    *) method=approx-pc ;;
esac
bound=-
[[ "$args" =~ " --bound "([0-9]+)" " ]] && bound=${BASH_REMATCH[1]}
result=/dev/null
[[ "$args" =~ " --result "([^ ]+)" " ]] && result=${BASH_REMATCH[1]}
echo "$method $bound" >> "$work/searches"
# end N: the result of exit status N, then the exit.
end() {
    local status
    case "$1" in
        0) status=plan ;; 4) status="no plan" ;; 5) status="gave up" ;; 6) status="shortest plan" ;;
        *) status=error ;;
    esac
    printf '{"program": "%s", "status": "%s"}\n' "$(basename "$0")" "$status" > "$result"
    exit "$1"
}
for answer in "$work/search.$method.$bound" "$work/search.$method"; do
    [ -f "$answer" ] || continue
    read -r first rest < "$answer"
    [ "$first" = status ] && end "$rest"
    if [ "$first" = sleep ]; then
        sleep "$rest"
        tail -n +2 "$answer" > plan
        end 0
    fi
    cp "$answer" plan
    end 0
done
end 5
STANDIN
        chmod +x "bin/$name"
    done
    : > searches
}
