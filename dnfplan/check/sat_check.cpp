/*
 * Decides whether a plan works from every initial state by asking a SAT solver for one that
 * defeats it. One solver, m_initial, holds the whole initial formula; the other, m_solver, gains
 * the statements it needs as plans ask for them, plus the clauses of each plan's steps under a
 * guard variable of that plan. check() encodes the plan over its cone, solves, has
 * complete_model() extend each model to a full initial state, and has run() execute the plan on it
 * to confirm and locate the failure. Variables in m_solver come from the counter m_vars, which
 * only grows, so clauses of successive plans do not mix.
 */
#include "dnfplan/check/sat_check.h"

#include "dnfplan/check/initial_clauses.h"
#include "dnfplan/language/initial_statements.h"
#include "dnfplan/language/errors.h"

#include <cadical.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace dnf {

namespace {

constexpr int SATISFIABLE = 10;

// Literal 2f says that fluent f is true and 2f + 1 that it is false: literal 7 holds when s[3] is
// 0.
bool literal_holds(const SatCheck::CompleteState& s, Literal l) { return s[l / 2] == ((l & 1u) ? 0 : 1); }

bool all_hold(const SatCheck::CompleteState& s, const LiteralList& literals)
{
    return std::all_of(literals.begin(), literals.end(), [&](Literal l) { return literal_holds(s, l); });
}

// An action without executability conditions is executable unless one of its impossibility
// conditions holds. An empty condition list counts as holding.
bool executable(const Action& a, const SatCheck::CompleteState& s)
{
    auto holds = [&](const LiteralList& c) { return all_hold(s, c); };
    return (a.get_execs().empty() || std::any_of(a.get_execs().begin(), a.get_execs().end(), holds)) &&
           std::none_of(a.get_imposs().begin(), a.get_imposs().end(), holds);
}

std::vector<std::vector<std::uint32_t>> mentioned_by(const Domain& domain, const std::vector<const Node*>& roots)
{
    std::vector<std::vector<std::uint32_t>> mentioned;
    mentioned.reserve(roots.size());
    for (const Node* root : roots)
        mentioned.push_back(statement_fluents(domain, root));
    return mentioned;
}

}  // namespace

SatCheck::SatCheck(const Domain& domain, const Node* init)
    : m_domain(domain),
      m_fluents(domain.get_literal_count() / 2),
      m_roots(statement_roots(init)),
      m_mentioned(mentioned_by(domain, m_roots)),
      m_encoded(m_roots.size(), 0),
      m_cone(m_fluents, m_mentioned),
      m_solver(std::make_unique<CaDiCaL::Solver>()),
      m_initial(std::make_unique<CaDiCaL::Solver>()),
      m_var0(m_fluents, 0),
      m_last(m_fluents, 0),
      m_base(m_fluents, 0),
      m_changes(m_fluents)
{
    // m_true is fixed by a unit clause without a guard, so conjunction() can return it for an
    // empty body in any plan.
    m_true = ++m_vars;
    add({m_true}, 0);
    // The whole formula, fluent f as variable f + 1; a tautology makes every
    // fluent's variable known to the solver, mentioned or not.
    int next = static_cast<int>(m_fluents) + 1;
    std::vector<int> clauses{next, -next, 0};
    for (const Node* root : m_roots)
        statement_clauses(domain, root, [](std::uint32_t f) { return static_cast<int>(f) + 1; }, next, clauses);
    for (int lit : clauses)
        m_initial->add(lit);
    // A model must exist from here on: initial_state() and complete_model() read values from this
    // solver.
    if (m_initial->solve() != SATISFIABLE)
        fail_inconsistent_init();
}

SatCheck::~SatCheck() = default;

