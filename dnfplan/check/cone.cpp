/*
 * Grows a set of fluents backwards through a plan, then outwards through the statements that share
 * them. The marks in m_in and m_taken keep the lists free of repeats, and the lists in turn tell
 * clear() which marks to reset. Because trace() selects effects by the fluents present at that
 * moment, widening before tracing ends could record effects the condition does not depend on.
 */
#include "dnfplan/check/cone.h"

#include <algorithm>

namespace dnf {

std::vector<std::vector<std::uint32_t>> mentioned_fluents(const std::vector<StatementTerms>& statements)
{
    std::vector<std::vector<std::uint32_t>> mentioned(statements.size());
    for (std::size_t s = 0; s < statements.size(); ++s) {
        for (const LiteralList& term : statements[s])
            for (Literal l : term)
                mentioned[s].push_back(l / 2);
        std::sort(mentioned[s].begin(), mentioned[s].end());
        mentioned[s].erase(std::unique(mentioned[s].begin(), mentioned[s].end()), mentioned[s].end());
    }
    return mentioned;
}

Cone::Cone(std::size_t fluents, const std::vector<std::vector<std::uint32_t>>& mentioned)
    : m_mentioned(mentioned), m_statements_of(fluents), m_in(fluents, 0), m_taken(mentioned.size(), 0)
{
    for (std::uint32_t s = 0; s < mentioned.size(); ++s)
        for (std::uint32_t f : mentioned[s])
            m_statements_of[f].push_back(s);
}

void Cone::trace(std::size_t j, const Action& a)
{
    // Effects of one step read the state before it: what they read joins
    // only after the whole step is taken.
    m_read.clear();
    const EffectList& effects = *a.get_effects();
    // Effects are visited last to first because close_reads() reverses the whole list, which
    // restores their order within a step as well as the order of steps.
    for (std::size_t k = effects.size(); k-- > 0;) {
        const Effect& e = effects[k];
        if (std::none_of(e.get_head().begin(), e.get_head().end(), [&](Literal h) { return m_in[h / 2]; }))
            continue;
        m_effects.emplace_back(j, &e);
        m_read.insert(m_read.end(), e.get_body().begin(), e.get_body().end());
    }
    for (Literal l : m_read)
        add(l);
}

void Cone::close_reads()
{
    std::reverse(m_effects.begin(), m_effects.end());
    // Fixed before widen() appends more, so the first m_read_count entries stay exactly the
    // fluents read by the plan.
    m_read_count = m_fluents.size();
}

void Cone::widen()
{
    // The list is its own work queue: add() appends during the loop, so the size is read again
    // each time and an index is used, as growth would invalidate iterators.
    for (std::size_t k = 0; k < m_fluents.size(); ++k) {
        for (std::uint32_t s : m_statements_of[m_fluents[k]]) {
            if (m_taken[s])
                continue;
            m_taken[s] = 1;
            m_statements.push_back(s);
            for (std::uint32_t f : m_mentioned[s])
                add(static_cast<Literal>(2 * f));
        }
    }
}

void Cone::clear()
{
    // Resets only the marks that were set, so the cost follows the cone's size, not the domain's.
    for (std::uint32_t f : m_fluents)
        m_in[f] = 0;
    for (std::uint32_t s : m_statements)
        m_taken[s] = 0;
    m_fluents.clear();
    m_effects.clear();
    m_statements.clear();
    m_read_count = 0;
}

}  // namespace dnf
