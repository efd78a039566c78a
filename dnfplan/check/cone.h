// The cone of a plan's conditions: the fluents whose initial values decide
// them. A condition read after some steps depends on the fluents it names
// and, going back through the plan, on the conditions of the effects that
// may change those fluents. Statements of the initial formula that mention a
// fluent of the cone constrain it together, so every fluent they mention
// joins it, and so on until no statement adds one.
//
// The cone is built step by step by its user: add() the literals read at a
// point of the plan, trace() each earlier step going backwards, then
// close_reads() and widen(). clear() makes it empty again for the next
// condition; its per-fluent marks are kept between uses, so a cone costs no
// allocation once its arrays have grown.
#pragma once

#include "dnfplan/belief/action.h"
#include "dnfplan/belief/literals.h"
#include "dnfplan/language/initial_statements.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dnf {

// The fluents each statement mentions, ascending.
std::vector<std::vector<std::uint32_t>> mentioned_fluents(const std::vector<StatementTerms>& statements);

class Cone {
public:
    // `mentioned[s]`: the fluents that statement s of the initial formula
    // mentions, without repeats.
    Cone(std::size_t fluents, const std::vector<std::vector<std::uint32_t>>& mentioned);

    // Adds the fluent of l.
    void add(Literal l)
    {
        if (!m_in[l / 2]) {
            m_in[l / 2] = 1;
            m_fluents.push_back(l / 2);
        }
    }
    // Takes step j of the plan (action a) back: its effects that may change
    // a fluent of the cone are recorded, and the fluents their conditions
    // read join it. Steps are traced in descending order.
    void trace(std::size_t j, const Action& a);
    // Ends the tracing: the fluents so far are those the plan reads, and the
    // recorded effects are put in plan order.
    void close_reads();
    // Adds the statements that mention a fluent of the cone, and all they mention.
    void widen();
    // Empties the cone (the marks of its fluents and statements are reset).
    void clear();

    bool contains(std::uint32_t fluent) const { return m_in[fluent] != 0; }
    // The fluents, in the order they joined: the first read_count() are read by the plan.
    const std::vector<std::uint32_t>& fluents() const { return m_fluents; }
    std::size_t read_count() const { return m_read_count; }
    // The effects that may change the cone, in plan order, each with its step.
    const std::vector<std::pair<std::size_t, const Effect*>>& effects() const { return m_effects; }
    // The statements that widen() took, in the order they were taken.
    const std::vector<std::uint32_t>& statements() const { return m_statements; }
    // The statements that mention each fluent.
    const std::vector<std::uint32_t>& statements_of(std::uint32_t fluent) const { return m_statements_of[fluent]; }

private:
    const std::vector<std::vector<std::uint32_t>>& m_mentioned;
    std::vector<std::vector<std::uint32_t>> m_statements_of;  // per fluent
    std::vector<char> m_in;                                   // per fluent
    std::vector<char> m_taken;                                // per statement
    std::vector<std::uint32_t> m_fluents;
    std::size_t m_read_count = 0;
    std::vector<std::pair<std::size_t, const Effect*>> m_effects;
    std::vector<std::uint32_t> m_statements;
    std::vector<Literal> m_read;  // scratch of trace()
};

}  // namespace dnf
