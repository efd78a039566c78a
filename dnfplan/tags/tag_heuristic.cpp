/*
 * Values a state by reaching the goal in a delete-free form of the compiled problem. The
 * constructor builds the units, keeps the part relevant to the goal and indexes the goal clauses
 * by literal. Each evaluation starts an exploration from the state's relevant facts and runs it
 * until every goal clause is done; evaluate then extracts the relaxed plan from the costs left
 * there, while max_value reads the cost of the last fact. Both use explore and m_clause_done, so
 * an object values one state at a time.
 */
#include "dnfplan/tags/tag_heuristic.h"

#include <algorithm>

namespace dnf {

using relaxation::NONE;

TagHeuristic::TagHeuristic(const TagProblem& problem) : m_problem(problem)
{
    // In a compilation with many tags most knowledge fluents (what is known
    // false in each case, say) lead to no goal clause, and every state holds
    // them: the whole task took an evaluation ten times as long.
    relaxation::RelaxedTask whole(problem.fluent_count());
    add_tag_units(problem, whole);
    whole.finish();
    FluentList targets;
    for (const FluentList& clause : problem.goal())
        targets.insert(targets.end(), clause.begin(), clause.end());
    std::vector<char> relevant;
    m_task = relaxation::relevant_part(whole, problem.init(), targets, relevant);
    m_relevant.assign((problem.fluent_count() + 63) / 64, 0);
    // The mask has the layout of a state's words, so that explore can AND the two: fact 70 is bit
    // 6 of word 1.
    for (std::size_t f = 0; f < relevant.size(); ++f)
        if (relevant[f])
            m_relevant[f >> 6] |= Word{1} << (f & 63);
    // Sized by literal fluents only, so a goal clause must not name a tag fluent.
    m_goal_clauses.resize(problem.literal_count());
    for (std::uint32_t c = 0; c < problem.goal().size(); ++c)
        for (Fluent f : problem.goal()[c])
            m_goal_clauses[f].push_back(c);
    m_exploration = std::make_unique<relaxation::Exploration<relaxation::Combine::SUM>>(m_task);
    m_extraction = std::make_unique<relaxation::Extraction>(m_task, problem.actions().size());
    m_clause_done.assign(problem.goal().size(), 0);
}

void add_tag_units(const TagProblem& problem, relaxation::RelaxedTask& task)
{
    // The literal whose K l/t each tag fluent is: a unit that adds K l need
    // not add them too, since the unit from K l to its K l/t does.
    std::vector<Fluent> owner(problem.fluent_count());
    for (std::size_t l = 0; l < problem.literal_count(); ++l) {
        owner[l] = static_cast<Fluent>(l);
        for (const TagRange& r : problem.ranges(static_cast<Literal>(l)))
            for (std::uint32_t k = 0; k < r.count; ++k)
                owner[r.first + k] = static_cast<Fluent>(l);
    }
    std::vector<char> added(problem.literal_count(), 0);
    const std::vector<TagAction>& actions = problem.actions();
    FluentList pre;
    FluentList add;
    for (std::uint32_t a = 0; a < actions.size(); ++a) {
        for (const TagEffect& effect : actions[a].effects) {
            // An effect that only deletes has no part in the relaxation. The unless list is left
            // out of the unit as well, which can only make it easier to fire.
            if (effect.add.empty())
                continue;
            pre = actions[a].pre;
            pre.insert(pre.end(), effect.when.begin(), effect.when.end());
            // A fluent in both lists must count as one condition: pre {3, 7} with when {7, 9}
            // gives {3, 7, 9}.
            std::sort(pre.begin(), pre.end());
            pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
            for (Fluent f : effect.add)
                if (f < problem.literal_count())
                    added[f] = 1;
            add.clear();
            // With K l as 5 and its tags 40 and 41, an effect adding {5, 40, 41, 52}, where 52
            // belongs to a literal it does not add, gives {5, 52}.
            for (Fluent f : effect.add)
                if (f < problem.literal_count() || !added[owner[f]])
                    add.push_back(f);
            for (Fluent f : effect.add)
                if (f < problem.literal_count())
                    added[f] = 0;
            task.add_unit(pre, add, a, 1);
        }
    }
    // Merges, and K l giving every K l/t.
    for (std::size_t l = 0; l < problem.literal_count(); ++l) {
        const std::vector<TagRange>& ranges = problem.ranges(static_cast<Literal>(l));
        if (ranges.empty())
            continue;
        const auto literal = static_cast<Fluent>(l);
        add.clear();
        // One unit per factor, since the tags of a single factor suffice; meanwhile add gathers
        // the tags of all the factors for the step back from K l.
        for (const TagRange& r : ranges) {
            pre.clear();
            for (std::uint32_t k = 0; k < r.count; ++k) {
                pre.push_back(r.first + k);
                add.push_back(r.first + k);
            }
            task.add_unit(pre, std::span<const Fluent>(&literal, 1), NONE, 0);
        }
        task.add_unit(std::span<const Fluent>(&literal, 1), add, NONE, 0);
    }
}

TagHeuristic::Values TagHeuristic::evaluate(const Word* state, std::vector<std::uint32_t>& helpful)
{
    ++m_evaluations;
    helpful.clear();
    relaxation::Fact last = NONE;
    if (!explore(*m_exploration, state, last))
        return Values();
    return extract(state, helpful);
}

template <class Exploration>
bool TagHeuristic::explore(Exploration& exploration, const Word* state, relaxation::Fact& last)
{
    exploration.start();
    const std::size_t fluents = m_problem.fluent_count();
    // Takes the set bits from the lowest up: bits 2 and 6 of word 1 are facts 66 and 70.
    for (std::size_t w = 0; w * 64 < fluents; ++w)
        for (Word bits = state[w] & m_relevant[w]; bits != 0; bits &= bits - 1)
            exploration.reach(static_cast<Fluent>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))), 0, NONE);
    exploration.fire_free_units();
    std::size_t open_clauses = m_problem.goal().size();
    std::fill(m_clause_done.begin(), m_clause_done.end(), 0);
    last = NONE;
    // An empty goal is reached without taking a fact; last stays NONE, which max_value turns into
    // 0.
    if (open_clauses == 0)
        return true;
    // A clause is done once one of its literals is taken from the buckets.
    exploration.run([&](Fluent f) {
        // Tag fluents are numbered from literal_count up and close no clause. With the goal {2, 5}
        // and {5, 9}, taking 5 closes both clauses and ends the run.
        if (f < m_goal_clauses.size())
            for (std::uint32_t clause : m_goal_clauses[f])
                if (!m_clause_done[clause]) {
                    m_clause_done[clause] = 1;
                    --open_clauses;
                }
        last = f;
        return open_clauses == 0 ? relaxation::Next::STOP_AFTER : relaxation::Next::GO_ON;
    });
    return open_clauses == 0;
}

