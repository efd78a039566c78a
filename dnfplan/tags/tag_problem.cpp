/*
 * Turns a planning domain with an uncertain initial state into a classical problem over knowledge
 * fluents. build gathers the initial statements into factors, whose terms become tags, and takes
 * the literals common to all terms of a statement as known. add_tags then numbers the tag fluents,
 * which has to come before the initial state and the effects are written, because both look them
 * up. The goal is copied unchanged, since literal l and fluent K l share the number l. build_plain
 * fills the same members from a ready-made problem instead.
 */
#include "dnfplan/tags/tag_problem.h"

#include "dnfplan/language/initial_statements.h"

#include <algorithm>
#include <iterator>

namespace dnf {

namespace {

// A statement with more terms than this is left out: it only adds states, so
// the compilation stays sound, and such a factor would swamp it.
constexpr std::size_t MAX_TERMS = 1024;
// Choices of conditions compiled per action; further ones are left out.
constexpr std::size_t MAX_CHOICES = 64;

}  // namespace

bool TagProblem::build(const Domain& domain, const Node* init, std::string& why)
{
    m_literal_count = domain.get_literal_count();
    m_fluent_count = m_literal_count;
    m_ranges.assign(m_literal_count, {});
    m_range_factor.assign(m_literal_count, {});

    std::vector<StatementTerms> factors;
    initial_statements(domain, init, MAX_TERMS, factors);
    std::vector<bool> known(m_literal_count, false);
    // Intersects the sorted terms: {1, 4} and {1, 6} leave {1}, so literal 1 is known. A statement
    // needs at least one term here, because front() is read.
    for (const StatementTerms& terms : factors) {
        // Literals in every term are known.
        LiteralList common = terms.front();
        for (const LiteralList& term : terms) {
            LiteralList both;
            std::set_intersection(common.begin(), common.end(), term.begin(), term.end(), std::back_inserter(both));
            common = std::move(both);
        }
        for (Literal l : common)
            known[l] = true;
    }
    std::erase_if(factors, [](const StatementTerms& terms) { return terms.size() < 2; });

    // A fluent that no statement mentions is unknown: the factor "f | -f",
    // when some condition reads it.
    std::vector<bool> mentioned(m_literal_count / 2, false);
    for (std::size_t l = 0; l < m_literal_count; ++l)
        mentioned[l / 2] = mentioned[l / 2] || known[l];
    for (const StatementTerms& factor : factors)
        for (const LiteralList& term : factor)
            for (Literal l : term)
                mentioned[l / 2] = true;
    // Only effect bodies count as reading a fluent, as tags spread from body to head. For fluent
    // 3, unmentioned but read, the added factor has the terms {6} and {7}.
    std::vector<bool> read(m_literal_count / 2, false);
    for (const Action& action : *domain.get_actions())
        for (const Effect& effect : *action.get_effects())
            for (Literal l : effect.get_body())
                read[l / 2] = true;
    for (std::size_t f = 0; f < read.size(); ++f)
        if (read[f] && !mentioned[f])
            factors.push_back({{static_cast<Literal>(2 * f)}, {static_cast<Literal>(2 * f + 1)}});

    if (!add_tags(domain, factors, why))
        return false;

    for (std::size_t l = 0; l < m_literal_count; ++l) {
        if (!known[l])
            continue;
        m_init.push_back(static_cast<Fluent>(l));
        for (const TagRange& r : m_ranges[l])
            for (std::uint32_t k = 0; k < r.count; ++k)
                m_init.push_back(r.first + k);
    }
    // Each term makes its own literals true under its tag: for terms {a} and {b}, K a/0 and K b/1
    // hold at the start. Nothing is merged here; TagSpace::initial does that.
    for (std::uint32_t f = 0; f < factors.size(); ++f)
        for (std::uint32_t k = 0; k < factors[f].size(); ++k)
            for (Literal l : factors[f][k])
                if (const Fluent t = tagged(l, f, k); t != l)
                    m_init.push_back(t);
    std::sort(m_init.begin(), m_init.end());
    m_init.erase(std::unique(m_init.begin(), m_init.end()), m_init.end());

    for (std::size_t a = 0; a < domain.get_actions()->size(); ++a)
        compile_action((*domain.get_actions())[a], a);
    for (const Literals& clause : *domain.get_gd())
        m_goal.emplace_back(clause.begin(), clause.end());
    return true;
}

// Every literal gets an empty range list, so loops over ranges() find nothing to merge while each
// index stays valid.
void TagProblem::build_plain(std::size_t fluent_count, std::vector<Fluent> init, std::vector<TagAction> actions,
                             std::vector<FluentList> goal)
{
    m_literal_count = fluent_count;
    m_fluent_count = fluent_count;
    m_factor_count = 0;
    m_tag_count = 0;
    m_init = std::move(init);
    m_actions = std::move(actions);
    m_goal = std::move(goal);
    m_ranges.assign(fluent_count, {});
    m_range_factor.assign(fluent_count, {});
    m_factor_terms.clear();
}

bool TagProblem::add_tags(const Domain& domain, const std::vector<StatementTerms>& factors, std::string& why)
{
    // Which fluents each fluent's value flows to: from body to head.
    const std::size_t fluents = m_literal_count / 2;
    std::vector<std::vector<std::uint32_t>> flows(fluents);
    for (const Action& action : *domain.get_actions())
        for (const Effect& effect : *action.get_effects())
            for (Literal b : effect.get_body())
                for (Literal h : effect.get_head())
                    if (b / 2 != h / 2)
                        flows[b / 2].push_back(h / 2);
    for (auto& to : flows) {
        std::sort(to.begin(), to.end());
        to.erase(std::unique(to.begin(), to.end()), to.end());
    }

    std::vector<std::uint32_t> seen(fluents, 0);  // stamp: factor number + 1
    std::vector<std::uint32_t> queue;
    for (std::uint32_t f = 0; f < factors.size(); ++f) {
        queue.clear();
        for (const LiteralList& term : factors[f]) {
            for (Literal l : term) {
                if (seen[l / 2] != f + 1) {
                    seen[l / 2] = f + 1;
                    queue.push_back(l / 2);
                }
            }
        }
        // Breadth-first closure from the factor's own fluents. The queue grows while it is read,
        // hence the index instead of iterators, and ends up holding once each fluent the factor
        // can influence.
        for (std::size_t next = 0; next < queue.size(); ++next) {
            for (std::uint32_t to : flows[queue[next]]) {
                if (seen[to] != f + 1) {
                    seen[to] = f + 1;
                    queue.push_back(to);
                }
            }
        }
        const auto count = static_cast<std::uint32_t>(factors[f].size());
        // Checked before this factor's fluents are numbered. Five fluents and a factor of three
        // terms need 2 * 5 * 3 = 30, the 2 being for both signs of each fluent.
        if (m_fluent_count + 2 * queue.size() * count > MAX_FLUENTS) {
            why = "the tags would need more than " + std::to_string(MAX_FLUENTS) + " knowledge fluents";
            return false;
        }
        for (std::uint32_t fluent : queue) {
            // Both signs get a range, so tagged finds the complement whenever it finds the
            // literal. Factors come in ascending order, which keeps m_range_factor sorted for the
            // binary search there. With 10 fluents so far and count 2, the first literal takes 10
            // and 11, the next 12 and 13.
            for (std::size_t l : {2 * fluent, 2 * fluent + 1}) {
                m_ranges[l].push_back({static_cast<Fluent>(m_fluent_count), count});
                m_range_factor[l].push_back(f);
                m_fluent_count += count;
            }
        }
        m_tag_count += count;
        m_factor_terms.push_back(count);
    }
    m_factor_count = factors.size();
    return true;
}

// Callers compare the result with l: tag fluents are numbered from m_literal_count up, so getting
// l back means the factor has no range for it. A range starting at 40 gives 42 for term 2.
Fluent TagProblem::tagged(Literal l, std::uint32_t factor, std::uint32_t term) const
{
    const std::vector<std::uint32_t>& of = m_range_factor[l];
    const auto it = std::lower_bound(of.begin(), of.end(), factor);
    if (it == of.end() || *it != factor)
        return l;
    return m_ranges[l][static_cast<std::size_t>(it - of.begin())].first + term;
}

void TagProblem::compile_action(const Action& action, std::size_t index)
{
    // The choices of conditions: one executability condition (when any is
    // given), and for each impossibility condition one literal known false.
    std::vector<FluentList> choices;
    if (action.get_execs().empty())
        choices.emplace_back();
    for (const LiteralList& exec : action.get_execs())
        choices.emplace_back(exec.begin(), exec.end());
    // Each impossibility condition multiplies the choices by its literals: two executability
    // conditions with impossibilities {a, b} and {c} give 2 * 2 * 1 = 4. Choices past the cap are
    // dropped, which loses ways to run the action but adds no false one.
    for (const LiteralList& imposs : action.get_imposs()) {
        std::vector<FluentList> next;
        for (const FluentList& choice : choices) {
            for (Literal l : imposs) {
                if (next.size() == MAX_CHOICES)
                    break;
                next.push_back(choice);
                next.back().push_back(complement(l));
            }
        }
        choices = std::move(next);  // empty for an empty impossibility condition: never executable
    }
    if (choices.size() > MAX_CHOICES)
        choices.resize(MAX_CHOICES);
    if (choices.empty())
        return;

    // Effects do not depend on the choice, so they are compiled once and copied into each variant.
    // The touched list holds the heads, the only literals whose tag fluents an effect can add.
    TagAction compiled;
    compiled.action = index;
    for (const Effect& effect : *action.get_effects()) {
        compile_effect(effect, compiled);
        compiled.touched.insert(compiled.touched.end(), effect.get_head().begin(), effect.get_head().end());
    }
    std::sort(compiled.touched.begin(), compiled.touched.end());
    compiled.touched.erase(std::unique(compiled.touched.begin(), compiled.touched.end()), compiled.touched.end());
    for (FluentList& pre : choices) {
        std::sort(pre.begin(), pre.end());
        pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
        // A condition with a literal and its complement never holds.
        bool possible = true;
        // Fluents 2f and 2f + 1 are complements and the list is sorted without duplicates, so a
        // contradictory pair must be adjacent.
        for (std::size_t k = 1; k < pre.size(); ++k)
            possible = possible && pre[k] != complement(static_cast<Literal>(pre[k - 1]));
        if (!possible)
            continue;
        m_actions.push_back(compiled);
        m_actions.back().pre = std::move(pre);
    }
}

void TagProblem::compile_effect(const Effect& effect, TagAction& out) const
{
    const LiteralList& body = effect.get_body();
    const LiteralList& head = effect.get_head();

    // The first effect makes the head known when the whole body is known; the second removes the
    // head's opposite unless some body literal is known false. If b is unknown, only the second
    // fires, so K -h is lost and K h is not gained.
    TagEffect support;
    TagEffect cancel;
    for (Literal b : body) {
        support.when.push_back(b);
        cancel.unless.push_back(complement(b));
    }
    for (Literal h : head) {
        support.add.push_back(h);
        cancel.del.push_back(complement(h));
        for (const TagRange& r : m_ranges[h])
            for (std::uint32_t k = 0; k < r.count; ++k)
                support.add.push_back(r.first + k);
        // Without a body, the head holds after the action whatever the tag.
        if (body.empty())
            for (const TagRange& r : m_ranges[complement(h)])
                for (std::uint32_t k = 0; k < r.count; ++k)
                    cancel.del.push_back(r.first + k);
    }
    out.effects.push_back(std::move(support));
    out.effects.push_back(std::move(cancel));
    if (body.empty())
        return;

    // Per tag of each factor relevant to the head.
    std::vector<std::uint32_t> factors;
    for (Literal h : head)
        factors.insert(factors.end(), m_range_factor[h].begin(), m_range_factor[h].end());
    std::sort(factors.begin(), factors.end());
    factors.erase(std::unique(factors.begin(), factors.end()), factors.end());
    for (std::uint32_t f : factors) {
        for (std::uint32_t k = 0; k < m_factor_terms[f]; ++k) {
            TagEffect s;
            TagEffect c;
            // A body literal the factor does not reach is tested by its plain K b, which must then
            // hold regardless of the tag.
            for (Literal b : body) {
                s.when.push_back(tagged(b, f, k));
                c.unless.push_back(tagged(complement(b), f, k));
            }
            for (Literal h : head) {
                const Fluent t = tagged(h, f, k);
                // The factor came from another head, so h has no fluent for this tag; the untagged
                // pair above covers it.
                if (t == h)
                    continue;
                s.add.push_back(t);
                c.del.push_back(tagged(complement(h), f, k));
            }
            out.effects.push_back(std::move(s));
            out.effects.push_back(std::move(c));
        }
    }
}

}  // namespace dnf