void SatCheck::initial_state(CompleteState& state)
{
    // Solved again on each call, because values can be read only right after a satisfiable solve,
    // and clauses or assumptions may have come in since.
    m_initial->solve();
    state.resize(m_fluents);
    for (std::size_t f = 0; f < m_fluents; ++f)
        state[f] = m_initial->val(static_cast<int>(f) + 1) > 0 ? 1 : 0;
}

// Looks for an initial state from which no plan can reach the goal. The solver picks a set U of
// fluents, false at first, such that whatever could make a member true needs another member to be
// true already; so none ever becomes true. If a goal clause consists of members of U only, it
// stays false. The relaxation drops negative conditions and impossibility conditions, so a false
// result does not show that every initial state can reach the goal.
bool SatCheck::dead_initial_state(CompleteState& state)
{
    // Variables of the whole-formula solver: fluent f is f + 1; its "in U"
    // is base + f; every clause is guarded by `query`, assumed only here.
    const int base = m_initial->vars() + 1;
    // The new variables start past those in use, so a later call gets its own. With 10 variables
    // in use and 4 fluents, U takes 11 to 14, query is 15 and the chosen goal clauses start at 16.
    const int query = base + static_cast<int>(m_fluents);
    auto in_u = [&](Literal l) { return base + static_cast<int>(l / 2); };
    auto add = [&](const std::vector<int>& clause) {
        m_initial->add(-query);
        for (int lit : clause)
            m_initial->add(lit);
        m_initial->add(0);
    };
    for (std::size_t f = 0; f < m_fluents; ++f)
        add({-(base + static_cast<int>(f)), -(static_cast<int>(f) + 1)});  // in U: false initially
    std::vector<int> clause;
    auto needs_u = [&](const LiteralList& head, const LiteralList& body, const LiteralList* exec) {
        for (Literal h : head) {
            if (h % 2 != 0)
                continue;  // a delete: the relaxation ignores it
            // For a head p with positive conditions q and s, the clause says that p in U needs q
            // or s in U. Without positive conditions only the first literal remains, and p cannot
            // be in U.
            clause.assign(1, -in_u(h));
            for (const LiteralList* c : {&body, exec})
                if (c != nullptr)
                    for (Literal l : *c)
                        if (l % 2 == 0)
                            clause.push_back(in_u(l));
            add(clause);
        }
    };
    for (const Action& a : *m_domain.get_actions())
        for (const Effect& e : *a.get_effects()) {
            if (a.get_execs().empty())
                needs_u(e.get_head(), e.get_body(), nullptr);
            // Each executability condition alone permits the action, so each needs its own clause;
            // one clause over all of them would accept a U that only blocks some.
            for (const LiteralList& exec : a.get_execs())
                needs_u(e.get_head(), e.get_body(), &exec);
        }
    for (const Effect& law : *m_domain.get_statics())
        needs_u(law.get_head(), law.get_body(), nullptr);
    // Some goal clause of positive literals only, every one in U.
    std::vector<int> some_clause;
    for (const Literals& goal_clause : *m_domain.get_gd()) {
        bool positive = !goal_clause.empty();
        for (Literal l : goal_clause)
            positive = positive && l % 2 == 0;
        if (!positive)
            continue;
        // The variable implies that the whole clause lies in U. The other direction is not needed,
        // since some_clause only asks for one of these variables to be true.
        const int chosen = query + 1 + static_cast<int>(some_clause.size());
        for (Literal l : goal_clause)
            add({-chosen, in_u(l)});
        some_clause.push_back(chosen);
    }
    if (some_clause.empty())
        return false;
    add(some_clause);
    // Not counted in solver_calls(), which counts the checks of plans; the
    // sample method reports this query by a line of its own.
    m_initial->assume(query);
    const bool found = m_initial->solve() == SATISFIABLE;
    // The values are read before the next add(), which ends the state in which the solver can
    // report them.
    if (found) {
        state.resize(m_fluents);
        for (std::size_t f = 0; f < m_fluents; ++f)
            state[f] = m_initial->val(static_cast<int>(f) + 1) > 0 ? 1 : 0;
    }
    // The query's clauses are dropped for good.
    m_initial->add(-query);
    m_initial->add(0);
    return found;
}

