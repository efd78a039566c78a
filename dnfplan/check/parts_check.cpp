#include "dnfplan/check/parts_check.h"

#include <algorithm>

namespace dnf {

namespace {

// Statements with more terms than this are not expanded; the check then gives up.
constexpr std::size_t MAX_STATEMENT_TERMS = std::size_t{1} << 16;

bool literal_holds(const std::vector<std::int8_t>& value, Literal l) { return value[l / 2] == ((l & 1u) ? 0 : 1); }

bool all_hold(const std::vector<std::int8_t>& value, const LiteralList& literals)
{
    return std::all_of(literals.begin(), literals.end(), [&](Literal l) { return literal_holds(value, l); });
}

}  // namespace

PartsCheck::PartsCheck(const Domain& domain, const Node* init)
    : m_domain(domain),
      m_complete(initial_statements(domain, init, MAX_STATEMENT_TERMS, m_statements)),
      m_mentioned(mentioned_fluents(m_statements)),
      m_cone(domain.get_literal_count() / 2, m_mentioned)
{
    m_value.assign(domain.get_literal_count() / 2, -1);
}

bool PartsCheck::run(const std::vector<const Action*>& plan, Verdict& verdict, std::string& why)
{
    if (!m_complete) {
        why = "a statement of the initial formula has more than " + std::to_string(MAX_STATEMENT_TERMS) + " terms";
        return false;
    }
    verdict = Verdict();
    bool too_large = false;
    std::vector<Condition> conditions;
    for (std::size_t i = 0; i <= plan.size(); ++i) {
        conditions_at(plan, i, conditions);
        for (const Condition& c : conditions) {
            const bool ok = holds_everywhere(plan, c, too_large);
            if (too_large) {
                why = (i == plan.size() ? std::string("a goal clause")
                                        : "the condition of step " + std::to_string(i + 1) + " (" +
                                              plan[i]->get_name() + ")") +
                      " needs more than " + std::to_string(MAX_CASES) + " cases";
                return false;
            }
            if (!ok) {
                verdict.executed = i;
                return true;
            }
        }
    }
    verdict.executed = plan.size();
    verdict.goal = true;
    return true;
}

bool PartsCheck::valid_from(const std::vector<const Action*>& plan, std::size_t from, bool& decided)
{
    decided = m_complete;
    if (!m_complete)
        return false;
    bool too_large = false;
    std::vector<Condition> conditions;
    // The goal first, as a removal breaks it most often; then the steps from
    // the last down to `from`.
    for (std::size_t i = plan.size() + 1; i-- > std::min(from, plan.size());) {
        conditions_at(plan, i, conditions);
        for (const Condition& c : conditions) {
            const bool ok = holds_everywhere(plan, c, too_large);
            if (too_large) {
                decided = false;
                return false;
            }
            if (!ok)
                return false;
        }
    }
    return true;
}

void PartsCheck::conditions_at(const std::vector<const Action*>& plan, std::size_t i,
                               std::vector<Condition>& conditions) const
{
    conditions.clear();
    if (i == plan.size()) {
        for (const Literals& clause : *m_domain.get_gd()) {
            Condition c;
            c.step = i;
            for (Literal l : clause)
                c.any.push_back({l});
            conditions.push_back(std::move(c));
        }
    } else if (plan[i]->get_execs().size() == 1 && plan[i]->get_imposs().empty()) {
        // A conjunction holds everywhere when each of its literals does.
        for (Literal l : plan[i]->get_execs().front())
            conditions.push_back(Condition{i, nullptr, {{l}}});
    } else if (!plan[i]->get_execs().empty() || !plan[i]->get_imposs().empty()) {
        conditions.push_back(Condition{i, plan[i], {}});
    }
}

bool PartsCheck::holds(const Condition& condition, const std::vector<std::int8_t>& value) const
{
    if (!condition.action)
        return std::any_of(condition.any.begin(), condition.any.end(),
                           [&](const LiteralList& set) { return all_hold(value, set); });
    const Action& a = *condition.action;
    auto holds_all = [&](const LiteralList& literals) { return all_hold(value, literals); };
    const bool some_exec = a.get_execs().empty() || std::any_of(a.get_execs().begin(), a.get_execs().end(), holds_all);
    const bool no_imposs = std::none_of(a.get_imposs().begin(), a.get_imposs().end(), holds_all);
    return some_exec && no_imposs;
}

bool PartsCheck::holds_everywhere(const std::vector<const Action*>& plan, const Condition& condition, bool& too_large)
{
    // The cone: the condition's fluents, then back through the plan, then
    // the statements that constrain it.
    m_cone.clear();
    for (const LiteralList& set : condition.any)
        for (Literal l : set)
            m_cone.add(l);
    if (condition.action) {
        for (const LiteralList& e : condition.action->get_execs())
            for (Literal l : e)
                m_cone.add(l);
        for (const LiteralList& c : condition.action->get_imposs())
            for (Literal l : c)
                m_cone.add(l);
    }
    for (std::size_t j = condition.step; j-- > 0;)
        m_cone.trace(j, *plan[j]);
    m_cone.close_reads();
    m_cone.widen();

    // Give up at once when an estimate of the cases is far beyond the limit,
    // rather than after MAX_CASES runs: the product of the statements' terms,
    // doubled for each fluent the plan reads that no statement mentions.
    // Statements that share fluents make fewer cases than that, hence the
    // margin; giving up only hands the plan to the belief states.
    double bound = 1;
    for (std::uint32_t s : m_cone.statements())
        bound *= static_cast<double>(m_statements[s].size());
    for (std::size_t k = 0; k < m_cone.read_count(); ++k)
        if (m_cone.statements_of(m_cone.fluents()[k]).empty())
            bound *= 2;
    m_cases = 0;
    m_too_large = bound > static_cast<double>(MAX_CASES) * 64;
    // One-term statements fix their literals without a choice: they are set
    // first, and only the others are enumerated (each at least doubles the
    // cases, so the enumeration stays shallow). Contradictory ones leave no
    // initial state, where every condition holds.
    bool consistent = true;
    m_cone_statements.clear();
    for (std::uint32_t s : m_cone.statements()) {
        if (m_statements[s].size() > 1) {
            m_cone_statements.push_back(s);
            continue;
        }
        for (Literal l : m_statements[s].front()) {
            const std::int8_t v = (l & 1u) ? 0 : 1;
            consistent = consistent && (m_value[l / 2] == -1 || m_value[l / 2] == v);
            m_value[l / 2] = v;
        }
    }
    const bool ok = !consistent || (!m_too_large && enumerate(0, plan, condition));
    too_large = m_too_large;
    for (std::uint32_t f : m_cone.fluents())
        m_value[f] = -1;
    return ok;
}

bool PartsCheck::enumerate(std::size_t k, const std::vector<const Action*>& plan, const Condition& condition)
{
    if (k == m_cone_statements.size())
        return run_cases(condition);
    std::vector<std::uint32_t> assigned;
    for (const LiteralList& term : m_statements[m_cone_statements[k]]) {
        assigned.clear();
        bool fits = true;
        for (Literal l : term) {
            const std::int8_t v = (l & 1u) ? 0 : 1;
            if (m_value[l / 2] == -1) {
                m_value[l / 2] = v;
                assigned.push_back(l / 2);
            } else if (m_value[l / 2] != v) {
                fits = false;
                break;
            }
        }
        const bool ok = !fits || enumerate(k + 1, plan, condition);
        for (std::uint32_t f : assigned)
            m_value[f] = -1;
        if (!ok)
            return false;
    }
    return true;
}

bool PartsCheck::run_cases(const Condition& condition)
{
    // Fluents that the plan reads and that the chosen terms leave open take
    // both values; the others are not read.
    m_free.clear();
    const std::vector<std::uint32_t>& cone = m_cone.fluents();
    for (std::size_t k = 0; k < m_cone.read_count(); ++k)
        if (m_value[cone[k]] == -1)
            m_free.push_back(cone[k]);
    if (m_free.size() >= 63 || (std::size_t{1} << m_free.size()) > MAX_CASES - m_cases) {
        m_too_large = true;
        return false;
    }
    const std::size_t cases = std::size_t{1} << m_free.size();
    m_cases += cases;
    m_work.resize(m_value.size());
    for (std::size_t mask = 0; mask < cases; ++mask) {
        for (std::uint32_t f : cone)
            m_work[f] = m_value[f];
        for (std::size_t b = 0; b < m_free.size(); ++b)
            m_work[m_free[b]] = static_cast<std::int8_t>((mask >> b) & 1u);
        // The plan, step by step: effects read the state before their step.
        const auto& effects = m_cone.effects();
        for (std::size_t k = 0; k < effects.size();) {
            const std::size_t step = effects[k].first;
            m_changes.clear();
            for (; k < effects.size() && effects[k].first == step; ++k)
                if (all_hold(m_work, effects[k].second->get_body()))
                    m_changes.insert(m_changes.end(), effects[k].second->get_head().begin(),
                                     effects[k].second->get_head().end());
            for (Literal l : m_changes)
                m_work[l / 2] = (l & 1u) ? 0 : 1;
        }
        if (!holds(condition, m_work))
            return false;
    }
    return true;
}

}  // namespace dnf
