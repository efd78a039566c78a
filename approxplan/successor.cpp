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

State* Planner::intern(const LiteralBits& bits)
{
    auto it = m_states.find(bits);
    if (it != m_states.end())
        return *it;
    State* s = new State(this, bits);
    m_states.insert(s);
    return s;
}

CState* Planner::next_cstate(CState* p, const Action* a) { return make_cstate(successor_members(p, a), p, a); }

const std::vector<State*>& Planner::successor_members(const CState* p, const Action* a)
{
    std::vector<State*>& members = m_scratch_members;
    members.clear();
    for (State* s : *p->get_states())
        members.push_back(m_semantics == PC ? next_state_pc(s, a) : next_state_ph(s, a));
    CState::normalise(members);
    return members;
}

CState* Planner::make_cstate(const std::vector<State*>& members, const CState* p, const Action* a) const
{
    CState* n = new CState();
    n->assign(members);
    n->set_action(a);
    n->set_previous_cstate(p);
    n->set_plan_length(p->get_plan_length() + 1);
    n->hvalue();
    return n;
}

const LiteralBits& Planner::padded_literals(const State* s, std::size_t words)
{
    // A state made before the literals were numbered may have fewer words.
    const LiteralBits* literals = s->get_literals();
    if (literals->word_count() == words)
        return *literals;
    m_scratch_old = *literals;
    m_scratch_old.pad(words);
    return m_scratch_old;
}

State* Planner::next_state_pc(State* s, const Action* a)
{
    const std::size_t words = LiteralBits::words_for(m_literals.size());
    const LiteralBits& old = padded_literals(s, words);
    LiteralBits& next = m_scratch_next;
    LiteralBits& possible = m_scratch_possible;
    LiteralBits& changed = m_scratch_changed;
    next.reset(words);
    possible.reset(words);

    // Direct effects, and the heads of the effects that may fire.
    a->effect_index().apply(old.data(), next.data(), possible.data());
    State::close(next, m_statics);

    while (true) {
        bool grew = false;
        // The possibly changed literals, extended through the static laws
        // that are not known to be blocked.
        changed = possible;
        bool extended = !m_statics.empty();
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
        grew = State::close(next, m_statics) || grew;
        if (!grew)
            break;
    }
    State::close(next, m_statics);
    return intern(next);
}

State* Planner::next_state_ph(State* s, const Action* a)
{
    const std::size_t words = LiteralBits::words_for(m_literals.size());
    const std::size_t literals = m_literals.size();
    const LiteralBits& old = padded_literals(s, words);
    LiteralBits& next = m_scratch_next;
    LiteralBits& may = m_scratch_possible;  // the literals that may hold afterwards
    next.reset(words);
    may.reset(words);

    a->effect_index().apply(old.data(), next.data(), may.data());
    // Whatever is not known false, before or by a direct effect, may hold.
    for (std::size_t i = 0; i < words; ++i)
        may.word_ref(i) |= ~LiteralBits::complements(old.word(i) | next.word(i)) & valid_bits(i, literals);
    State::close(may, m_statics);
    // A literal holds when its complement cannot.
    for (std::size_t i = 0; i < words; ++i)
        next.word_ref(i) |= ~LiteralBits::complements(may.word(i)) & valid_bits(i, literals);
    State::close(next, m_statics);
    return intern(next);
}