SatCheck::Verdict SatCheck::check(const std::vector<const Action*>& plan, CompleteState* counterexample)
{
    std::size_t found = 0;
    return check(plan, counterexample, counterexample ? 1 : 0, found);
}

SatCheck::Verdict SatCheck::check(const std::vector<const Action*>& plan, std::vector<CompleteState>& counterexamples,
                                  std::size_t limit, std::size_t& found)
{
    // The vector is never shrunk: only the first `found` entries belong to this plan, and later
    // ones may be left from an earlier call.
    if (counterexamples.size() < limit)
        counterexamples.resize(limit);
    return check(plan, counterexamples.data(), limit, found);
}

SatCheck::Verdict SatCheck::check(const std::vector<const Action*>& plan, CompleteState* states, std::size_t limit,
                                  std::size_t& count)
{
    // The plan's clauses all carry -guard, so they bind only while guard is assumed.
    const int guard = ++m_vars;
    const std::vector<int> fails = encode(plan, guard);
    Verdict verdict;
    verdict.executed = plan.size();
    verdict.goal = true;
    count = 0;
    CompleteState& state = m_state;
    m_solver->assume(guard);
    ++m_calls;
    // Each round looks for an earlier failure. If the first model fails after 5 executed steps,
    // the next must fail at one of the steps with index 0 to 4; if that one fails at index 2, only
    // 0 and 1 remain. When no model is left, the verdict holds the earliest failing step, or the
    // plan is valid if there was no model at all.
    while (m_solver->solve() == SATISFIABLE) {
        complete_model(state);
        // The model fails at a step before the one found so far (the last
        // constraint asked for that), or the encoding and run() disagree.
        const Verdict found = run(m_domain, plan, state);
        if (found.goal || (verdict.executed < plan.size() && found.executed >= verdict.executed)) {
            std::fputs("ERROR: The SAT check's counterexample does not defeat the plan.\n", stderr);
            std::abort();
        }
        verdict = found;
        if (limit > 0)
            states[0] = state;
        // Is there an initial state that fails at an earlier step?
        m_clause.clear();
        for (std::size_t i = 0; i < found.executed; ++i)
            if (fails[i])
                m_clause.push_back(fails[i]);
        // No earlier step has a condition that could fail, so the one found is the earliest.
        if (m_clause.empty())
            break;
        // The constraint, like the assumption, lasts for one solve only, so both are given anew
        // each round.
        for (int lit : m_clause)
            m_solver->constrain(lit);
        m_solver->constrain(0);
        m_solver->assume(guard);
        ++m_calls;
    }
    if (!verdict.goal && limit > 0)
        count = 1;
    // More counterexamples, failing anywhere: each query excludes the state
    // found last on the cone's fluents, the only ones the encoding reads.
    while (count > 0 && count < limit) {
        m_clause.clear();
        // For a last state with p true and q false the clause is "not p or q", over their initial
        // variables. With an empty cone only -guard is left, which contradicts the assumption and
        // ends the search.
        for (std::uint32_t f : m_cone.fluents())
            m_clause.push_back(states[count - 1][f] ? -m_var0[f] : m_var0[f]);
        add(m_clause, guard);
        m_solver->assume(guard);
        ++m_calls;
        if (m_solver->solve() != SATISFIABLE)
            break;
        complete_model(states[count]);
        const Verdict more = run(m_domain, plan, states[count]);
        if (more.goal) {
            std::fputs("ERROR: The SAT check's counterexample does not defeat the plan.\n", stderr);
            std::abort();
        }
        ++count;
    }
    // This plan's clauses are satisfied from now on, and so dropped.
    add({-guard}, 0);
    return verdict;
}

