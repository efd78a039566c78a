// The ground problem: laws in string form (written during grounding), the
// initial literal sets and the goal, then the literal step that numbers the
// fluents and makes actions, static laws, the initial belief state and the goal.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exit_status.h"
#include "planner.h"

namespace {

// Fluent k gets the literals 2k and 2k + 1, so at this limit the largest literal number is 2 *
// 32767 + 1 = 65535.
constexpr std::size_t MAX_FLUENTS = 32768;

[[noreturn]] void undeclared_literal(const std::string& name)
{
    std::printf("ERROR: Literal %s is undeclared.\nCheck the fluent declaration.\n\n", name.c_str());
    std::fflush(stdout);
    std::exit(EXIT_INPUT_ERROR);
}

[[noreturn]] void too_many_fluents(std::size_t n)
{
    std::printf("ERROR: Too many fluents: %zu (at most %zu).\n", n, MAX_FLUENTS);
    std::fflush(stdout);
    std::exit(EXIT_INPUT_ERROR);
}

// Merges all terms into one set: {{a, b}, {c}} gives {a, b, c}, so the split into disjuncts is
// gone from the result.
StringList union_of(const StringList2& dnf)
{
    StringList all;
    for (const StringList& term : dnf)
        all.insert(term.begin(), term.end());
    return all;
}

}  // namespace

// Turns one structure into laws appended to the reader's propositions, which build later numbers.
// The law name joins the structure name and its parameter values with underscores: move with a and
// b becomes move_a_b, the same scheme closed_world_false uses for atoms.
void Planner::add_proposition(const Structure& s)
{
    std::string name = s.m_name;
    if (s.m_params != nullptr) {
        for (const Term& p : *s.m_params) {
            name += '_';
            name += p.m_value;
        }
    }

    if (s.m_kind == 0) {
        // A derived rule: its body implies its head, one static law per
        // disjunct of the body.
        Proposition law;
        law.n_type = STATIC;
        law.act_name = name;
        law.effect = union_of(convertf_to_dnf(s.m_precondition));
        StringList2 body = convertf_to_dnf(s.m_effect);
        // Without a term the loop below would add no law at all; one empty term yields a single
        // law with an empty body.
        if (body.empty())
            body.insert(StringList());
        for (const StringList& term : body) {
            law.precond = term;
            m_reader->m_propositions.push_back(law);
        }
        return;
    }

    // Each disjunct becomes a law of its own, so that every precond stays a plain conjunction of
    // literals.
    if (s.m_precondition != nullptr) {
        for (const StringList& term : convertf_to_dnf(s.m_precondition)) {
            Proposition exec;
            exec.n_type = EXECUTABILITY;
            exec.act_name = name;
            exec.precond = term;
            m_reader->m_propositions.push_back(std::move(exec));
        }
    }

    // This law is added even when the effect is absent. Its empty head passes the contradiction
    // check in build, so the action gets created there although it may have no other law.
    Proposition direct;
    direct.n_type = DYNAMIC;
    direct.act_name = name;
    if (s.m_effect != nullptr)
        direct.effect = union_of(convertf_to_dnf(s.m_effect));
    m_reader->m_propositions.push_back(std::move(direct));

    if (s.m_effect != nullptr) {
        Proposition conditional;
        conditional.n_type = DYNAMIC;
        conditional.act_name = name;
        add_conditional(s.m_effect, &conditional);
    }
}

// Adds one law for each pair of condition term and effect term of every conditional node found.
// The caller presets type and name in p; precond and effect are overwritten for each law, and p is
// copied on the push. Conditional nodes nested inside another one are not walked separately.
void Planner::add_conditional(const Formula* f, Proposition* p)
{
    std::vector<const Formula*> stack;
    if (f != nullptr)
        stack.push_back(f);
    while (!stack.empty()) {
        const Formula* n = stack.back();
        stack.pop_back();
        if (n->m_type != OP_WHEN) {
            // The right operand is pushed first so that the left one is popped first, which visits
            // the effects from left to right.
            if (n->m_right != nullptr)
                stack.push_back(n->m_right);
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
            continue;
        }
        StringList2 conditions = convertf_to_dnf(n->m_left);
        const StringList2 effects = convertf_to_dnf(n->m_right);
        // A condition without any literal (an empty DNF) always holds.
        if (conditions.empty())
            conditions.insert(StringList());
        for (const StringList& c : conditions) {
            p->precond = c;
            // Two condition terms and three effect terms give six laws; an empty effect DNF gives
            // none.
            for (const StringList& e : effects) {
                p->effect = e;
                m_reader->m_propositions.push_back(*p);
            }
        }
    }
}

