#include "confplan/best_plan.h"

#include "common/plan_file.h"

namespace confplan {

bool BestPlan::offer(FoundPlan found, std::string& note, bool& written)
{
    note.clear();
    written = true;
    if (m_count > 0 && found.plan.size() >= m_best.plan.size())
        return false;
    m_best = std::move(found);
    ++m_count;
    if (!m_plan_file.empty()) {
        note = m_plan_file + "." + std::to_string(m_count);
        written = common::write_plan_file(note, m_best.plan);
    }
    return true;
}

}  // namespace confplan