SatCheck::Verdict SatCheck::run(const Domain& domain, const std::vector<const Action*>& plan,
                                const CompleteState& state)
{
    Verdict verdict;
    // The steps overwrite this copy; the caller's state stays the initial one.
    CompleteState s = state;
    LiteralList changes;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!executable(*plan[i], s)) {
            verdict.executed = i;
            return verdict;
        }
        // Effects read the state before the step; the last one that sets a
        // fluent decides it.
        changes.clear();
        for (const Effect& e : *plan[i]->get_effects())
            if (all_hold(s, e.get_body()))
                changes.insert(changes.end(), e.get_head().begin(), e.get_head().end());
        for (Literal l : changes)
            s[l / 2] = (l & 1u) ? 0 : 1;
    }
    verdict.executed = plan.size();
    verdict.goal = std::all_of(domain.get_gd()->begin(), domain.get_gd()->end(), [&](const Literals& clause) {
        return std::any_of(clause.begin(), clause.end(), [&](Literal l) { return literal_holds(s, l); });
    });
    return verdict;
}

// Returns the variable of f's initial value, made on first use together with the clauses of the
// statements tied to f. These clauses have no guard and stay for later plans, so each statement is
// encoded at most once. If one statement mentions f and g and another g and h, asking for f
// encodes both.
int SatCheck::initial_var(std::uint32_t f)
{
    if (m_var0[f])
        return m_var0[f];
    m_var0[f] = ++m_vars;
    // The statements that mention f, and the ones they reach through shared
    // fluents, get their variables first and then their clauses.
    std::vector<std::uint32_t> pending{f};
    std::vector<int> clauses;
    while (!pending.empty()) {
        const std::uint32_t g = pending.back();
        pending.pop_back();
        for (std::uint32_t s : m_cone.statements_of(g)) {
            if (m_encoded[s])
                continue;
            m_encoded[s] = 1;
            // All fluents of the statement need their variables before statement_clauses() asks
            // for them; a zero would end a clause early.
            for (std::uint32_t h : m_mentioned[s]) {
                if (!m_var0[h]) {
                    m_var0[h] = ++m_vars;
                    pending.push_back(h);
                }
            }
            clauses.clear();
            statement_clauses(m_domain, m_roots[s], [this](std::uint32_t h) { return m_var0[h]; }, m_vars, clauses);
            for (int lit : clauses)
                m_solver->add(lit);
        }
    }
    return m_var0[f];
}

// The solver literal for l after t steps. Time 0 uses the shared initial variable, later times the
// plan's own block: with m_base 20 and m_last 3, times 1 to 3 are variables 21 to 23, and the
// negative literal at time 2 is -22. t must not exceed m_last of the fluent.
int SatCheck::at(Literal l, std::size_t t) const
{
    const int v = t == 0 ? m_var0[l / 2] : m_base[l / 2] + static_cast<int>(t);
    return (l & 1u) ? -v : v;
}

// Collects the fluents the verdict depends on, and in m_last the latest time each is read. Going
// backwards, the first time a fluent turns up is its latest, so stamp() marks only those added
// since its last call. In a plan of 3 steps, goal fluents get 3, and one first needed by the last
// step's condition gets 2.
void SatCheck::build_cone(const std::vector<const Action*>& plan)
{
    m_cone.clear();
    std::size_t stamped = 0;
    auto stamp = [&](std::size_t t) {
        for (; stamped < m_cone.fluents().size(); ++stamped)
            m_last[m_cone.fluents()[stamped]] = t;
    };
    for (const Literals& clause : *m_domain.get_gd())
        for (Literal l : clause)
            m_cone.add(l);
    stamp(plan.size());
    for (std::size_t j = plan.size(); j-- > 0;) {
        // The step's own conditions join the cone after trace(), since they are read before its
        // effects take place.
        m_cone.trace(j, *plan[j]);
        for (const LiteralList& c : plan[j]->get_execs())
            for (Literal l : c)
                m_cone.add(l);
        for (const LiteralList& c : plan[j]->get_imposs())
            for (Literal l : c)
                m_cone.add(l);
        stamp(j);
    }
    m_cone.close_reads();
    m_cone.widen();
    // Fluents added by widening matter only through the initial formula, so they need no variables
    // for later times.
    stamp(0);
}

