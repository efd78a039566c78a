// Which reading of PDDL grounding gives. In the planners' own dialect an
// equality anywhere in an action's formulas filters its bindings, an empty or
// missing formula constrains nothing, and every law that fires in a step
// applies. In the standard reading an equality, an empty (and) and an empty
// (or) are evaluated where they stand (true, true and false), and of an add
// and a delete of one atom in one step the add wins.
#pragma once

namespace pddl {

enum class Reading { DIALECT, STANDARD };

}  // namespace pddl
