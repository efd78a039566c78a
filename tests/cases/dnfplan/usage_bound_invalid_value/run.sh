# --bound takes a positive integer: every other value, a missing one, and a
# bound with the default search, which it does not apply to, give the usage
# text with status 1; so does --weight, but for the tag and sample searches,
# and --counterexamples, but for a positive count with the sample search. The text is printed once, from the first run.
program=$1
input=$2
# The program runs under its plain name, which the usage text shows.
run() { (exec -a "${program##*/}" "$program" "$input" "$@"); }
run --search ff --bound 0 > usage.out
echo "--search ff --bound 0: status $?"
for words in "--search ff --bound -1" "--search ff --bound x" "--search ff --bound +3" \
    "--search ff --bound 3x" "--search ff --bound" "--bound 5" \
    "--search tags --weight 0" "--search ff --weight 2" "--weight 2" \
    "--search samples --counterexamples 0" "--search samples --counterexamples" "--search tags --counterexamples 2"; do
    # shellcheck disable=SC2086
    run $words > other.out
    status=$?
    cmp -s usage.out other.out && same="the same text" || same="another text"
    echo "$words: status $status, $same"
done
sed "s|$program|$(basename "$program")|" usage.out  # the usage names the program as it was started
