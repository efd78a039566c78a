/*
 * Writes a ground action in plan notation and finds the fluents left to the closed world: it
 * gathers the names in the initial formula and in the heads of static laws, then keeps the fluents
 * that are not among them.
 */
#include "pddl/ground_problem.h"

#include "pddl/walk.h"

namespace pddl {

std::string GroundAction::pddl_form() const
{
    std::string form = "(" + m_schema;
    for (const std::string& object : m_objects)
        form += " " + object;
    return form + ")";
}

common::StringList GroundProblem::closed_world_false() const
{
    common::StringList mentioned;
    walk(m_init, [&](const Formula* n) {
        if (n->m_type == OP_ATOM && !is_equality(n))
            mentioned.insert(ground_name(*n->m_pred, n->m_args));
        return Step::DESCEND;
    });
    // Fluents that derived rules conclude take their values from the rules,
    // not from the closed world.
    for (const common::Proposition& law : m_propositions) {
        if (law.n_type != common::STATIC)
            continue;
        // A negated head settles its fluent too, so "-p_a" is recorded as "p_a", the form used in
        // m_fluents.
        for (const std::string& head : law.effect)
            mentioned.insert(head[0] == '-' ? head.substr(1) : head);
    }
    common::StringList unmentioned;
    for (const std::string& fluent : m_fluents)
        if (mentioned.count(fluent) == 0)
            unmentioned.insert(unmentioned.end(), fluent);
    return unmentioned;
}

}  // namespace pddl
