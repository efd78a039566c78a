# Two problems over 182 objects, so 33,124 ground atoms (marked ?x ?y),
# past the planners' limit of 32,768 fluents: in marks.pddl every atom
# can be marked; in few-marks.pddl only those of the two objects that
# are (ok ...), so pddl2al's translation keeps a handful, while approxplan
# grounds them all.
python3 - <<'PY'
objects = " ".join(f"o{i}" for i in range(182))
for name, pre in (("marks", ""), ("few-marks", ":precondition (and (ok ?x) (ok ?y))")):
    with open(name + ".pddl", "w") as f:
        f.write(f"""(define (domain marks)
  (:requirements :strips)
  (:predicates (marked ?x ?y) (ok ?x))
  (:action mark :parameters (?x ?y) {pre} :effect (marked ?x ?y)))
(define (problem many)
  (:domain marks)
  (:objects {objects})
  (:init (ok o1) (ok o2))
  (:goal (marked o1 o2)))
""")
PY
