#include "planner.h"

#include "errors.h"

#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <utility>

Planner::Planner(const Reader* reader, Timer* timer) : m_reader(reader), m_timer(timer) {}

bool Planner::main()
{
    std::cout << "Building domain..." << std::endl;

    m_timer->start(BUILD_SLOT);
    allocate_tables();
    build_domain();
    build_goal();
    build_init();
    m_timer->end(BUILD_SLOT);
    std::cout << "done.\n" << std::endl;

    if (m_task == SEARCH) {
        m_timer->start(SEARCH_SLOT);
        search();
        m_timer->end(SEARCH_SLOT);
    } else {
        execute();
    }

    std::cout << "\n";
    print_statistics();
    return true;
}

void Planner::allocate_tables()
{
    m_states.clear();
    m_cstates.clear();
}

// ---------------------------------------------------------------------------
// Literal table, actions and static laws

bool Planner::build_domain()
{
    const StringList* fluents = m_reader->get_fluents();
    // Fluent k owns the literals 2k and 2k+1, which must fit in 16 bits.
    if (fluents->size() > 32768)
        fail_too_many_fluents(fluents->size());

    unsigned i = 0;
    for (const std::string& f : *fluents) {
        m_map.emplace(f, static_cast<Literal>(i));
        m_literals.insert(static_cast<Literal>(i));
        ++i;
        m_map.emplace("-" + f, static_cast<Literal>(i));
        m_literals.insert(static_cast<Literal>(i));
        ++i;
    }

    for (const Proposition& p : *m_reader->get_propositions()) {
        Literals effect = ground(&p.effect);
        Literals precond = ground(&p.precond);
        switch (p.n_type) {
        case STATIC: {
            Effect law;
            law.set_head(std::move(effect));
            law.set_body(std::move(precond));
            m_statics.push_back(std::move(law));
            break;
        }
        case DYNAMIC:
            add_action(p.act_name)->add_effect(std::move(effect), std::move(precond));
            break;
        case EXECUTABILITY:
            add_action(p.act_name)->add_exec(std::move(precond));
            break;
        case IMPOSSIBILITY:
            add_action(p.act_name)->add_imposs(std::move(precond));
            break;
        }
    }
    return true;
}

Literal Planner::ground(const std::string& name) const
{
    auto it = m_map.find(name);
    if (it == m_map.end())
        fail_undeclared_literal(name);
    return it->second;
}

Literals Planner::ground(const StringList* names) const
{
    Literals literals;
    for (const std::string& name : *names)
        literals.insert(ground(name));
    return literals;
}

Action* Planner::add_action(const std::string& name)
{
    auto it = m_action_map.find(name);
    if (it == m_action_map.end()) {
        m_actions.emplace_back(this, name);
        it = m_action_map.emplace(name, static_cast<int>(m_actions.size()) - 1).first;
    }
    return &m_actions[it->second];
}

void Planner::print(Literal l) const
{
    if (l & 1u)
        std::cout << "-";
    std::cout << (l >> 1);
}

void Planner::print(const Bitset& literals) const
{
    bool first = true;
    for (auto i = literals.find_first(); i != Bitset::npos; i = literals.find_next(i)) {
        if (!first)
            std::cout << ",";
        first = false;
        print(static_cast<Literal>(i));
    }
}

Literals Planner::negate(const Literals& x) const
{
    Literals negated;
    for (Literal l : x)
        negated.insert(negated.end(), complement(l));
    return negated;
}

// ---------------------------------------------------------------------------
// Goal

bool Planner::build_goal()
{
    m_goal.clear();
    m_goal.resize(m_literals.size());
    for (const StringList& clause : *m_reader->get_gd()) {
        Literals g = ground(&clause);
        insert(m_goal, g);
        m_gd.push_back(std::move(g));
    }
    return true;
}