std::vector<int> SatCheck::encode(const std::vector<const Action*>& plan, int guard)
{
    build_cone(plan);
    for (std::uint32_t f : m_cone.fluents()) {
        // This may advance m_vars, so it has to come before the fluent's block for times 1 to
        // m_last is reserved.
        initial_var(f);
        m_base[f] = m_vars;
        m_vars += static_cast<int>(m_last[f]);
    }
    const auto& effects = m_cone.effects();
    for (std::size_t j = 0, k = 0; j < plan.size(); ++j) {
        const std::size_t first = k;
        // The walk relies on the effects being grouped by step in ascending order; a step without
        // effects in the cone gets an empty range.
        while (k < effects.size() && effects[k].first == j)
            ++k;
        encode_step(j, first, k, guard);
    }
    std::vector<int> fails(plan.size() + 1, 0);
    for (std::size_t i = 0; i < plan.size(); ++i)
        fails[i] = fails_at(*plan[i], i, guard);
    fails[plan.size()] = goal_fails(plan.size(), guard);
    std::vector<int> query;
    for (int v : fails)
        if (v)
            query.push_back(v);
    // At least one step or the goal must fail. If nothing can fail, the clause is just -guard, the
    // solve finds no model and the plan counts as valid.
    add(query, guard);
    // Every variable made known to the solver, used in a clause or not.
    add({m_vars, -m_vars}, 0);
    return fails;
}

void SatCheck::encode_step(std::size_t j, std::size_t first, std::size_t end, int guard)
{
    // The effects that change each fluent read after the step, in order: a
    // literal that holds when one fires, and whether it makes the fluent true.
    const auto& effects = m_cone.effects();
    for (std::size_t k = first; k < end; ++k) {
        const Effect& e = *effects[k].second;
        const int fires = conjunction(e.get_body(), j, guard);
        for (Literal h : e.get_head()) {
            const std::uint32_t f = h / 2;
            // A value not read after this step has no variable for time j + 1.
            if (!m_cone.contains(f) || m_last[f] <= j)
                continue;
            if (m_changes[f].empty())
                m_touched.push_back(f);
            m_changes[f].emplace_back(fires, !(h & 1u));
        }
    }
    // y (after) takes the value of the last effect that fires, or else x's
    // (before): effect k decides when it fires and none after it does.
    for (std::uint32_t f : m_cone.fluents()) {
        if (m_last[f] <= j)
            continue;
        const int x = at(static_cast<Literal>(2 * f), j);
        const int y = at(static_cast<Literal>(2 * f), j + 1);
        const std::vector<std::pair<int, bool>>& changes = m_changes[f];
        // Suppose effect a makes f true and a later effect b makes it false. The clauses are "not
        // a, or b, or y" and "not b, or not y", so b wins when both fire, as in run(). The loop
        // over both signs below adds that y equals x when neither fires.
        for (std::size_t k = 0; k < changes.size(); ++k) {
            m_clause.assign({-changes[k].first, changes[k].second ? y : -y});
            for (std::size_t later = k + 1; later < changes.size(); ++later)
                m_clause.push_back(changes[later].first);
            add(m_clause, guard);
        }
        for (int sign : {1, -1}) {
            m_clause.assign({sign * -x, sign * y});
            for (const auto& c : changes)
                m_clause.push_back(c.first);
            add(m_clause, guard);
        }
    }
    // Only the lists filled in this step are emptied, which leaves m_changes clear for the next
    // one.
    for (std::uint32_t f : m_touched)
        m_changes[f].clear();
    m_touched.clear();
}

