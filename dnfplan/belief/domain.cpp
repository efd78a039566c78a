/*
 * Turns the parser's names into literal numbers and sorts the laws into static laws and per-action
 * records. The literal table has to be filled first, because every law and goal clause is then
 * grounded through it; build_goal therefore runs after build_domain. Actions come into being with
 * the first law that names them, while later lookups through find_action create nothing.
 */
#include "dnfplan/belief/domain.h"

#include "dnfplan/language/errors.h"

namespace dnf {

bool Domain::build_domain()
{
    const StringList* fluents = m_reader->get_fluents();
    // Fluent k owns the literals 2k and 2k+1, which must fit in a Literal.
    if (fluents->size() > common::MAX_FLUENTS)
        fail_too_many_fluents(fluents->size());

    for (const std::string& f : *fluents) {
        // The positive literal must be numbered before its negation: with fluents a and b, a gets
        // 0, -a 1, b 2 and -b 3.
        m_map.emplace(f, static_cast<Literal>(m_literal_count++));
        m_map.emplace("-" + f, static_cast<Literal>(m_literal_count++));
    }

    for (const Proposition& p : *m_reader->get_propositions()) {
        // The effect first: its undeclared names are reported before the condition's.
        const Literals effect = ground(&p.effect);
        const Literals precond = ground(&p.precond);
        switch (p.n_type) {
        case common::STATIC:
            m_statics.emplace_back(effect, precond);
            break;
        case common::DYNAMIC:
            add_action(p.act_name)->add_effect(effect, precond);
            break;
        case common::EXECUTABILITY:
            add_action(p.act_name)->add_exec(precond);
            break;
        case common::IMPOSSIBILITY:
            add_action(p.act_name)->add_imposs(precond);
            break;
        }
    }
    for (const OutcomeLaw& law : m_reader->get_outcomes()) {
        const Literals effect = ground(&law.effect);
        const Literals precond = ground(&law.precond);
        // Laws count groups and outcomes from 1, add_outcome from 0: group 2, outcome 1 is passed
        // as 1, 0. A null effect marks an empty outcome.
        add_action(law.action)->add_outcome(law.group - 1, law.outcome - 1, law.empty ? nullptr : &effect, &precond);
        m_nondeterministic = true;
    }
    return true;
}

Action* Domain::add_action(const std::string& name)
{
    auto it = m_action_map.find(name);
    if (it == m_action_map.end()) {
        m_actions.emplace_back(name);
        // An index is stored because it still finds the action after m_actions has grown.
        it = m_action_map.emplace(name, m_actions.size() - 1).first;
    }
    return &m_actions[it->second];
}

bool Domain::build_goal()
{
    for (const StringList& clause : *m_reader->get_gd())
        m_gd.push_back(ground(&clause));
    return true;
}

Literal Domain::ground(const std::string& name) const
{
    auto it = m_map.find(name);
    if (it == m_map.end())
        fail_undeclared_literal(name);
    return it->second;
}

Literals Domain::ground(const StringList* names) const
{
    Literals literals;
    // An empty name list yields an empty set, which as a condition always holds.
    for (const std::string& name : *names)
        literals.insert(ground(name));
    return literals;
}

const Action* Domain::find_action(const std::string& name) const
{
    auto it = m_action_map.find(name);
    return it == m_action_map.end() ? nullptr : &m_actions[it->second];
}

}  // namespace dnf
