// A classical planning problem whose states are what is known about the
// belief state: the compilation behind `--search tags`.
//
// The initial formula is a conjunction of "initially" statements. Each
// statement with several DNF terms is a factor of the uncertainty, and each
// of its terms a tag: some term of every factor holds in every initial state.
// Knowledge fluents:
//   K l      literal l holds in every state of the belief;
//   K l/t    l holds in every state that comes from an initial state where
//            tag t holds, for the tags of the factors relevant to l (a factor
//            is relevant to l when one of its fluents reaches l through the
//            conditions of effects).
// An action needs its conditions known; an effect with body B and head H
// makes K h (h in H) true when K b holds for every b in B, and each K h/t
// when each K b/t does; it makes K -h and K -h/t false unless some K -b
// (K -b/t) holds. After every action, K l becomes true once K l/t holds for
// every tag t of one factor (a merge).
//
// Every state of the compiled problem is sound: what it calls known is known
// in the belief state reached by the same actions, so every plan it finds is
// conformant. It is not complete: knowledge that needs two factors at once
// is out of its reach. Knowledge fluent number l is K l; the K l/t follow.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/language/initial_statements.h"
#include "dnfplan/language/node.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dnf {

using Fluent = std::uint32_t;
using FluentList = std::vector<Fluent>;

// A conditional effect of a compiled action: when every fluent of `when`
// holds and none of `unless`, `add` become true and `del` false. Conditions
// are read in the state before the action; deletions win over additions.
struct TagEffect {
    FluentList when;
    FluentList unless;
    FluentList add;
    FluentList del;
};

// One way to execute an action: its condition as knowledge fluents and its
// effects. An action with several executability or impossibility conditions
// gives one compiled action per choice.
struct TagAction {
    std::size_t action = 0;  // index in the domain's actions
    FluentList pre;
    std::vector<TagEffect> effects;
    std::vector<Literal> touched;  // literals whose merges may fire after it
};

// The K l/t fluents of literal l for the tags of one relevant factor: tags
// first .. first + count - 1.
struct TagRange {
    Fluent first = 0;
    std::uint32_t count = 0;
};

class TagProblem {
public:
    // The largest compilation built, in knowledge fluents.
    static constexpr std::size_t MAX_FLUENTS = 4'000'000;

    // Compiles the domain with the initial formula below init. False, with
    // `why` set, when the compilation would exceed MAX_FLUENTS.
    bool build(const Domain& domain, const Node* init, std::string& why);
    // A problem given as it is, without tags: every fluent counts as a
    // literal fluent, and nothing merges.
    void build_plain(std::size_t fluent_count, std::vector<Fluent> init, std::vector<TagAction> actions,
                     std::vector<FluentList> goal);

    std::size_t literal_count() const { return m_literal_count; }
    std::size_t fluent_count() const { return m_fluent_count; }
    std::size_t factor_count() const { return m_factor_count; }
    std::size_t tag_count() const { return m_tag_count; }
    const std::vector<Fluent>& init() const { return m_init; }
    const std::vector<TagAction>& actions() const { return m_actions; }
    // Each goal clause as its literals: one of them known is enough.
    const std::vector<FluentList>& goal() const { return m_goal; }
    const std::vector<TagRange>& ranges(Literal l) const { return m_ranges[l]; }

private:
    // Adds the tag fluents of every factor to the literals it is relevant to.
    bool add_tags(const Domain& domain, const std::vector<StatementTerms>& factors, std::string& why);
    // K l/t for tag `term` of `factor`, or K l when the factor is not relevant to l.
    Fluent tagged(Literal l, std::uint32_t factor, std::uint32_t term) const;
    void compile_action(const Action& action, std::size_t index);
    void compile_effect(const Effect& effect, TagAction& out) const;

    std::size_t m_literal_count = 0;
    std::size_t m_fluent_count = 0;
    std::size_t m_factor_count = 0;
    std::size_t m_tag_count = 0;
    std::vector<Fluent> m_init;
    std::vector<TagAction> m_actions;
    std::vector<FluentList> m_goal;
    // Per literal, its ranges, and the factor of each (ascending).
    std::vector<std::vector<TagRange>> m_ranges;
    std::vector<std::vector<std::uint32_t>> m_range_factor;
    std::vector<std::uint32_t> m_factor_terms;  // per factor, its number of tags
};

}  // namespace dnf
