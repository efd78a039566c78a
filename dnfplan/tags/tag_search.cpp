/*
 * Stores the states of the compiled problem, makes their successors and runs the searches over
 * them. A successor is built in m_next by apply, which ends with the merges, and record then gives
 * it a number or finds the equal state met before. States are known by number, and the set of seen
 * ones holds numbers too, hashed and compared through the words they stand for. The parent and
 * action kept for each number lead plan back to the initial state.
 */
#include "dnfplan/tags/tag_search.h"

#include "search/hill_climbing.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace dnf {

namespace {

constexpr std::uint32_t NO_PARENT = 0xffffffffu;

void set_bit(Word* s, Fluent f) { s[f >> 6] |= Word{1} << (f & 63); }
void clear_bit(Word* s, Fluent f) { s[f >> 6] &= ~(Word{1} << (f & 63)); }

}  // namespace

// Hashes the state's words, not its number, so that equal states meet in the set. With a width of
// 10, words 0 to 7 go through the four lanes in two rounds, and words 8 and 9 into the first lane.
std::size_t TagSpace::Hash::operator()(Node id) const
{
    // Four lanes, each a chain of its own: a state of many words hashes at
    // the speed of the loads, not at that of one chain of multiplications.
    constexpr std::uint64_t K = 0xff51afd7ed558ccdull;
    const Word* s = space->state(id);
    const std::size_t width = space->m_width;
    std::uint64_t lanes[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                              0x27d4eb2f165667c5ull};
    std::size_t w = 0;
    for (; w + 4 <= width; w += 4)
        for (std::size_t k = 0; k < 4; ++k)
            lanes[k] = std::rotl((lanes[k] ^ s[w + k]) * K, 31);
    for (; w < width; ++w)
        lanes[0] = std::rotl((lanes[0] ^ s[w]) * K, 31);
    std::uint64_t h = width;
    for (std::uint64_t lane : lanes)
        h = (h ^ lane) * K;
    return static_cast<std::size_t>(h ^ (h >> 33));
}

bool TagSpace::Equal::operator()(Node a, Node b) const
{
    return std::memcmp(space->state(a), space->state(b), space->m_width * sizeof(Word)) == 0;
}

// The set's functors keep a pointer to this space, so it must stay where it was made. With 3
// words, or 24 bytes, per state, the shift stops at 16: 65536 states take 1.5 MiB, while 32768
// would fall short of 1 MiB.
TagSpace::TagSpace(const TagProblem& problem)
    : m_problem(problem),
      m_width((problem.fluent_count() + 63) / 64),
      m_seen(1024, Hash{this}, Equal{this}),
      m_next(m_width, 0)
{
    // Blocks of at least 1 MiB, unless one state is larger.
    while (m_block_shift < 20 && (m_width << m_block_shift) * sizeof(Word) < (std::size_t{1} << 20))
        ++m_block_shift;
}

bool TagSpace::applicable(Node id, std::size_t a) const
{
    const Word* s = state(id);
    const TagAction& action = m_problem.actions()[a];
    return std::all_of(action.pre.begin(), action.pre.end(), [s](Fluent f) { return holds(s, f); });
}

bool TagSpace::satisfies_goal(const Word* s) const
{
    return std::all_of(m_problem.goal().begin(), m_problem.goal().end(), [s](const FluentList& clause) {
        return std::any_of(clause.begin(), clause.end(), [s](Fluent f) { return holds(s, f); });
    });
}

void TagSpace::merge(Literal l)
{
    Word* s = m_next.data();
    if (holds(s, l))
        return;
    const std::vector<TagRange>& ranges = m_problem.ranges(l);
    // The first factor with all its tags set decides. With ranges 10 to 11 and 20 to 22, having 10
    // and 11 sets l and also 20, 21 and 22.
    for (const TagRange& r : ranges) {
        bool all = true;
        for (std::uint32_t k = 0; k < r.count && all; ++k)
            all = holds(s, r.first + k);
        if (!all)
            continue;
        set_bit(s, l);
        for (const TagRange& to : ranges)
            for (std::uint32_t k = 0; k < to.count; ++k)
                set_bit(s, to.first + k);
        return;
    }
}

