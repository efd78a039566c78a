#include "pddl/effect_conflicts.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pddl/formula.h"

using common::Proposition;
using common::StringList;
using common::StringList2;

namespace pddl {

namespace {

bool contains(const StringList& whole, const StringList& part)
{
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// The DNF without the terms that hold another term: they add no state, and
// leaving them would multiply the terms out, a product per negated condition.
StringList2 without_subsumed(StringList2 dnf)
{
    if (dnf.size() < 2)
        return dnf;
    std::vector<const StringList*> by_size;
    for (const StringList& term : dnf)
        by_size.push_back(&term);
    std::stable_sort(by_size.begin(), by_size.end(),
                     [](const StringList* a, const StringList* b) { return a->size() < b->size(); });
    StringList2 kept;
    std::vector<const StringList*> smaller;
    for (const StringList* term : by_size) {
        bool subsumed = false;
        for (const StringList* other : smaller)
            if (contains(*term, *other)) {
                subsumed = true;
                break;
            }
        if (!subsumed) {
            smaller.push_back(term);
            kept.insert(*term);
        }
    }
    return kept;
}

// The terms of condition and the negation of each of negated, in DNF.
StringList2 condition_without(const StringList& condition, const std::vector<const StringList*>& negated)
{
    StringList2 dnf{condition};
    for (const StringList* c : negated) {
        StringList2 product;
        for (const StringList& term : dnf) {
            for (const std::string& literal : *c) {
                if (term.count(literal) != 0)
                    continue;  // the add fires wherever this term holds
                StringList extended = term;
                std::string opposite;
                complement_name(literal, opposite);
                extended.insert(std::move(opposite));
                product.insert(std::move(extended));
            }
        }
        dnf = without_subsumed(std::move(product));
    }
    return dnf;
}

}  // namespace

void let_adds_win(common::PropositionList& laws, const NeverTogether& never_together)
{
    // The added atoms with the conditions of their adds; most actions have
    // no delete of an added atom, and for them nothing else is made.
    std::vector<std::pair<std::string_view, const StringList*>> adds;
    for (const Proposition& law : laws)
        if (law.n_type == common::DYNAMIC)
            for (const std::string& literal : law.effect)
                if (literal[0] != '-')
                    adds.emplace_back(literal, &law.precond);
    if (adds.empty())
        return;
    auto by_atom = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(adds.begin(), adds.end(), by_atom);
    // The first add of the atom that the delete literal names, or the end.
    auto adds_of = [&](const std::string& deleted) {
        const std::string_view atom = std::string_view(deleted).substr(1);
        auto it = std::lower_bound(adds.begin(), adds.end(), std::make_pair(atom, nullptr), by_atom);
        return it != adds.end() && it->first == atom ? it : adds.end();
    };

    // The new laws go right after their own. Only laws that keep no effect
    // are dropped, and they had no add, so the conditions in adds stay valid.
    bool first_dynamic = true;
    for (auto law = laws.begin(); law != laws.end();) {
        if (law->n_type != common::DYNAMIC) {
            ++law;
            continue;
        }
        const bool direct = first_dynamic;
        first_dynamic = false;
        std::vector<std::string> moved;
        for (const std::string& literal : law->effect)
            if (literal[0] == '-' && adds_of(literal) != adds.end())
                moved.push_back(literal);
        auto next = std::next(law);
        for (const std::string& deleted : moved) {
            std::vector<const StringList*> conditions;
            const std::string_view atom = std::string_view(deleted).substr(1);
            for (auto it = adds_of(deleted); it != adds.end() && it->first == atom; ++it)
                if (!never_together || !never_together(law->precond, *it->second))
                    conditions.push_back(it->second);
            if (conditions.empty())
                continue;
            law->effect.erase(deleted);
            bool beaten = false;
            for (const StringList* c : conditions)
                beaten = beaten || contains(law->precond, *c);
            if (beaten)
                continue;
            for (const StringList& term : condition_without(law->precond, conditions))
                laws.insert(next, Proposition{common::DYNAMIC, law->act_name, term, StringList{deleted}});
        }
        if (law->effect.empty() && !direct)
            laws.erase(law);
        law = next;  // past the laws just made: their deletes are settled
    }
}

}  // namespace pddl
