// The pc and ph successors: each member of a belief state has exactly one
// successor state, computed on dense literal sets and interned.
#include "planner.h"

namespace {

using Word = LiteralBits::Word;

// Mask of the valid literal bits in word i of a set over n literals.
Word valid_bits(std::size_t i, std::size_t n)
{
    const std::size_t first = i * LiteralBits::WORD_BITS;
    if (first + LiteralBits::WORD_BITS <= n)
        return ~Word{0};
    return (Word{1} << (n - first)) - 1;
}

}  // namespace

State* Planner::add_state(State* s)
{
    auto [it, inserted] = m_states.insert(s);
    if (inserted)
        return s;
    delete s;
    return *it;
}

CState* Planner::next_cstate(CState* p, const Action* a)
{
    CState* n = new CState();
    for (State* s : *p->get_states())
        n->insert(m_semantics == PC ? next_state_pc(s, a) : next_state_ph(s, a));
    n->set_action(a);
    n->set_previous_cstate(p);
    n->set_plan_length(p->get_plan_length() + 1);
    n->hvalue();
    return n;
}

State* Planner::next_state_pc(State* s, const Action* a)
{
    State* ns = new State(this);
    LiteralBits& next = *ns->get_literals();
    const LiteralBits& old = *s->get_literals();
    const std::size_t words = next.word_count();

    // Direct effects, and the heads of the effects that may fire.
    LiteralBits possible(words);
    for (const Effect& e : *a->get_effects()) {
        if (old.includes(e.body_list()))
            next.insert_all(e.head_list());
        if (!old.intersects(e.neg_body_list()))
            possible.insert_all(e.head_list());
    }
    ns->closure();

    while (true) {
        bool grew = false;
        // The possibly changed literals, extended through the static laws
        // that are not known to be blocked.
        LiteralBits changed = possible;
        bool extended = true;
        while (extended) {
            extended = false;
            for (const Effect& law : m_statics) {
                if (next.intersects(law.neg_body_list()))
                    continue;
                for (Literal b : law.body_list()) {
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
        grew = ns->closure() || grew;
        if (!grew)
            break;
    }
    ns->closure();
    return add_state(ns);
}

State* Planner::next_state_ph(State* s, const Action* a)
{
    State* ns = new State(this);
    State possible(this);  // the literals that may hold afterwards
    LiteralBits& next = *ns->get_literals();
    LiteralBits& may = *possible.get_literals();
    const LiteralBits& old = *s->get_literals();
    const std::size_t words = next.word_count();
    const std::size_t literals = m_literals.size();

    for (const Effect& e : *a->get_effects()) {
        if (old.includes(e.body_list()))
            next.insert_all(e.head_list());
        if (!old.intersects(e.neg_body_list()))
            may.insert_all(e.head_list());
    }
    // Whatever is not known false, before or by a direct effect, may hold.
    for (std::size_t i = 0; i < words; ++i)
        may.word_ref(i) |= ~LiteralBits::complements(old.word(i) | next.word(i)) & valid_bits(i, literals);
    possible.closure();
    // A literal holds when its complement cannot.
    for (std::size_t i = 0; i < words; ++i)
        next.word_ref(i) |= ~LiteralBits::complements(may.word(i)) & valid_bits(i, literals);
    ns->closure();
    return add_state(ns);
}
