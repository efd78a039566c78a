#include "pddl2al/translator.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <set>
#include <vector>

#include "pddl/complementary_atoms.h"
#include "pddl/dnf.h"
#include "common/exit_status.h"
#include "pddl/grounding.h"
#include "pddl/laws.h"
#include "pddl/reachability_grounding.h"
#include "pddl/walk.h"

using common::Proposition;
using common::StringList;
using pddl::Formula;
using pddl::Step;

namespace al {

namespace {

// Words the action language reserves; a name equal to one gets the prefix.
const std::set<std::string> KEYWORDS = {"fluent", "action",     "if",        "causes",
                                        "executable", "impossible", "initially", "goal"};

[[noreturn]] void fail(const std::string& message)
{
    std::cout.flush();
    std::cerr << "ERROR: " << message << std::endl;
    std::exit(common::EXIT_INPUT_ERROR);
}

[[noreturn]] void name_collision(const char* what, const std::string& a, const std::string& b,
                                 const std::string& id)
{
    fail(std::string(what) + " " + a + " and " + b + " both become " + id + ".");
}

[[noreturn]] void unsupported(const char* construct, const char* where)
{
    fail(std::string(construct) + " in " + where + " is not supported.");
}

std::string ground_name(const Formula* atom)
{
    return pddl::ground_name(*atom->m_pred, atom->m_args);
}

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

// The operands of the chain of f's operator under f, left to right; f itself
// when it is of another kind.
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

std::string al_identifier(const std::string& name)
{
    std::string id = name;
    for (char& c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            c = '_';
    const bool letter_first = !id.empty() && std::isalpha(static_cast<unsigned char>(id[0]));
    if (!letter_first || KEYWORDS.count(id) != 0)
        id = "x" + id;
    return id;
}

std::string Translator::translate()
{
    // approxplan notes these and goes on; a translation would silently mean
    // another problem, so they stop it.
    if (m_reader.m_domain.m_requirements.m_has_constraints)
        fail(":constraints is not supported.");
    ground();
    if (m_problem.m_undeclared_variables > 0)
        fail("The problem uses undeclared variables (each named above).");
    check_actions();
    if (m_merge_complements)
        merge_complements();
    name_fluents();
    name_actions();

    std::string out = "% Domain " + m_reader.m_domain_name + ", problem " + m_reader.m_problem_name +
                      ", translated from PDDL.\n\n";
    for (const std::string& f : m_problem.m_fluents)
        if (m_complement.count(f) == 0)
            out += "fluent " + m_fluent_ids.at(f) + ";\n";
    out += '\n';
    // Each declaration carries the action's PDDL form, the way back from a
    // plan of the translation (pddl2al --plan-to-pddl).
    std::map<std::string, std::string> forms;
    for (const pddl::GroundAction& action : m_problem.m_actions)
        forms.emplace(action.m_name, action.pddl_form());
    for (const std::string& a : m_action_order) {
        out += "action " + m_action_ids.at(a) + ";";
        if (auto form = forms.find(a); form != forms.end())
            out += "  % " + form->second;
        out += "\n";
    }
    out += '\n';
    write_laws(out);
    out += '\n';
    write_init(out);
    out += '\n';
    write_goal(out);
    return out;
}

void Translator::ground()
{
    // Standard output carries the translation and nothing else.
    if (m_full_grounding) {
        const auto start = std::chrono::steady_clock::now();
        m_problem = pddl::Grounder(m_reader, std::cerr).grounding();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (m_summary != nullptr)
            *m_summary << "Grounding (full): " << m_problem.m_fluents.size() << " atoms, "
                       << m_problem.m_actions.size() << " actions, " << std::fixed << std::setprecision(3) << seconds << " s." << std::endl;
        return;
    }
    pddl::ReachabilityGrounder grounder(m_reader, std::cerr);
    m_problem = grounder.grounding();
    if (m_summary == nullptr)
        return;
    const pddl::GroundingSummary& s = grounder.summary();
    *m_summary << "Grounding (reachability): atoms " << s.m_atoms_full << " -> " << s.m_fluents << " ("
               << s.m_atoms_reached << " reached, " << s.m_static_folded << " static folded), actions "
               << s.m_actions_full << " -> " << s.m_actions << " (" << s.m_actions_reached << " reached), "
               << std::fixed << std::setprecision(3) << s.m_seconds << " s." << std::endl;
}

void Translator::merge_complements()
{
    m_complement = pddl::complementary_atoms(m_problem);
    if (m_summary != nullptr)
        *m_summary << "Complementary atoms: " << m_complement.size() << " pair(s) merged." << std::endl;
}

void Translator::check_actions() const
{
    // The grammar allows literals only in effects, so a one-of can stand only
    // in a precondition or the condition of a "when"; an action law cannot
    // choose among outcomes.
    for (const pddl::Structure& s : m_reader.m_domain.m_action_defs) {
        auto no_oneof = [&](const Formula* n) {
            if (n->m_type == pddl::OP_ONEOF)
                fail("A oneof in action " + s.m_name + " is not supported.");
            return Step::DESCEND;
        };
        pddl::walk(s.m_precondition, no_oneof);
        pddl::walk(s.m_effect, no_oneof);
    }
}

void Translator::name_fluents()
{
    std::map<std::string, std::string> owner;  // identifier -> ground fluent
    for (const std::string& f : m_problem.m_fluents) {
        const std::string id = al_identifier(f);
        auto [it, fresh] = owner.emplace(id, f);
        if (!fresh)
            name_collision("Atoms", it->second, f, id);
        m_fluent_ids.emplace(f, id);
    }
}

void Translator::name_actions()
{
    std::map<std::string, std::string> owner;  // identifier -> ground action
    for (const Proposition& p : m_problem.m_propositions) {
        // A law with a contradictory head is dropped; an action only such laws
        // mention does not exist.
        if (p.n_type == common::STATIC || pddl::contradictory_head(p) || m_action_ids.count(p.act_name) != 0)
            continue;
        const std::string id = al_identifier(p.act_name);
        auto [it, fresh] = owner.emplace(id, p.act_name);
        if (!fresh)
            name_collision("Actions", it->second, p.act_name, id);
        m_action_ids.emplace(p.act_name, id);
        m_action_order.push_back(p.act_name);
    }
}

std::string Translator::literal(const std::string& name) const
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

std::string Translator::literals(const StringList& names) const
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

void Translator::write_laws(std::string& out) const
{
    std::set<std::string> has_exec;
    for (const Proposition& p : m_problem.m_propositions) {
        // A head with a literal and its complement is dropped, as the planner does.
        if (pddl::contradictory_head(p))
            continue;
        const std::string body = p.precond.empty() ? "" : " if " + literals(p.precond);
        pddl::visit_law(
            p,
            [&](const Proposition& law) {
                if (!law.effect.empty())
                    out += literals(law.effect) + body + ";\n";
            },
            [&](const Proposition& law) {
                if (!law.effect.empty())
                    out += m_action_ids.at(law.act_name) + " causes " + literals(law.effect) + body + ";\n";
            },
            [&](const Proposition& law) {
                out += "executable " + m_action_ids.at(law.act_name) + body + ";\n";
                has_exec.insert(law.act_name);
            },
            [&](const Proposition& law) { out += "impossible " + m_action_ids.at(law.act_name) + body + ";\n"; });
    }
    // A precondition that always holds: the action is executable everywhere
    // (the law also makes the action known to dnfplan).
    for (const std::string& a : m_action_order)
        if (has_exec.count(a) == 0)
            out += "executable " + m_action_ids.at(a) + ";\n";
}

void Translator::write_init(std::string& out)
{
    const Formula* init = m_problem.m_init;
    m_init_mentions = atom_mentions(init);

    bool written = false;
    // Merged complements can make two statements one: it is written once.
    std::set<std::string> statements;
    auto write = [&](const std::string& text) {
        if (!m_complement.empty() && !statements.insert(text).second)
            return;
        out += "initially " + text + ";\n";
        written = true;
    };
    for (const Formula* c : chain_operands(init, pddl::OP_AND)) {
        const Text t = formula_text(c, "the initial state");
        if (t.kind == Text::FALSE)
            fail("The initial state formula can never hold.");
        if (t.kind == Text::FORMULA)
            write(t.text);
    }

    // Closed world, as approxplan -c reads it.
    for (const std::string& f : m_problem.closed_world_false())
        write(literal("-" + f));

    // The action language needs one initial statement; any tautology will do.
    if (!written) {
        auto kept = std::find_if(m_problem.m_fluents.begin(), m_problem.m_fluents.end(),
                                 [&](const std::string& f) { return m_complement.count(f) == 0; });
        if (kept == m_problem.m_fluents.end())
            fail("The problem has no fluents; the action language needs at least one.");
        const std::string& id = m_fluent_ids.at(*kept);
        out += "initially " + id + " | -" + id + ";\n";
    }
}

void Translator::write_goal(std::string& out) const
{
    // Goals hold conjuncts and disjunctions of literals here: the negations
    // the goal keeps as written are moved in on a copy.
    pddl::FormulaPool scratch;
    Formula* goal = pddl::copy_formula(m_problem.m_goal, scratch);
    pddl::negation_movein(goal);
    for (const Formula* c : chain_operands(goal, pddl::OP_AND)) {
        const Text t = formula_text(c, "the goal");
        if (t.kind == Text::FALSE)
            fail("The goal can never hold.");
        if (t.kind == Text::FORMULA)
            out += "goal " + t.text + ";\n";
    }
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

Translator::Text Translator::formula_text(const Formula* f, const char* where) const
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

Translator::Text Translator::oneof_text(const Formula* oneof, const char* where) const
{
    if (std::string(where) != "the initial state")
        unsupported("A oneof", where);
    // Exactly one alternative holds. Under the closed world an atom that only
    // this one-of mentions is moreover false unless the chosen alternative
    // mentions it, so the case of alternative i says "not a" for such atoms of
    // a conjunctive alternative j; that implies "not j", which is written
    // otherwise. The agent of (oneof (and (at a) (seen a)) (and (at b) (seen b)))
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
        std::set<std::string> denied;
        for (std::size_t j = 0; j < alts.size(); ++j) {
            if (j == i)
                continue;
            bool implied = false;
            for (const std::string& atom : positive_conjuncts(alts[j])) {
                if (mentions[i].count(atom) != 0 || inside.at(atom) != m_init_mentions.at(atom))
                    continue;
                implied = true;
                if (denied.insert(atom).second)
                    parts.push_back(Text{Text::FORMULA, literal("-" + atom), false});
            }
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
