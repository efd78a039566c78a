#include "approxplan/planner.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "pddl/dnf.h"
#include "common/exit_status.h"
#include "approxplan/ff_search.h"
#include "pddl/laws.h"
#include "common/plan_file.h"
#include "common/result_file.h"

using common::Proposition;
using common::StringList;
using common::StringList2;

namespace approx {

namespace {

using Word = LiteralBits::Word;

// The positive literals' bits: literal 2k is fluent k, 2k + 1 its negation.
constexpr Word POSITIVE = static_cast<Word>(0x5555555555555555ull);

// Mask of the valid literal bits in word i of a set over n literals.
Word valid_bits(std::size_t i, std::size_t n)
{
    // If words have 64 bits and n = 70, word 0 is full and word 1 gets (1 << 6) - 1, its six low
    // bits. The early return also avoids a shift by the full word width, which is undefined. The
    // word must not start beyond n.
    const std::size_t first = i * LiteralBits::WORD_BITS;
    if (first + LiteralBits::WORD_BITS <= n)
        return ~Word{0};
    return (Word{1} << (n - first)) - 1;
}

}  // namespace

// ---- Building the planning problem

Planner::Planner(const pddl::GroundProblem& problem, const RunOptions& options) : m_options(options)
{
    // The PDDL forms serve only for writing or reading plan files, so other runs skip the work of
    // making them.
    if (!m_options.m_plan_file.empty() || !m_options.m_executed_plan_file.empty()) {
        for (const pddl::GroundAction& action : problem.m_actions)
            m_pddl_forms.emplace(action.m_name, action.pddl_form());
    }
    // Goal and initial sets are kept as names first; build turns them into literals once the table
    // is numbered.
    m_goal_names = build_goal(problem);
    m_init_sets = build_init(problem);
    build(problem);
}

StringList Planner::build_goal(const pddl::GroundProblem& problem)
{
    if (m_options.m_standard_reading) {
        // Of a disjunctive goal the search pursues one term, as in the
        // dialect, and a state holding any term satisfies it; a goal that
        // can never hold asks for a fluent and its negation.
        const StringList2 dnf = pddl::standard_dnf(problem.m_goal);
        if (dnf.size() > 1)
            m_goal_term_names = dnf;
        if (!dnf.empty())
            return *dnf.rbegin();
        if (problem.m_fluents.empty())
            return StringList();
        const std::string& fluent = *problem.m_fluents.begin();
        return StringList{fluent, "-" + fluent};
    }
    const StringList2 dnf = pddl::convertf_to_dnf(problem.m_goal, false, true);
    m_goal_whole = dnf.size() <= 1;
    if (dnf.empty())
        return StringList();
    return *dnf.rbegin();
}

StringList2 Planner::build_init(const pddl::GroundProblem& problem) const
{
    const bool standard = m_options.m_standard_reading;
    if (!m_options.m_complete_init)
        return standard ? pddl::standard_dnf(problem.m_init) : pddl::convertf_to_dnf(problem.m_init, false, true);
    StringList completion;
    for (const std::string& fluent : problem.closed_world_false())
        completion.insert(completion.end(), "-" + fluent);
    if (!standard)
        return pddl::dnf_conjunction(pddl::convertf_to_dnf(problem.m_init, true, true), StringList2{completion});
    StringList2 sets = pddl::standard_conjunction(pddl::standard_initial_dnf(problem.m_init), StringList2{completion});
    if (m_options.m_task == common::SEARCH)
        return sets;
    // A plan executed is checked from every complete initial state: each
    // term split on the fluents it leaves open, so that no approximation of
    // a partial state decides the verdict (up to a bound on the states).
    constexpr std::size_t MAX_STATES = 1 << 16;
    StringList2 complete;
    for (const StringList& term : sets) {
        StringList2 cases{term};
        for (const std::string& fluent : problem.m_fluents) {
            if (term.count(fluent) != 0 || term.count("-" + fluent) != 0)
                continue;
            StringList2 split;
            for (const StringList& c : cases)
                for (const char* sign : {"", "-"}) {
                    StringList extended = c;
                    extended.insert(sign + fluent);
                    split.insert(std::move(extended));
                }
            cases = std::move(split);
            if (complete.size() + cases.size() > MAX_STATES)
                return sets;
        }
        complete.merge(cases);
    }
    return complete;
}

void Planner::build(const pddl::GroundProblem& problem)
{
    // The empty state is interned first, before the literals are numbered,
    // so that every empty state made later is this one and sorts first.
    intern(LiteralBits());

    m_literal_table.build(problem.m_fluents);

    for (const Proposition& p : problem.m_propositions) {
        // Names are checked in every law, also in the laws that are dropped.
        const Literals head = m_literal_table.ground(p.effect);
        const Literals body = m_literal_table.ground(p.precond);
        if (pddl::contradictory_head(p))
            continue;
        pddl::visit_law(
            p, [&](const Proposition&) { m_statics.emplace_back(head, body); },
            [&](const Proposition& law) { add_action(law.act_name)->add_effect(head, body); },
            [&](const Proposition& law) { add_action(law.act_name)->add_exec(body); },
            [&](const Proposition& law) { add_action(law.act_name)->add_imposs(body); });
    }
    for (const pddl::NondeterministicEffect& e : problem.m_nondeterministic) {
        std::vector<EffectList> outcomes(e.m_outcomes.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            for (const auto& [body, head] : e.m_outcomes[i])
                outcomes[i].emplace_back(m_literal_table.ground(head), m_literal_table.ground(body));
        add_action(e.m_action)->add_nondeterministic(outcomes);
    }
    for (Action& a : m_actions)
        a.index_effects();

    const std::size_t words = LiteralBits::words_for(m_literal_table.size());
    for (const StringList& set : m_init_sets) {
        LiteralBits bits(words);
        bits.insert_all(m_literal_table.ground(set));
        State::close(bits, m_statics);
        m_init_cstate.insert(intern(bits));
    }
    if (m_init_cstate.empty())
        m_init_cstate.insert(intern(LiteralBits(words)));

    m_goal = m_literal_table.ground(m_goal_names);
    for (const StringList& term : m_goal_term_names)
        m_goal_terms.push_back(m_literal_table.ground(term));
    LiteralBits closed_goal(words);
    closed_goal.insert_all(m_goal);
    State::close(closed_goal, m_statics);
    m_closed_goal = closed_goal.to_literals();
}

Action* Planner::add_action(const std::string& name)
{
    // The size is read before the action is appended, so it is the index the new action will get.
    // The map holds indexes because they stay right when m_actions grows; the returned pointer is
    // meant for use at once.
    auto [it, inserted] = m_action_map.emplace(name, static_cast<int>(m_actions.size()));
    if (inserted)
        m_actions.emplace_back(name);
    return &m_actions[static_cast<std::size_t>(it->second)];
}

State* Planner::store(const LiteralBits& bits)
{
    // No equal state is looked for here, so that check is up to the caller.
    State* s = &m_state_pool.emplace_back(this, bits, &m_arena);
    m_states.insert(s);
    return s;
}

// ---- The run

bool Planner::main()
{
    note_members(*m_init_cstate.get_states());
    if (m_options.m_task == common::SEARCH && m_options.m_search == SearchMethod::FF) {
        // The counts follow the output of the planner's own search.
        const bool found = search_ff(*this, m_options.m_bound);
        if (!found && proved_unsolvable())
            print_proof();
        std::fflush(stdout);
        return found;
    }
    bool found = true;
    if (m_options.m_task == common::SEARCH) {
        found = search();
        if (!found && proved_unsolvable())
            print_proof();
    } else {
        if (!m_options.m_executed_plan_file.empty())
            read_executed_plan_file();
        execute();
    }
    std::printf("\n");
    std::fflush(stdout);
    return found;
}

bool Planner::search()
{
    // Tested apart from the loop because explore_once checks only successors, never the belief
    // state it takes from the queue.
    if (m_init_cstate.goal_satisfied()) {
        std::printf("Found a plan of length 0:\n");
        write_plan_file(m_init_cstate);
        return true;
    }
    m_queue.push(&m_init_cstate);
    m_cstates.insert(&m_init_cstate);
    while (!m_queue.empty())
        if (explore_once())
            return true;
    std::printf("No plan was found.\n");
    return false;
}

bool Planner::explore_once()
{
    CState* cs = m_queue.top();
    m_queue.pop();
    for (const Action& action : m_actions) {
        if (!action.is_executable(cs))
            continue;
        // A belief state is made only when it is a goal or new.
        const std::vector<State*>& members = successor_members(cs, &action);
        bool goal = true;
        for (State* s : members)
            goal = goal && s->goal_satisfied();
        if (goal) {
            const CState next(members, cs, &action);
            std::printf("Found a plan of length %d:\n", next.get_plan_length());
            next.print_plan();
            write_plan_file(next);
            return true;
        }
        if (m_cstates.find(members) != m_cstates.end())
            continue;
        note_members(members);
        CState* next = &m_cstate_pool.emplace_back(members, cs, &action, &m_arena);
        m_cstates.insert(next);
        m_queue.push(next);
    }
    return false;
}

// Returns the shared scratch list, so the result is good only until the next call; a caller that
// wants to keep it builds a CState from it first.
const std::vector<State*>& Planner::successor_members(const CState* p, const Action* a)
{
    std::vector<State*>& members = m_scratch_members;
    members.clear();
    const bool nondeterministic = !a->nondeterministic_effects().empty();
    for (State* s : *p->get_states()) {
        if (nondeterministic)
            add_outcome_members(s, a);
        else
            members.push_back(m_options.m_semantics == common::PC ? next_state_pc(s, a) : next_state_ph(s, a));
    }
    // Different members can lead to the same state, so the list may hold a pointer more than once
    // up to here.
    CState::normalise(members);
    return members;
}

void Planner::add_outcome_members(State* s, const Action* a)
{
    // With complete states every combination of outcomes is a successor of
    // its own; partial states take the outcomes merged into one.
    const std::size_t words = LiteralBits::words_for(m_literal_table.size());
    const LiteralBits& old = padded_literals(s, words);
    m_outcomes.prepare(old.data(), *a, words, m_options.m_complete_init);
    do {
        m_outcomes.fill(m_scratch_next, m_scratch_possible);
        if (m_options.m_standard_reading)
            let_adds_win(m_scratch_next, words);
        m_scratch_members.push_back(m_options.m_semantics == common::PC ? finish_pc(s, old) : finish_ph(s, old));
    } while (m_outcomes.advance());
}

void Planner::let_adds_win(LiteralBits& caused, std::size_t words)
{
    // A set positive bit clears the negative bit above it. Words hold whole pairs.
    for (std::size_t i = 0; i < words; ++i) {
        Word& w = caused.word_ref(i);
        w &= ~((w & POSITIVE) << 1);
    }
}

State* Planner::next_state_pc(State* s, const Action* a)
{
    const std::size_t words = LiteralBits::words_for(m_literal_table.size());
    const LiteralBits& old = padded_literals(s, words);
    LiteralBits& next = m_scratch_next;
    LiteralBits& possible = m_scratch_possible;
    next.reset(words);
    possible.reset(words);

    // Direct effects, and the heads of the effects that may fire.
    a->effect_index().apply(old.data(), next.data(), possible.data());
    return finish_pc(s, old);
}

// Expects the caused literals in m_scratch_next and the possibly caused ones in
// m_scratch_possible. Each round works out what may have changed, lets the other old literals
// persist and closes the result. A larger next can block more static laws, which lets more
// literals persist, so rounds repeat until nothing is added. They end because next only grows
// within a fixed number of literals.
State* Planner::finish_pc(State* s, const LiteralBits& old)
{
    const std::size_t words = old.word_count();
    LiteralBits& next = m_scratch_next;
    LiteralBits& possible = m_scratch_possible;
    LiteralBits& changed = m_scratch_changed;
    State::close(next, m_statics);

    while (true) {
        bool grew = false;
        // The possibly changed literals, extended through the static laws
        // that are not known to be blocked.
        changed = possible;
        // Each round restarts from possible, as a law that spread change earlier may be blocked by
        // now. For old {p, q}, possible {-p} and a static law giving -q from -p, changed grows to
        // {-p, -q} and neither p nor q persists. If next held p, the law would be blocked and q
        // would stay.
        bool extended = !m_statics.empty();
        while (extended) {
            extended = false;
            for (const Effect& law : m_statics) {
                if (next.intersects(law.neg_body_list()))
                    continue;
                for (Literal b : law.body_list()) {
                    // Only a body literal that may have become true counts; one that held before
                    // cannot make the law newly fire. One such literal is enough, hence the break.
                    if (changed.contains(b) && !old.contains(b)) {
                        for (Literal h : law.head_list()) {
                            if (!changed.contains(h)) {
                                changed.insert(h);
                                extended = true;
                            }
                        }
                        break;
                    }
                }
            }
        }
        // Inertia: a literal persists unless its complement may have been caused.
        for (std::size_t i = 0; i < words; ++i) {
            const Word persisting = old.word(i) & ~LiteralBits::complements(changed.word(i));
            grew = grew || (persisting & ~next.word(i)) != 0;
            next.word_ref(i) |= persisting;
        }
        // close stands on the left so that it runs every time; the other way round, || would skip
        // it once grew is true.
        grew = State::close(next, m_statics) || grew;
        if (!grew)
            break;
    }
    // An unchanged state is returned as it is, without a look-up among the interned ones.
    return next == old ? s : intern(next);
}

State* Planner::next_state_ph(State* s, const Action* a)
{
    const std::size_t literals = m_literal_table.size();
    const std::size_t words = LiteralBits::words_for(literals);
    const LiteralBits& old = padded_literals(s, words);
    LiteralBits& next = m_scratch_next;
    LiteralBits& may = m_scratch_possible;  // the literals that may hold afterwards
    next.reset(words);
    may.reset(words);

    a->effect_index().apply(old.data(), next.data(), may.data());
    return finish_ph(s, old);
}

// Takes the same scratch inputs as finish_pc but needs no repeated rounds of its own: it first
// collects what may hold, then derives what must. With old {p}, q unknown and no effects, may gets
// p, q and -q but not -p, so next gains p and nothing about q.
State* Planner::finish_ph(State* s, const LiteralBits& old)
{
    const std::size_t literals = m_literal_table.size();
    const std::size_t words = old.word_count();
    LiteralBits& next = m_scratch_next;
    LiteralBits& may = m_scratch_possible;
    // Whatever is not known false, before or by a direct effect, may hold.
    for (std::size_t i = 0; i < words; ++i)
        may.word_ref(i) |= ~LiteralBits::complements(old.word(i) | next.word(i)) & valid_bits(i, literals);
    // Has to precede the next loop: a literal added to may by a static law stops its complement
    // from being concluded.
    State::close(may, m_statics);
    // A literal holds when its complement cannot.
    for (std::size_t i = 0; i < words; ++i)
        next.word_ref(i) |= ~LiteralBits::complements(may.word(i)) & valid_bits(i, literals);
    State::close(next, m_statics);
    return next == old ? s : intern(next);
}

// The result can refer to m_scratch_old, so it holds only until the next call that needs padding.
// Callers fetch it once and pass it on.
const LiteralBits& Planner::padded_literals(const State* s, std::size_t words)
{
    // The first empty state, made before the literals were numbered, has no words.
    const LiteralBits* literals = s->get_literals();
    if (literals->word_count() == words)
        return *literals;
    m_scratch_old = *literals;
    m_scratch_old.pad(words);
    return m_scratch_old;
}

// Always makes a new belief state, even if an equal one exists, so that each step of an executed
// plan has its own parent and action. record below makes one only for members not seen before.
CState* Planner::next_cstate(const CState* p, const Action* a)
{
    return &m_cstate_pool.emplace_back(successor_members(p, a), p, a, &m_arena);
}

CState* Planner::record(const std::vector<State*>& members, const CState* p, const Action* a)
{
    if (m_cstates.find(members) != m_cstates.end())
        return nullptr;
    note_members(members);
    CState* next = &m_cstate_pool.emplace_back(members, p, a, &m_arena);
    m_cstates.insert(next);
    return next;
}

bool Planner::all_complete(std::span<State* const> members) const
{
    // Exactly one literal of each fluent: the positive and the negative bits
    // of a word differ in every pair.
    const std::size_t literals = m_literal_table.size();
    const std::size_t words = LiteralBits::words_for(literals);
    for (const State* s : members) {
        const LiteralBits& bits = *s->get_literals();
        for (std::size_t i = 0; i < words; ++i) {
            const Word w = bits.word(i);
            if (((w ^ (w >> 1)) & POSITIVE) != (POSITIVE & valid_bits(i, literals)))
                return false;
        }
    }
    return true;
}

bool Planner::proved_unsolvable() const
{
    if (!m_options.m_prove || m_options.m_task != common::SEARCH || m_options.m_bound != 0)
        return false;
    const bool whole_goal = m_goal_whole && (m_options.m_search != SearchMethod::FF || m_goal_terms.empty());
    return !m_partial_met && m_statics.empty() && whole_goal;
}

void Planner::print_proof() const
{
    std::printf("No plan exists: the search over complete states ended without one after %zu belief states.\n",
                m_cstates.size());
    common::set_result_number("belief_states", static_cast<long>(m_cstates.size()));
}

void Planner::write_plan_file(const CState& goal) const
{
    // Tested here as well as in the overload below, so that the plan is not collected for nothing.
    if (!m_options.m_plan_file.empty())
        write_plan_file(goal.plan());
}

void Planner::write_plan_file(const std::vector<const Action*>& plan) const
{
    if (m_options.m_plan_file.empty())
        return;
    std::vector<std::string> forms;
    for (const Action* action : plan) {
        // An action without a PDDL form is written under its ground name, which
        // read_executed_plan_file also accepts.
        auto it = m_pddl_forms.find(action->get_name());
        forms.push_back(it != m_pddl_forms.end() ? it->second : action->get_name());
    }
    if (!common::write_plan_file(m_options.m_plan_file, forms))
        common::fail_plan_file_unwritable(m_options.m_plan_file);
}

namespace {

// A plan-file line in the form it is looked up by: blanks inside the
// parentheses reduced to single spaces.
std::string plan_line_form(const std::string& text)
{
    // For example, "( go-down  e0 f1 )" becomes "(go-down e0 f1)": the blank after the opening
    // parenthesis and the second of two are skipped, and the one before the closing parenthesis is
    // taken back when that arrives.
    std::string form;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && (form.empty() || form.back() == ' ' || form.back() == '('))
            continue;
        if (c == ')' && !form.empty() && form.back() == ' ')
            form.pop_back();
        form += blank ? ' ' : c;
    }
    return form;
}

std::string lower_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void Planner::read_executed_plan_file()
{
    std::vector<common::PlanStep> steps;
    if (!common::read_plan_file(m_options.m_executed_plan_file, steps))
        common::fail_plan_file_unreadable(m_options.m_executed_plan_file);
    // A line is a PDDL form, "(go-down e0 f1 f0)", or a ground name. PDDL
    // names are case-insensitive: a form that is not found as written is
    // looked up in lower case.
    std::map<std::string, std::string> by_form;
    // If two forms differ only in case, emplace keeps the first one here; each is still found by
    // its exact spelling, which is tried first.
    std::map<std::string, std::string> by_lower_form;
    for (const auto& [name, form] : m_pddl_forms) {
        by_form.emplace(form, name);
        by_lower_form.emplace(lower_case(form), name);
    }
    for (const common::PlanStep& step : steps) {
        const std::string form = plan_line_form(step.text);
        std::string name = form;
        if (form.front() == '(') {
            if (auto it = by_form.find(form); it != by_form.end())
                name = it->second;
            else if (auto lower = by_lower_form.find(lower_case(form)); lower != by_lower_form.end())
                name = lower->second;
        }
        // Checked while the line number and text of the step are still at hand for the message;
        // execute sees only names.
        if (find_action(name) == nullptr)
            common::fail_unknown_plan_action(m_options.m_executed_plan_file, step.line, step.text);
        m_options.m_plan.push_back(name);
    }
}

// Gives null for an unknown name and, unlike add_action, never creates an action.
const Action* Planner::find_action(const std::string& name) const
{
    auto it = m_action_map.find(name);
    return it == m_action_map.end() ? nullptr : &m_actions[static_cast<std::size_t>(it->second)];
}

}  // namespace approx