bool Planner::insert(Bitset& set, const Literals& literals)
{
    bool changed = false;
    for (Literal l : literals) {
        if (!set.test(l)) {
            set.set(l);
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Initial belief state

namespace {

// A size estimate over the formula tree, without recursion (the tree of a
// long "," or "|" chain is as deep as it is long): a literal counts 1, and
// `combine` joins the costs of an operator's two operands.
template <class Combine>
std::uint64_t tree_cost(const Node* root, Combine combine)
{
    std::vector<std::pair<const Node*, bool>> todo{{root, false}};
    std::vector<std::uint64_t> values;
    while (!todo.empty()) {
        auto [node, operands_done] = todo.back();
        todo.pop_back();
        if (!node->is_operator()) {
            values.push_back(1);
        } else if (!operands_done) {
            todo.push_back({node, true});
            todo.push_back({node->right, false});
            todo.push_back({node->left, false});
        } else {
            const std::uint64_t right = values.back();
            values.pop_back();
            values.back() = combine(node->label == "|", values.back(), right);
        }
    }
    return values.back();
}

}  // namespace

std::int64_t Planner::DNF_cost(const Node* node) const
{
    return static_cast<std::int64_t>(tree_cost(node, [](bool is_or, std::uint64_t l, std::uint64_t r) {
        return is_or ? l + r : l * r;
    }));
}

std::int64_t Planner::CNF_cost(const Node* node) const
{
    return static_cast<std::int64_t>(tree_cost(node, [](bool is_or, std::uint64_t l, std::uint64_t r) {
        return is_or ? l * r : l + r;
    }));
}

bool Planner::build_init()
{
    const Node* init = m_reader->get_init();
    std::cout << "CNF Cost: " << CNF_cost(init) << ", DNF Cost: " << DNF_cost(init) << std::endl;

    m_time_limit = 10000.0;
    const std::clock_t t0 = std::clock();
    Terms terms;
    for (;;) {
        terms.clear();
        m_giveup = false;
        m_t_start = std::clock();
        const bool ok = DNF(init, terms);
        if (m_giveup) {
            // Out of time, not inconsistent: try again with a larger budget.
            m_time_limit *= m_time_limit < 5 ? 5 : 2;
            continue;
        }
        if (!ok)
            fail_inconsistent_init();
        break;
    }

    std::cout << std::fixed << std::setprecision(3) << "Initial Computation Time: "
              << static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC << std::flush;
    if (!terms.empty())
        std::cout << " Init size=" << terms.size() << " x " << m_literals.size() << " x "
                  << terms.front().count() << std::endl;
    else
        std::cout << " Init size=" << 0 << " x " << m_literals.size() << std::endl;

    // No constraint at all: fluent 0 true or false covers every state.
    if (terms.empty() && m_literals.size() >= 2) {
        terms.emplace_back(m_literals.size());
        terms.back().set(0);
        terms.emplace_back(m_literals.size());
        terms.back().set(1);
    }
    for (auto it = terms.rbegin(); it != terms.rend(); ++it)
        m_init_cstate.insert(add_state(new State(this, *it)));

    std::cout << "Initial CState Size = " << m_init_cstate.size() << std::endl;
    return true;
}

bool Planner::timeout()
{
    if (m_giveup)
        return true;
    // The processor clock is a system call; the budget is seconds, so a
    // sample every few calls is as good as every call.
    if (++m_timeout_calls % 64 != 0)
        return false;
    if (static_cast<double>(std::clock() - m_t_start) / CLOCKS_PER_SEC > m_time_limit) {
        m_giveup = true;
        return true;
    }
    return false;
}

// Conversion of a formula tree into a sorted, duplicate-free DNF. Returns
// false when the formula is inconsistent or the time budget ran out (then
// m_giveup is set). The walk keeps its own stack: formula trees can be
// hundreds of thousands of levels deep.
bool Planner::DNF(const Node* root, Terms& f)
{
    // stage 0: not started; 1: left operand done; 2: right operand done;
    // 3: a "|" whose left operand failed, passing the right one's outcome on.
    struct Frame {
        const Node* node;
        int stage;
        Terms left;
    };
    std::vector<Frame> stack;
    stack.push_back({root, 0, {}});
    bool ok = false;
    Terms result;  // outcome of the operand finished last

    while (!stack.empty()) {
        Frame& top = stack.back();
        const Node* node = top.node;
        if (top.stage == 0) {
            if (timeout())
                return false;
            if (!node->is_operator()) {
                Bitset term(m_literals.size());
                term.set(ground(node->label));
                result.clear();
                result.push_back(std::move(term));
                ok = true;
                stack.pop_back();
            } else {
                top.stage = 1;
                stack.push_back({node->left, 0, {}});
            }
            continue;
        }

        const bool is_or = node->label == "|";
        if (top.stage == 1) {
            if (timeout())
                return false;
            if (ok) {
                top.left = std::move(result);
                top.stage = 2;
                stack.push_back({node->right, 0, {}});
            } else if (is_or) {
                top.stage = 3;
                stack.push_back({node->right, 0, {}});
            } else {
                result.clear();
                stack.pop_back();
            }
            continue;
        }

        if (top.stage == 2) {
            if (timeout())
                return false;
            if (is_or) {
                if (!ok) {
                    result = std::move(top.left);
                    ok = true;
                } else if (annul(top.left, result)) {
                    result.clear();
                } else {
                    result = sorted_union(std::move(top.left), std::move(result));
                }
            } else if (!ok) {
                result.clear();
            } else if (top.left.empty()) {
                // an empty side imposes nothing: the right side stands
            } else if (result.empty()) {
                result = std::move(top.left);
            } else {
                Terms product;
                merge(top.left, result, product);
                result = std::move(product);
                ok = !result.empty();
            }
        }
        stack.pop_back();
    }
    f = std::move(result);
    return ok;
}

void Planner::merge(Terms& lf, Terms& rf, Terms& f) const
{
    std::vector<char> left_alive(lf.size(), 1);
    std::vector<char> right_alive(rf.size(), 1);

    // A left term that implies some right term is the product by itself.
    for (std::size_t i = 0; i < lf.size(); ++i) {
        for (std::size_t j = 0; j < rf.size(); ++j) {
            if (!right_alive[j] || !rf[j].is_subset_of(lf[i]))
                continue;
            if (rf[j] == lf[i])  // a subset with as many literals is the same term
                right_alive[j] = 0;
            left_alive[i] = 0;
            f.push_back(std::move(lf[i]));
            break;
        }
    }
    // Likewise a right term that properly implies a remaining left term.
    for (std::size_t j = 0; j < rf.size(); ++j) {
        if (!right_alive[j])
            continue;
        for (std::size_t i = 0; i < lf.size(); ++i) {
            if (left_alive[i] && lf[i].is_proper_subset_of(rf[j])) {
                right_alive[j] = 0;
                f.push_back(std::move(rf[j]));
                break;
            }
        }
    }
    // Products of what is left.
    for (std::size_t j = 0; j < rf.size(); ++j) {
        if (!right_alive[j])
            continue;
        for (std::size_t i = 0; i < lf.size(); ++i) {
            if (!left_alive[i])
                continue;
            Bitset product = rf[j] | lf[i];
            if (!inconsistent(product))
                f.push_back(std::move(product));
        }
    }
    // What was consumed is gone from both inputs.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lf.size(); ++i)
        if (left_alive[i])
            lf[kept++] = std::move(lf[i]);
    lf.resize(kept);
    kept = 0;
    for (std::size_t j = 0; j < rf.size(); ++j)
        if (right_alive[j])
            rf[kept++] = std::move(rf[j]);
    rf.resize(kept);

    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
}

// True when one side holds a one-literal term and the other side the
// one-literal term of its complement. Both lists are sorted, so the one-literal
// terms of the shorter list are looked up in the longer one by binary search:
// a long "|" chain then costs no more than its length.
bool Planner::annul(const Terms& lf, const Terms& rf) const
{
    const bool left_shorter = lf.size() < rf.size();
    const Terms& shorter = left_shorter ? lf : rf;
    const Terms& longer = left_shorter ? rf : lf;
    for (const Bitset& t : shorter) {
        const auto first = t.find_first();
        if (first == Bitset::npos || t.find_next(first) != Bitset::npos)
            continue;
        Bitset wanted(t.size());
        wanted.set(complement(static_cast<Literal>(first)));
        if (std::binary_search(longer.begin(), longer.end(), wanted))
            return true;
    }
    return false;
}

Terms Planner::sorted_union(Terms a, Terms b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    // Few new terms (the usual step of a long "|" chain): insert them in place.
    if (b.size() <= 8) {
        for (Bitset& t : b) {
            auto at = std::lower_bound(a.begin(), a.end(), t);
            if (at == a.end() || *at != t)
                a.insert(at, std::move(t));
        }
        return a;
    }
    Terms both;
    both.reserve(a.size() + b.size());
    std::merge(std::make_move_iterator(a.begin()), std::make_move_iterator(a.end()),
               std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()),
               std::back_inserter(both));
    both.erase(std::unique(both.begin(), both.end()), both.end());
    return both;
}

bool Planner::inconsistent(const Bitset& term) const
{
    // The literals 2k and 2k+1 of a fluent always share a block, so whole
    // blocks are tested at once: an even bit followed by its odd neighbour.
    constexpr auto even_bits = static_cast<Bitset::block_type>(0x5555555555555555ULL);
    bool found = false;
    boost::to_block_range(term, boost::make_function_output_iterator([&found](Bitset::block_type b) {
        found = found || (b & (b >> 1) & even_bits) != 0;
    }));
    return found;
}

// ---------------------------------------------------------------------------
// Successor belief states

State* Planner::add_state(State* s)
{
    if (s->is_allocated())
        return s;
    auto [it, inserted] = m_states.insert(s);
    if (inserted) {
        s->set_allocated();
        return s;
    }
    delete s;
    return *it;
}

CState* Planner::next_cstate(CState* csin, const Action* act)
{
    CState work_a;
    CState work_b;
    CState* cs = &work_a;
    CState* csout = &work_b;
    *cs->get_states() = *csin->get_states();
    for (const Effect& e : *act->get_effects()) {
        if (!split_effect(cs, e, csout))
            continue;
        std::swap(cs, csout);
        // The previous input may name temporaries deleted meanwhile; they are
        // only dropped here, never read.
        csout->get_states()->clear();
    }
    auto* next = new CState;
    execute_effect(next, cs);
    next->set_action(act);
    next->set_previous_cstate(csin);
    next->set_plan_length(csin->get_plan_length() + 1);
    return next;
}

bool Planner::sat_value(State* s, const Effect& e, LiteralList* st) const
{
    // The body test first: a body known false is the common reason to skip.
    st->clear();
    for (Literal l : e.body_list()) {
        if (s->holds(l))
            continue;
        if (s->holds(complement(l)))
            return false;
        st->push_back(l);
    }
    return !s->includes(e.head_list());
}

// The output members come in two runs, each in creation order: members of cs
// passed on (or changed in place), and states made here, which are newer than
// every member of cs. The second run is appended at the end, so both are
// appended without a search.
bool Planner::split_effect(CState* cs, const Effect& e, CState* csout)
{
    LiteralList st;
    std::vector<State*> fresh;
    // A case of member s: s itself when it is a temporary, otherwise a copy.
    auto case_of = [this](State* s) { return s->is_allocated() ? new State(this, s->get_literals()) : s; };
    StateSet* out = csout->get_states();
    auto keep = [&](State* s, State* n) {
        if (n == s)
            out->append(n);
        else
            fresh.push_back(n);
    };
    StateSet* members = cs->get_states();
    auto first = members->begin();
    while (first != members->end() && !sat_value(*first, e, &st))
        ++first;
    if (first == members->end())
        return false;
    out->reserve(members->size());
    for (auto it = members->begin(); it != first; ++it)
        out->append(*it);
    for (auto it = first; it != members->end(); ++it) {
        State* s = *it;
        if (it != first && !sat_value(s, e, &st)) {
            out->append(s);
            continue;
        }
        if (st.empty()) {
            State* n = case_of(s);
            n->add_ef(e.head_list());
            keep(s, n);
            continue;
        }
        // One case per open body literal being false ...
        for (Literal l : st) {
            auto* n = new State(this, s->get_literals());
            n->set(complement(l));
            if (add_state(cs, csout, fresh, it, n))
                fresh.push_back(n);
        }
        // ... and the case in which the whole body holds.
        State* n = case_of(s);
        n->insert(st);
        if (add_state(cs, csout, fresh, it, n)) {
            n->add_ef(e.head_list());
            keep(s, n);
        }
    }
    for (State* n : fresh)
        out->append(n);
    return true;
}

bool Planner::add_state(CState* cs, CState* csout, const std::vector<State*>& fresh, StateSet::iterator it,
                        State* n)
{
    for (const State* t : *csout->get_states()) {
        if (n->includes(t)) {
            delete n;
            return false;
        }
    }
    for (const State* t : fresh) {
        if (n->includes(t)) {
            delete n;
            return false;
        }
    }
    for (auto later = std::next(it); later != cs->get_states()->end(); ++later) {
        if (n->includes(*later)) {
            delete n;
            return false;
        }
    }
    if (n != *it)
        n->set_ef((*it)->get_ef());
    return true;
}

// Interned results come in no particular creation order. While the
// subsumption check is undecided its counters depend on the order in which it
// scans csout, so results go into csout one by one; afterwards they are
// collected and put in order once at the end.
void Planner::execute_effect(CState* csout, CState* cs)
{
    StateSet* members = cs->get_states();
    std::vector<State*> kept;
    if (!m_check) {
        kept.reserve(members->size());
        for (State* s : *members) {
            s->apply_ef();
            s->clear_ef();
            kept.push_back(add_state(s));
        }
        csout->get_states()->insert_all(kept);
        return;
    }

    for (State* s : *members)
        s->apply_ef();

    // One subsumption scan; it gives up early while the check rarely pays.
    auto subsumed_by = [this](const State* s, auto first, auto last) {
        for (; first != last; ++first) {
            ++m_times;
            if (s->includes(*first)) {
                ++m_count;
                return true;
            }
            if (!m_checkcheck && m_times > 2000 && m_count <= 4)
                return false;
        }
        return false;
    };

    for (auto it = members->begin(); it != members->end(); ++it) {
        State* s = *it;
        if (!m_checkcheck) {
            if (m_times > 500 && m_count <= 1) {
                std::cout << "No check, ";
                m_check = false;
                m_checkcheck = true;
            }
            if (m_times > 500 && m_first) {
                std::cout << "count = " << m_count << " < times = " << m_times << std::endl;
                m_first = false;
            }
            if (m_times > 5000 && !m_checkcheck) {
                if (20 * m_count < m_times) {
                    std::cout << "No check, count = " << m_count << " < times = " << m_times
                              << std::endl;
                    m_check = false;
                } else {
                    std::cout << "Check, count = " << m_count << ", times = " << m_times
                              << std::endl;
                }
                m_checkcheck = true;
            }
        }
        if (m_check) {
            const StateSet* out = csout->get_states();
            if (subsumed_by(s, out->begin(), out->end()) || subsumed_by(s, kept.begin(), kept.end()) ||
                subsumed_by(s, std::next(it), members->end())) {
                if (!s->is_allocated())
                    delete s;
                continue;
            }
        }
        s->clear_ef();
        if (m_checkcheck)
            kept.push_back(add_state(s));
        else
            csout->insert(add_state(s));
    }
    csout->get_states()->insert_all(kept);
}

// ---------------------------------------------------------------------------
// Search

bool Planner::search()
{
    if (m_init_cstate.goal_satisfied()) {
        std::cout << "Found a plan of length " << m_init_cstate.get_plan_length() << ":" << std::endl;
        m_init_cstate.print_plan();
        return true;
    }
    m_queue.push(&m_init_cstate);
    m_cstates.insert(&m_init_cstate);

    bool found = false;
    while (!found && !m_queue.empty())
        found = explore_once();
    if (!found)
        std::cout << "No plan was found." << std::endl;
    return found;
}

bool Planner::explore_once()
{
    CState* cs = m_queue.top();
    m_queue.pop();

    if (cs->hvalue() > m_maxhvalue) {
        m_maxhvalue = cs->hvalue();
        std::cout << "maxh = " << m_maxhvalue << ", cs size = " << cs->size() << " " << std::flush;
    }

    CState* goal = nullptr;
    for (const Action& action : m_actions) {
        if (!action.is_executable(cs))
            continue;
        CState* next = next_cstate(cs, &action);
        if (next->goal_satisfied()) {
            goal = next;
            break;
        }
        if (m_cstates.insert(next).second)
            m_queue.push(next);
        else
            delete next;
    }
    if (!goal)
        return false;

    std::cout << "Found a plan " << std::endl;
    if (goal->get_plan_length() <= 9)
        goal->print_plan();
    std::cout << std::endl;
    std::cout << "Length: " << goal->get_plan_length() << std::endl;
    return true;
}

// ---------------------------------------------------------------------------
// Execution and statistics

bool Planner::execute()
{
    int step = 0;
    CState* current = &m_init_cstate;
    std::cout << "\nSTEP " << step++ << "\nCState: \n";
    current->print();
    if (current->goal_satisfied())
        std::cout << " (GOAL)";
    std::cout << "\n";

    for (const std::string& name : m_plan) {
        auto found = m_action_map.find(name);
        if (found == m_action_map.end()) {
            std::cout << "\nERROR: Could not find action " << name << " in the source file." << std::endl;
            return false;
        }
        std::cout << "-> Action: " << name << "\n";
        const Action* action = &m_actions[found->second];
        if (!action->is_executable(current)) {
            std::cout << "\nSTOP: Action " << name << " cannot be executed." << std::endl;
            return false;
        }
        current = next_cstate(current, action);
        std::cout << "\nSTEP " << step++ << "\nCState:\n";
        current->print();
        if (current->goal_satisfied())
            std::cout << " (GOAL)";
        std::cout << "\n";
    }
    return true;
}

void Planner::print_statistics() const
{
    const double reading = m_timer->time(READ_SLOT);
    const double building = m_timer->time(BUILD_SLOT);
    const double searching = m_timer->time(SEARCH_SLOT);
    const double total = (reading + building) + searching;
    // A run too short to measure shows 0.00 rather than 0/0.
    auto share = [total](double t) { return total > 0.0 ? 100.0 * t / total : 0.0; };

    std::cout << "STATISTICS\n" << std::string(21, '-') << "\n" << std::flush;
    std::printf("Total time: %.3f (sec) \n", total);
    std::printf("  Reading: %.3f (sec) [%.2f %%]\n", reading, share(reading));
    std::printf("  Preprocessing: %.3f (sec) [%.2f %%]\n", building, share(building));
    std::printf("  Search: %.3f (sec) [%.2f %%]\n", searching, share(searching));

    const int states = static_cast<int>(m_states.size());
    const int cstates = static_cast<int>(m_cstates.size());
    std::printf("Total states allocated: %d\n", states);
    std::printf("Total cstate(s): %d\n", cstates);
    std::printf("Total cstate(s) explored %d\n", cstates - static_cast<int>(m_queue.size()));
    std::fflush(stdout);
}
