#include "dnfplan/belief/progression.h"

#include <iterator>
#include <utility>

namespace dnf {

std::unique_ptr<CState> Progression::next_cstate(const CState* csin, const Action* act)
{
    if (!act->get_outcomes().empty())
        return next_by_outcomes(csin, act);
    StateSet* cs = split_all(csin, *act->get_effects());
    auto next = std::make_unique<CState>();
    execute_effect(next.get(), cs);
    cs->clear();
    next->set_action(act);
    next->set_previous_cstate(csin);
    next->set_plan_length(csin->get_plan_length() + 1);
    return next;
}

namespace {

const Effect& effect_of(const Effect& e) { return e; }
const Effect& effect_of(const Effect* e) { return *e; }

}  // namespace

template <class Effects>
StateSet* Progression::split_all(const CState* csin, const Effects& effects)
{
    StateSet* cs = &m_work_a;
    StateSet* csout = &m_work_b;
    *cs = *csin->get_states();
    csout->clear();
    for (const auto& item : effects) {
        const Effect& e = effect_of(item);
        if (!split_effect(cs, e, csout))
            continue;
        std::swap(cs, csout);
        // The previous input may name temporaries deleted meanwhile; they are
        // only dropped here, never read.
        csout->clear();
    }
    return cs;
}

// Each choice is progressed as a deterministic action whose effects are the
// action's and the chosen outcomes' (all read in the state before the step);
// the successor holds the members of every choice. Members that another
// choice's members subsume stay: the union means the same states, and a
// pass over all pairs costs more than it saves.
std::unique_ptr<CState> Progression::next_by_outcomes(const CState* csin, const Action* act)
{
    const std::vector<Action::Outcomes>& groups = act->get_outcomes();
    std::vector<std::size_t>& choice = m_choice;
    choice.assign(groups.size(), 0);
    m_union.clear();
    for (;;) {
        m_chosen.clear();
        for (const Effect& e : *act->get_effects())
            m_chosen.push_back(&e);
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (!groups[g].empty())
                for (const Effect& e : groups[g][choice[g]])
                    m_chosen.push_back(&e);
        StateSet* cs = split_all(csin, m_chosen);
        m_part.get_states()->clear();
        execute_effect(&m_part, cs);
        cs->clear();
        m_union.insert(m_union.end(), m_part.get_states()->begin(), m_part.get_states()->end());
        // The next choice, the last one-of counting fastest.
        std::size_t g = groups.size();
        while (g > 0 && (groups[g - 1].empty() || ++choice[g - 1] == groups[g - 1].size())) {
            choice[g - 1] = 0;
            --g;
        }
        if (g == 0)
            break;
    }
    auto next = std::make_unique<CState>();
    next->get_states()->insert_all(m_union);
    next->set_action(act);
    next->set_previous_cstate(csin);
    next->set_plan_length(csin->get_plan_length() + 1);
    return next;
}

// The output members come in two runs, each in creation order: members of cs
// passed on (or changed in place), and states made here, which are newer than
// every member of cs. The second run is appended at the end, so both are
// appended without a search.
bool Progression::split_effect(const StateSet* cs, const Effect& e, StateSet* csout)
{
    LiteralList& st = m_open;
    std::vector<State*>& fresh = m_fresh;
    fresh.clear();
    // A case of member s: s itself when it is a temporary, otherwise a copy.
    auto case_of = [this](State* s) { return s->is_allocated() ? new State(m_domain, s->get_literals()) : s; };
    auto keep = [&](State* s, State* n) {
        if (n == s)
            csout->append(n);
        else
            fresh.push_back(n);
    };
    auto first = cs->begin();
    while (first != cs->end() && !sat_value(*first, e, &st))
        ++first;
    if (first == cs->end())
        return false;
    csout->reserve(cs->size());
    for (auto it = cs->begin(); it != first; ++it)
        csout->append(*it);
    for (auto it = first; it != cs->end(); ++it) {
        State* s = *it;
        if (it != first && !sat_value(s, e, &st)) {
            csout->append(s);
            continue;
        }
        if (st.empty()) {
            State* n = case_of(s);
            n->add_ef(e.get_head());
            keep(s, n);
            continue;
        }
        // One case per open body literal being false ...
        for (Literal l : st) {
            auto* n = new State(m_domain, s->get_literals());
            n->set(complement(l));
            if (keeps_case(cs, csout, fresh, it, n))
                fresh.push_back(n);
        }
        // ... and the case in which the whole body holds.
        State* n = case_of(s);
        n->insert(st);
        if (keeps_case(cs, csout, fresh, it, n)) {
            n->add_ef(e.get_head());
            keep(s, n);
        }
    }
    for (State* n : fresh)
        csout->append(n);
    return true;
}

bool Progression::sat_value(const State* s, const Effect& e, LiteralList* st) const
{
    // The body test first: a body known false is the common reason to skip.
    st->clear();
    for (Literal l : e.get_body()) {
        if (s->holds(l))
            continue;
        if (s->holds(complement(l)))
            return false;
        st->push_back(l);
    }
    return !s->includes(e.get_head());
}

bool Progression::keeps_case(const StateSet* cs, const StateSet* csout, const std::vector<State*>& fresh,
                             StateSet::iterator it, State* n) const
{
    auto subsumes_n = [n](const State* t) { return n->includes(t); };
    if (std::any_of(csout->begin(), csout->end(), subsumes_n) || std::any_of(fresh.begin(), fresh.end(), subsumes_n) ||
        std::any_of(std::next(it), cs->end(), subsumes_n)) {
        delete n;
        return false;
    }
    if (n != *it)
        n->set_ef((*it)->get_ef());
    return true;
}

// Interned results come in no particular creation order. While the
// subsumption check is undecided its counters depend on the order in which it
// scans csout, so results go into csout one by one; afterwards they are
// collected and put in order once at the end.
void Progression::execute_effect(CState* csout, const StateSet* cs)
{
    std::vector<State*>& kept = m_kept;
    kept.clear();
    SubsumptionCheck& check = m_subsumption;
    if (!check.m_check) {
        kept.reserve(cs->size());
        for (State* s : *cs) {
            s->apply_ef();
            s->clear_ef();
            kept.push_back(m_states->intern(s));
        }
        csout->get_states()->insert_all(kept);
        return;
    }

    for (State* s : *cs)
        s->apply_ef();

    for (auto it = cs->begin(); it != cs->end(); ++it) {
        State* s = *it;
        if (!check.m_checkcheck)
            check.adapt();
        if (check.m_check) {
            const StateSet* out = csout->get_states();
            if (check.subsumed_by(s, out->begin(), out->end()) || check.subsumed_by(s, kept.begin(), kept.end()) ||
                check.subsumed_by(s, std::next(it), cs->end())) {
                if (!s->is_allocated())
                    delete s;
                continue;
            }
        }
        s->clear_ef();
        if (check.m_checkcheck)
            kept.push_back(m_states->intern(s));
        else
            csout->insert(m_states->intern(s));
    }
    if (!kept.empty())
        csout->get_states()->insert_all(kept);
}

}  // namespace dnf