// Returns a literal that implies the action is not executable after t steps, or 0 if it has no
// conditions. One direction is enough, because check() only ever asks for such a literal to be
// true.
int SatCheck::fails_at(const Action& action, std::size_t t, int guard)
{
    if (action.get_execs().empty() && action.get_imposs().empty())
        return 0;
    std::vector<int> reasons;
    if (!action.get_execs().empty()) {
        // No executability condition holds.
        const int none = ++m_vars;
        // If `none` is true, every condition has a false literal: conditions "p and q" and "r"
        // give "not p or not q" and "not r". An empty condition forces `none` to be false.
        for (const LiteralList& c : action.get_execs()) {
            m_clause.assign({-none});
            for (Literal l : c)
                m_clause.push_back(-at(l, t));
            add(m_clause, guard);
        }
        reasons.push_back(none);
    }
    for (const LiteralList& c : action.get_imposs())
        reasons.push_back(conjunction(c, t, guard));
    const int fail = ++m_vars;
    reasons.insert(reasons.begin(), -fail);
    add(reasons, guard);
    return fail;
}

int SatCheck::goal_fails(std::size_t t, int guard)
{
    std::vector<int> reasons;
    for (const Literals& clause : *m_domain.get_gd()) {
        const int falsified = ++m_vars;
        // A clause is falsified when all its literals are false, hence one binary clause per
        // literal. An empty clause adds none, so its variable is free to be true and the goal can
        // fail, as run() also finds.
        for (Literal l : clause)
            add({-falsified, -at(l, t)}, guard);
        reasons.push_back(falsified);
    }
    if (reasons.empty())
        return 0;
    const int fail = ++m_vars;
    reasons.insert(reasons.begin(), -fail);
    add(reasons, guard);
    return fail;
}

int SatCheck::conjunction(const LiteralList& body, std::size_t t, int guard)
{
    if (body.empty())
        return m_true;
    if (body.size() == 1)
        return at(body.front(), t);
    // Unlike the failure literals, v is tied to the body in both directions, because encode_step()
    // uses it both negated and plain. With one direction missing, an effect could fire without its
    // body or stay idle despite it.
    const int v = ++m_vars;
    std::vector<int> back{v};
    for (Literal l : body) {
        add({-v, at(l, t)}, guard);
        back.push_back(-at(l, t));
    }
    add(back, guard);
    return v;
}

void SatCheck::add(std::initializer_list<int> clause, int guard)
{
    for (int lit : clause)
        m_solver->add(lit);
    // With a guard the clause reads "not guard, or the clause"; with 0 it is permanent. The -guard
    // unit at the end of check() satisfies the guarded ones.
    if (guard)
        m_solver->add(-guard);
    m_solver->add(0);
}

void SatCheck::add(const std::vector<int>& clause, int guard)
{
    for (int lit : clause)
        m_solver->add(lit);
    if (guard)
        m_solver->add(-guard);
    m_solver->add(0);
}

void SatCheck::complete_model(CompleteState& state)
{
    // Only the cone's values are carried over; m_initial chooses the rest. Such a choice exists
    // because every statement linked to the cone through shared fluents is already met in
    // m_solver, and the others share no fluent with those.
    for (std::uint32_t f : m_cone.fluents()) {
        const int v = static_cast<int>(f) + 1;
        m_initial->assume(m_solver->val(m_var0[f]) > 0 ? v : -v);
    }
    if (m_initial->solve() != SATISFIABLE) {
        std::fputs("ERROR: The SAT check's counterexample does not extend to an initial state.\n", stderr);
        std::abort();
    }
    state.resize(m_fluents);
    for (std::size_t f = 0; f < m_fluents; ++f)
        state[f] = m_initial->val(static_cast<int>(f) + 1) > 0 ? 1 : 0;
}

}  // namespace dnf
