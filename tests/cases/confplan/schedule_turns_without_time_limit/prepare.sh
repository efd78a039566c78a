# Fourteen items, each in one of three places, nobody knows which: exact's
# initial belief state has 3^14 members and it does not end within its
# first slice, while tags plans at once (each item's one-of is a part of
# its own).
python3 - <<'PY'
n, k = 14, 3
items = " ".join(f"i{a}" for a in range(1, n + 1))
places = " ".join(f"l{b}" for b in range(1, k + 1))
oneofs = "\n         ".join("(oneof " + " ".join(f"(at i{a} l{b})" for b in range(1, k + 1)) + ")"
                            for a in range(1, n + 1))
goal = " ".join(f"(held i{a})" for a in range(1, n + 1))
with open("scattered.pddl", "w") as f:
    f.write(f"""(define (domain grab)
  (:requirements :strips :typing :conditional-effects)
  (:types item place)
  (:predicates (at ?i - item ?l - place) (held ?i - item))
  (:action grab
    :parameters (?i - item ?l - place)
    :effect (when (at ?i ?l) (and (held ?i) (not (at ?i ?l))))))
(define (problem scattered)
  (:domain grab)
  (:objects {items} - item {places} - place)
  (:init {oneofs})
  (:goal (and {goal})))
""")
PY