TagHeuristic::Value TagHeuristic::max_value(const Word* state)
{
    ++m_evaluations;
    if (!m_max_exploration)
        m_max_exploration = std::make_unique<relaxation::Exploration<relaxation::Combine::MAX>>(m_task);
    relaxation::Fact last = NONE;
    if (!explore(*m_max_exploration, state, last))
        return DEAD_END;
    return last == NONE ? 0 : m_max_exploration->cost(last);
}

TagHeuristic::Values TagHeuristic::extract(const Word* state, std::vector<std::uint32_t>& helpful)
{
    // The relaxed plan, back from the cheapest literal of each goal clause.
    const relaxation::Exploration<relaxation::Combine::SUM>& exploration = *m_exploration;
    auto cost = [&](Fluent f) { return exploration.reached(f) ? exploration.cost(f) : UNREACHED; };
    Values values;
    values.additive = 0;
    m_extraction->start();
    // explore has succeeded, so each clause is non-empty and has a reached literal, and UNREACHED
    // never enters the sum. Costs of 4, unreached and 2 pick the third literal and add 2; on equal
    // costs the first one stays.
    for (const FluentList& clause : m_problem.goal()) {
        Fluent best = clause.front();
        for (Fluent f : clause)
            if (cost(f) < cost(best))
                best = f;
        m_extraction->need(exploration, best);
        values.additive += cost(best);
    }
    Value h = 0;
    m_extraction->run(exploration, [&](std::uint32_t u, Fluent) {
        const relaxation::Unit& unit = m_task.unit(u);
        if (unit.action == NONE)
            return;
        ++h;
        bool applicable = true;
        // The unit's conditions include the effect's own, so an action whose pre holds is still
        // not helpful while the effects the plan uses lack theirs.
        for (std::uint32_t k = unit.pre_begin; k < unit.pre_end && applicable; ++k)
            applicable = holds(state, m_task.pre()[k]);
        if (applicable && m_extraction->new_helpful(unit.action))
            helpful.push_back(unit.action);
    });
    std::sort(helpful.begin(), helpful.end());
    values.plan = h;
    return values;
}

}  // namespace dnf
