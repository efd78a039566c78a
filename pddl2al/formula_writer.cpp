#include "pddl2al/formula_writer.h"

#include <algorithm>
#include <set>

#include "pddl/dnf.h"
#include "pddl/walk.h"
#include "pddl2al/failure.h"

using common::StringList;
using pddl::Formula;
using pddl::Step;

namespace al {

namespace {

[[noreturn]] void unsupported(const char* construct, const char* where)
{
    fail(std::string(construct) + " in " + where + " is not supported.");
}

std::string ground_name(const Formula* atom)
{
    return pddl::ground_name(*atom->m_pred, atom->m_args);
}

// The atoms of f when f is an atom or a conjunction of literals, in order;
// otherwise none.
std::vector<std::string> positive_conjuncts(const Formula* f)
{
    std::vector<std::string> atoms;
    for (const Formula* o : chain_operands(f, pddl::OP_AND)) {
        if (o->m_type != pddl::OP_ATOM)
            return {};
        if (!o->m_negated && !pddl::is_equality(o))
            atoms.push_back(ground_name(o));
    }
    return atoms;
}

}  // namespace

// How often each ground atom occurs in f.
std::map<std::string, int> atom_mentions(const Formula* f)
{
    std::map<std::string, int> counts;
    pddl::walk(f, [&](const Formula* n) {
        if (n->m_type == pddl::OP_ATOM && !pddl::is_equality(n))
            ++counts[ground_name(n)];
        return Step::DESCEND;
    });
    return counts;
}

std::vector<const Formula*> chain_operands(const Formula* f, pddl::OperatorType op)
{
    std::vector<const Formula*> operands;
    pddl::walk(f, [&](const Formula* n) {
        if (n->m_type == op)
            return Step::DESCEND;
        operands.push_back(n);
        return Step::SKIP;
    });
    return operands;
}

std::string FormulaWriter::literal(const std::string& name) const
{
    bool negative = name[0] == '-';
    std::string atom = negative ? name.substr(1) : name;
    if (auto merged = m_complement.find(atom); merged != m_complement.end()) {
        atom = merged->second;
        negative = !negative;
    }
    auto it = m_fluent_ids.find(atom);
    if (it == m_fluent_ids.end())
        fail("Literal " + name + " is undeclared.");
    return negative ? "-" + it->second : it->second;
}

std::string FormulaWriter::literals(const StringList& names) const
{
    // Merged complements can make two literals one: it is written once.
    std::set<std::string> written;
    std::string out;
    for (const std::string& n : names) {
        std::string l = literal(n);
        if (!m_complement.empty() && !written.insert(l).second)
            continue;
        if (!out.empty())
            out += ", ";
        out += l;
    }
    return out;
}

namespace {

// Joins parts with "," (conjunction) or "|" (disjunction), folding constants.
// With fold_complements, a literal beside its complement folds too.
template <class Text>
Text combine(bool conjunction, const std::vector<Text>& parts, bool fold_complements)
{
    const auto absorbing = conjunction ? Text::FALSE : Text::TRUE;
    std::vector<std::string> texts;
    const Text* single = nullptr;
    for (const Text& p : parts) {
        if (p.kind == absorbing)
            return p;
        if (p.kind != Text::FORMULA)
            continue;
        const std::string t = p.compound ? "(" + p.text + ")" : p.text;
        if (std::find(texts.begin(), texts.end(), t) != texts.end())
            continue;
        texts.push_back(t);
        single = &p;
    }
    Text result;
    if (fold_complements) {
        for (const std::string& t : texts) {
            if (t[0] == '-' && std::find(texts.begin(), texts.end(), t.substr(1)) != texts.end()) {
                result.kind = conjunction ? Text::FALSE : Text::TRUE;
                return result;
            }
        }
    }
    if (texts.empty()) {
        result.kind = conjunction ? Text::TRUE : Text::FALSE;
        return result;
    }
    if (texts.size() == 1)
        return *single;
    result.kind = Text::FORMULA;
    result.compound = true;
    for (const std::string& t : texts) {
        if (!result.text.empty())
            result.text += conjunction ? ", " : " | ";
        result.text += t;
    }
    return result;
}

}  // namespace

FormulaWriter::Text FormulaWriter::formula_text(const Formula* f, const char* where) const
{
    // The text of every operand done, in walk order. An and/or node that
    // begins a chain of its kind (its parent is of another kind) combines
    // the texts of the chain's operands when it is left.
    constexpr std::size_t IN_CHAIN = static_cast<std::size_t>(-1);
    struct Frame {
        pddl::OperatorType type;
        std::size_t first;  // index of the chain's first operand text, or IN_CHAIN
    };
    std::vector<Text> values;
    std::vector<Frame> frames;
    auto enter = [&](const Formula* n) {
        Text t;
        switch (n->m_type) {
        case pddl::OP_ATOM:
            if (pddl::is_equality(n)) {
                t.kind = pddl::equality_holds(n) ? Text::TRUE : Text::FALSE;
            }
            else {
                t.kind = Text::FORMULA;
                std::string name = ground_name(n);
                if (n->m_negated)
                    name.insert(0, 1, '-');
                t.text = literal(name);
            }
            break;
        case pddl::OP_AND:
        case pddl::OP_OR: {
            const bool in_chain = !frames.empty() && frames.back().type == n->m_type;
            frames.push_back({n->m_type, in_chain ? IN_CHAIN : values.size()});
            return Step::DESCEND;
        }
        case pddl::OP_ONEOF:
            t = oneof_text(n, where);
            break;
        case pddl::OP_FORALL:  // left over only when no object qualifies
            break;
        case pddl::OP_EXIST:
            t.kind = Text::FALSE;
            break;
        case pddl::OP_WHEN:
            unsupported("A conditional effect (when)", where);
        case pddl::OP_NOT:
            unsupported("A negation of an unknown", where);
        }
        values.push_back(std::move(t));
        return Step::SKIP;
    };
    auto leave = [&](const Formula* n) {
        const Frame frame = frames.back();
        frames.pop_back();
        if (frame.first == IN_CHAIN)
            return;
        const std::vector<Text> parts(std::make_move_iterator(values.begin() + frame.first),
                                      std::make_move_iterator(values.end()));
        values.resize(frame.first);
        values.push_back(combine(n->m_type == pddl::OP_AND, parts, !m_complement.empty()));
    };
    pddl::walk(f, enter, pddl::NoHook(), leave);
    return values.back();
}

FormulaWriter::Text FormulaWriter::oneof_text(const Formula* oneof, const char* where) const
{
    if (std::string(where) != "the initial state")
        unsupported("A oneof", where);
    // Exactly one alternative holds. Under the closed world an atom that only
    // this one-of mentions is moreover false unless the chosen alternative
    // mentions it, so the case of alternative i says "not a" for every such
    // atom; where that denies a positive conjunct of alternative j it implies
    // "not j", which is written otherwise. The agent of (oneof (and (at a) (seen a)) (and (at b) (seen b)))
    // is then at one place only. An alternative that holds a one-of in turn
    // is translated by a walk of its own.
    const std::vector<const Formula*> alts = pddl::oneof_alternatives(oneof);
    const std::map<std::string, int> inside = atom_mentions(oneof);
    std::vector<Text> negated;
    std::vector<std::map<std::string, int>> mentions;
    pddl::FormulaPool scratch;
    for (const Formula* alt : alts) {
        Formula* copy = pddl::copy_formula(alt, scratch);
        copy->negation();
        negated.push_back(formula_text(copy, where));
        mentions.push_back(atom_mentions(alt));
    }
    std::vector<Text> cases;
    for (std::size_t i = 0; i < alts.size(); ++i) {
        std::vector<Text> parts{formula_text(alts[i], where)};
        // Every atom that only this one-of mentions and alternative i does not.
        std::set<std::string> denied;
        for (const auto& [atom, count] : inside) {
            if (mentions[i].count(atom) != 0 || count != m_init_mentions.at(atom))
                continue;
            denied.insert(atom);
            parts.push_back(Text{Text::FORMULA, literal("-" + atom), false});
        }
        for (std::size_t j = 0; j < alts.size(); ++j) {
            if (j == i)
                continue;
            bool implied = false;
            for (const std::string& atom : positive_conjuncts(alts[j]))
                implied = implied || denied.count(atom) != 0;
            if (!implied)
                parts.push_back(negated[j]);
        }
        cases.push_back(combine(true, parts, !m_complement.empty()));
    }
    if (cases.empty())
        return Text();  // a one-of without alternatives says nothing
    return combine(false, cases, !m_complement.empty());
}

}  // namespace al
