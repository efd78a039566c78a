# --anytime --plan-file best.plan writes best.plan.1, best.plan.2, ...:
# before the search, the numbered files an earlier run left are removed
# (a symbolic link as a link, its target kept), and nothing else: not a
# folder, nor a name whose end is not a number.
mkdir best.plan.9
touch best.plan.2 best.plan.12 best.plan.x best.plan.1a best.plan. other.plan.3 kept
ln -s kept best.plan.5
"$@"
echo "status $?"
ls -d best.plan* other.plan* kept