// Returns the fluents that neither occur in the initial formula nor are concluded by a static law.
// The sign of an occurrence does not matter, since a negated atom is mentioned too. The static
// laws must already be among the propositions, or the fluents they conclude would be returned as
// well.
StringList Planner::closed_world_false(const Formula* init) const
{
    StringList mentioned;
    std::vector<const Formula*> stack;
    if (init != nullptr)
        stack.push_back(init);
    while (!stack.empty()) {
        const Formula* n = stack.back();
        stack.pop_back();
        // Equality atoms name no fluent and are passed over.
        if (n->m_type == OP_ATOM && *n->m_pred != "equal") {
            std::string name = *n->m_pred;
            for (const Term& t : n->m_args) {
                name += '_';
                name += t.m_value;
            }
            mentioned.insert(std::move(name));
        }
        if (n->m_left != nullptr)
            stack.push_back(n->m_left);
        if (n->m_right != nullptr)
            stack.push_back(n->m_right);
    }
    // Fluents that derived rules conclude take their values from the rules,
    // not from the closed world.
    for (const Proposition& law : m_reader->m_propositions) {
        if (law.n_type != STATIC)
            continue;
        for (const std::string& head : law.effect)
            mentioned.insert(head[0] == '-' ? head.substr(1) : head);
    }
    StringList unmentioned;
    for (const std::string& fluent : m_reader->m_fluents)
        if (mentioned.count(fluent) == 0)
            unmentioned.insert(fluent);
    return unmentioned;
}

// Gives the initial condition as a DNF. The reader's formula is rewritten in place, with negations
// moved before the flattening, so closed_world_false walks the rewritten tree.
StringList2 Planner::build_init()
{
    Formula* init = m_reader->m_init_formula;
    negation_movein(init);
    formula_flattening(init);
    StringList2 sets = formula_dnf(init, m_complete_init);
    if (!m_complete_init)
        return sets;

    // With fluents p, q and r and an initial formula that mentions p alone, the completion is {-q,
    // -r}. It is conjoined as a DNF of one term.
    StringList completion;
    for (const std::string& fluent : closed_world_false(init))
        completion.insert("-" + fluent);
    return dnf_conjunction(std::move(sets), StringList2{completion});
}

// Keeps a single term of the goal DNF, the last in the container's order. An empty DNF gives an
// empty goal.
StringList Planner::build_goal()
{
    formula_flattening(m_reader->m_goal_formula);
    const StringList2 dnf = convertf_to_dnf(m_reader->m_goal_formula);
    if (dnf.empty())
        return StringList();
    return *dnf.rbegin();
}

