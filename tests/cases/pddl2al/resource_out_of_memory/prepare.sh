# A ternary predicate over 60 objects: 216,000 ground atoms and actions, past
# an address space of 200 MB.
python3 - <<'PY'
objects = " ".join(f"o{i}" for i in range(60))
with open("wide.pddl", "w") as f:
    f.write(f"""(define (domain marks3)
  (:requirements :strips)
  (:predicates (marked ?x ?y ?z))
  (:action mark :parameters (?x ?y ?z) :effect (marked ?x ?y ?z)))
(define (problem many)
  (:domain marks3)
  (:objects {objects})
  (:init (marked o0 o0 o0))
  (:goal (marked o1 o2 o3)))
""")
PY
