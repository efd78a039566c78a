/*
 * Ranks each plan offered against the best one kept, by length or by cost, and derives from the
 * winner what a further search may still gain. An offer prices the plan first, then compares,
 * stores and writes it. The later queries read the stored plan and its cost, so they mean
 * something only after a first offer.
 */
#include "confplan/best_plan.h"

#include <limits>

#include "common/plan_file.h"
#include "confplan/action_costs.h"

namespace confplan {

namespace {

constexpr std::uint64_t UNKNOWN_COST = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::uint64_t BestPlan::cost_of(const std::vector<std::string>& plan) const
{
    // General costs are summed even when the problem does not minimise them; plans then still
    // compete on length.
    if (m_costs == nullptr || !m_costs->general())
        return plan.size();
    std::uint64_t cost = 0;
    std::string reason;
    // A plan whose cost cannot be told is never the better one.
    return m_costs->plan_cost(plan, cost, reason) ? cost : UNKNOWN_COST;
}

bool BestPlan::by_cost() const
{
    return m_costs != nullptr && m_costs->general() && m_costs->minimise();
}

bool BestPlan::offer(FoundPlan found, std::string& note, bool& written)
{
    note.clear();
    written = true;
    found.cost = cost_of(found.plan);
    if (m_count > 0) {
        const bool shorter = found.plan.size() < m_best.plan.size();
        const bool better = by_cost() ? found.cost < m_best.cost || (found.cost == m_best.cost && shorter) : shorter;
        if (!better)
            return false;
    }
    m_best = std::move(found);
    ++m_count;
    // The count has already risen, so numbering starts at 1, and cost_line() reads the plan just
    // stored. A failed write only clears `written`: the plan stays the best.
    if (!m_plan_file.empty()) {
        note = m_plan_file + "." + std::to_string(m_count);
        written = common::write_plan_file(note, m_best.plan, cost_line());
    }
    return true;
}

bool BestPlan::improvable() const
{
    if (!by_cost())
        return !m_best.plan.empty();
    return m_best.cost > m_costs->initial();
}

std::size_t BestPlan::bound() const
{
    if (!by_cost())
        return m_best.plan.size();
    // A cheaper plan's steps cost at most C - 1 - initial together, each at
    // least the cheapest step's cost.
    const std::uint64_t step = m_costs->cheapest_step();
    // Also keeps the division from a zero step and the unsigned subtraction from wrapping.
    if (step == 0 || m_best.cost == UNKNOWN_COST || m_best.cost <= m_costs->initial())
        return 0;
    // With cost 12, initial 2 and step 3, (12 - 1 - 2) / 3 = 3 actions at most, so the bound is 4.
    const std::uint64_t longest = (m_best.cost - 1 - m_costs->initial()) / step;
    return longest >= std::numeric_limits<std::size_t>::max() / 2 ? 0 : static_cast<std::size_t>(longest) + 1;
}

bool BestPlan::best_unless_shorter_than(std::size_t fewest) const
{
    if (!by_cost())
        return m_best.plan.size() <= fewest;
    // Every plan then costs at least the start and `fewest` of the cheapest steps.
    const std::uint64_t step = m_costs->cheapest_step();
    // Dividing first detects a product that would overflow; the sum then saturates at
    // UNKNOWN_COST.
    const std::uint64_t least = step != 0 && fewest > (UNKNOWN_COST - m_costs->initial()) / step
                                    ? UNKNOWN_COST
                                    : m_costs->initial() + fewest * step;
    return m_best.cost <= least;
}

std::string BestPlan::measure() const
{
    return by_cost() ? "cost " + std::to_string(m_best.cost) : "length " + std::to_string(m_best.plan.size());
}

std::string BestPlan::cost_line() const
{
    if (m_costs == nullptr)
        return common::unit_cost_line(m_best.plan.size());
    return m_costs->cost_line(m_best.plan.size(), m_best.cost);
}

}  // namespace confplan