// Makes the planner's tables in a fixed order. Fluents are numbered first, because ground looks
// names up in m_map and ends the program on a miss. Laws follow, then the effect indexes, and last
// the initial states and the goal.
bool Planner::build()
{
    const StringList& fluents = m_reader->m_fluents;
    if (fluents.size() > MAX_FLUENTS)
        too_many_fluents(fluents.size());

    // The fourth fluent (k = 3) gets 6 for itself and 7 for its negation, so the lowest bit tells
    // the sign. Each name is pushed in that same order, which lets m_literal_names be indexed by
    // the literal itself.
    Literal k = 0;
    m_literal_names.clear();
    m_literal_names.reserve(2 * fluents.size());
    for (const std::string& name : fluents) {
        const Literal pos = static_cast<Literal>(2 * k);
        const Literal neg = static_cast<Literal>(2 * k + 1);
        m_map.emplace(name, pos);
        m_map.emplace("-" + name, neg);
        // Literal numbers only grow here, so the end is the right insertion hint.
        m_literals.insert(m_literals.end(), pos);
        m_literals.insert(m_literals.end(), neg);
        m_literal_names.push_back(name);
        m_literal_names.push_back("-" + name);
        ++k;
    }

    for (const Proposition& p : m_reader->m_propositions) {
        Literals head = ground(&p.effect);
        bool contradictory = false;
        for (Literal l : head) {
            // Looking at even literals is enough, as a contradictory pair always contains one: for
            // the head {6, 7} the clash is found at 6.
            if ((l & 1u) == 0 && head.count(complement(l)) != 0) {
                contradictory = true;
                break;
            }
        }
        // The body is grounded before the contradictory law is dropped, so an undeclared name in
        // it still ends the program.
        Literals body = ground(&p.precond);
        if (contradictory)
            continue;
        switch (p.n_type) {
        case STATIC: {
            Effect law;
            law.set_head(std::move(head));
            law.set_body(std::move(body));
            m_statics.push_back(std::move(law));
            break;
        }
        case DYNAMIC:
            add_action(p.act_name)->add_effect(std::move(head), std::move(body));
            break;
        case EXECUTABILITY:
            add_action(p.act_name)->add_exec(std::move(body));
            break;
        case IMPOSSIBILITY:
            add_action(p.act_name)->add_imposs(std::move(body));
            break;
        default:
            break;
        }
    }

    // Indexing waits until all laws are read, because the effects of one action can be spread over
    // many propositions.
    for (Action& a : m_actions)
        a.index_effects();

    for (const StringList& set : m_reader->m_init) {
        State* s = new State(this);
        const Literals literals = ground(&set);
        s->add(&literals);
        s->closure();
        m_init_cstate.insert(add_state(s));
    }
    // Without any initial set the belief state still gets one member, a state to which no literal
    // was added.
    if (m_init_cstate.empty())
        m_init_cstate.insert(add_state(new State(this)));

    m_goal = ground(&m_reader->m_goal);
    // The closure is worked out in a local state that is not handed to add_state, so it does not
    // join the planner's states. m_goal keeps the literals as given.
    State closed_goal(this);
    closed_goal.add(&m_goal);
    closed_goal.closure();
    m_closed_goal = closed_goal.get_literals()->to_literals();
    return true;
}

// Finds or creates the action of that name. The map stores a position rather than a pointer
// because m_actions may move its elements as it grows; for the same reason the returned pointer is
// good only until the next new action.
Action* Planner::add_action(const std::string& name)
{
    // The size before the insertion is the position the new action will take. For a known name
    // emplace changes nothing and yields the stored position.
    auto [it, inserted] = m_action_map.emplace(name, static_cast<int>(m_actions.size()));
    if (inserted)
        m_actions.emplace_back(this, name);
    return &m_actions[static_cast<std::size_t>(it->second)];
}

// A name that is not in m_map does not return: the program ends with the input error status.
Literal Planner::ground(const std::string& name) const
{
    auto it = m_map.find(name);
    if (it == m_map.end())
        undeclared_literal(name);
    return it->second;
}

Literals Planner::ground(const StringList* names) const
{
    Literals ls;
    for (const std::string& name : *names)
        ls.insert(ground(name));
    return ls;
}

std::string Planner::convert(const Literal& l) const
{
    // A number beyond the table gives an empty string instead of an out-of-range read.
    return l < m_literal_names.size() ? m_literal_names[l] : std::string();
}

void Planner::print(const Literal& l) const
{
    if (l < m_literal_names.size())
        std::fputs(m_literal_names[l].c_str(), stdout);
}

void Planner::print(const Literals& ls) const
{
    // The comma goes before every literal but the first, as in a,-b, and an empty set prints
    // nothing.
    bool first = true;
    for (Literal l : ls) {
        if (!first)
            std::fputc(',', stdout);
        first = false;
        print(l);
    }
}

// Complements each literal separately; the result is not the logical negation of the conjunction.
Literals Planner::negate(const Literals& ls) const
{
    Literals out;
    for (Literal l : ls)
        out.insert(complement(l));
    return out;
}