void TagSpace::apply(const Word* from, const TagAction& action)
{
    m_adds.clear();
    m_dels.clear();
    for (const TagEffect& e : action.effects) {
        if (!std::all_of(e.when.begin(), e.when.end(), [from](Fluent f) { return holds(from, f); }))
            continue;
        if (std::any_of(e.unless.begin(), e.unless.end(), [from](Fluent f) { return holds(from, f); }))
            continue;
        m_adds.insert(m_adds.end(), e.add.begin(), e.add.end());
        m_dels.insert(m_dels.end(), e.del.begin(), e.del.end());
    }
    std::copy(from, from + m_width, m_next.begin());
    // Additions go first so that a fluent both added and deleted ends false, and the merges last,
    // since they must not count a tag that this action clears.
    for (Fluent f : m_adds)
        set_bit(m_next.data(), f);
    for (Fluent f : m_dels)
        clear_bit(m_next.data(), f);
    for (Literal l : action.touched)
        merge(l);
}

bool TagSpace::record(Node parent, std::uint32_t action, Node& id)
{
    id = static_cast<Node>(m_parent.size());
    if ((id >> m_block_shift) == m_blocks.size())
        m_blocks.push_back(std::make_unique_for_overwrite<Word[]>(m_width << m_block_shift));
    // The copy must precede the insertion, which reads the state through its slot. The number is
    // used up only when m_parent grows below.
    std::copy(m_next.begin(), m_next.end(), slot(id));
    // A state met before leaves its copy in the slot, for the next one.
    const auto [seen, added] = m_seen.insert(id);
    if (!added) {
        id = *seen;
        return false;
    }
    m_parent.push_back(parent);
    m_via.push_back(action);
    return true;
}

void TagSpace::forget()
{
    m_forgotten += m_parent.size();
    // Numbers start again from 0 and their slots are overwritten, so no old number may stay in the
    // set.
    m_seen.clear();
    m_parent.clear();
    m_via.clear();
}

// Expects an empty space, new or just forgotten, since it reports the state as new without looking
// at record's answer.
search::Step<TagSpace::Node> TagSpace::initial()
{
    std::fill(m_next.begin(), m_next.end(), 0);
    for (Fluent f : m_problem.init())
        set_bit(m_next.data(), f);
    for (std::size_t l = 0; l < m_problem.literal_count(); ++l)
        merge(static_cast<Literal>(l));
    Node id = 0;
    record(NO_PARENT, 0, id);
    return {id, true, satisfies_goal(state(id))};
}

// Does not check the action's condition: the caller must know that it is applicable.
search::Step<TagSpace::Node> TagSpace::successor(Node from, std::size_t a)
{
    apply(state(from), m_problem.actions()[a]);
    Node id = 0;
    if (!record(from, static_cast<std::uint32_t>(a), id))
        return {id, false, false};
    return {id, true, satisfies_goal(state(id))};
}

void TagSpace::plan(Node id, std::vector<std::size_t>& actions) const
{
    actions.clear();
    // m_via holds compiled actions, which are mapped here to the domain's; the walk runs from the
    // end of the plan, hence the reversal.
    for (; m_parent[id] != NO_PARENT; id = m_parent[id])
        actions.push_back(m_problem.actions()[m_via[id]].action);
    std::reverse(actions.begin(), actions.end());
}

bool TagEvaluator::evaluate(TagSpace::Node id, std::array<Value, VALUES>& values)
{
    const TagHeuristic::Values v = m_heuristic.evaluate(m_space.state(id), m_helpful);
    values = {v.plan, v.additive};
    return v.plan != TagHeuristic::DEAD_END;
}

// Answers for the state evaluated last; after a dead end the list is empty and no action is
// helpful.
bool TagEvaluator::is_helpful(std::size_t a) const
{
    return std::binary_search(m_helpful.begin(), m_helpful.end(), static_cast<std::uint32_t>(a));
}

search::Result search_tag_space(TagSpace& space, TagEvaluator& evaluator, bool climb, search::LazyOptions options)
{
    // The searches for shorter plans do not climb.
    if (!climb || options.bound != 0 || options.weight != 0)
        return search::greedy_lazy(space, evaluator, options);
    const search::Result climbed = search::enforced_hill_climbing(space, evaluator, {.breadth_limit = 20000});
    if (climbed.found)
        return climbed;
    // Without this the greedy search would take the states the climb met for old ones and not
    // expand them.
    space.forget();
    search::Result result = search::greedy_lazy(space, evaluator, options);
    result.expansions += climbed.expansions;
    // The evaluator's count runs on through both searches, so it is taken as it is, not added up
    // like the expansions.
    result.evaluations = evaluator.evaluations();
    return result;
}

}  // namespace dnf
