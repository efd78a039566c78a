# Action costs. valve: the shortest plan (master-key, 10) is not the
# cheapest (force-left, turn: 2); the first plan's cost is reported, and
# --anytime keeps the cheapest, also in the plan file and the record. trip:
# costs from a function of the parameters, starting from (= (total-cost) 1);
# a road without a length cannot be driven. Then the numeric constructs
# beyond costs, refused with the place and the reason.
confplan="$1"
"$confplan" valve-domain.pddl valve-problem.pddl --quiet | sed -n 's/^; cost = [0-9]* /first plan: ; cost = N /p'
"$confplan" valve-domain.pddl valve-problem.pddl --quiet --anytime --time-limit 10 --plan-file valve.plan --json valve.json
echo "anytime: status $?"
cat valve.plan
grep -o '"length": [0-9]*, "cost": [0-9]*, "general_cost": [a-z]*' valve.json
for plan in roads unmeasured fly; do
    "$confplan" --validate trip-domain.pddl trip-problem.pddl "$plan.plan" --quiet
    echo "validate $plan.plan: status $?"
done
"$confplan" trip-domain.pddl trip-problem.pddl --quiet | sed -n 's/^; cost = [0-9]* /trip: ; cost = N /p'

# refused NAME DOMAIN-PART METRIC: a domain with costs where DOMAIN-PART
# stands after the cost function's declaration.
refused() {
    cat > refused.pddl <<DOMAIN
(define (domain r)
  (:requirements :strips :action-costs)
  (:predicates (p) (q))
  (:functions (total-cost) (fuel))
  $2)
(define (problem one) (:domain r) (:init (= (total-cost) 0) (= (fuel) 1)) (:goal (q)) $3)
DOMAIN
    "$confplan" refused.pddl --quiet > refused.out 2>&1
    echo "$1: status $?: $(cat refused.out)"
}
refused when '(:action a :effect (and (q) (when (p) (increase (total-cost) 2))))'
refused forall '(:action a :effect (and (q) (forall (?x) (increase (total-cost) 2))))'
refused fuel '(:action a :precondition (>= (fuel) 1) :effect (and (q) (increase (total-cost) 1)))'
refused decrease '(:action a :effect (and (q) (decrease (fuel) 1) (increase (total-cost) 1)))'
refused other-increase '(:action a :effect (and (q) (increase (fuel) 1)))'
refused fraction '(:action a :effect (and (q) (increase (total-cost) 2.5)))'
refused negative '(:action a :effect (and (q) (increase (total-cost) -2)))'
refused expression '(:action a :effect (and (q) (increase (total-cost) (* 2 (fuel)))))'
refused variable '(:action a :effect (and (q) (increase (total-cost) (fuel ?x))))'
refused maximize '(:action a :effect (and (q) (increase (total-cost) 1)))' '(:metric maximize (total-cost))'
rm -f refused.pddl refused.out
