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
#include "pddl/nondeterministic_effect.h"
#include "pddl/reachability_grounding.h"
#include "pddl/walk.h"
#include "pddl2al/failure.h"

using common::Proposition;
using common::StringList;
using pddl::Formula;
using pddl::Step;

namespace al {

namespace {

// Words the action language reserves; a name equal to one gets the prefix.
const std::set<std::string> KEYWORDS = {"fluent",    "action",    "if",   "causes", "executable",
                                        "impossible", "initially", "goal", "outcome"};

// The outcomes of one-ofs joined into one (join_opposed_oneofs).
constexpr std::size_t MAX_JOINED_OUTCOMES = 4096;

[[noreturn]] void name_collision(const char* what, const std::string& a, const std::string& b,
                                 const std::string& id)
{
    fail(std::string(what) + " " + a + " and " + b + " both become " + id + ".");
}

}  // namespace

std::string al_identifier(const std::string& name)
{
    // A byte of a UTF-8 character other than ASCII becomes its two hex digits
    // after "_", so that names that differ in such characters stay apart.
    static const char* const HEX = "0123456789abcdef";
    std::string id;
    id.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            id += {'_', HEX[byte >> 4], HEX[byte & 15]};
        else
            id.push_back(std::isalnum(byte) || c == '_' ? c : '_');
    }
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
    // Only the full grounding grounds non-deterministic effects.
    const bool outcomes = m_nondeterministic && std::any_of(m_reader.m_domain.m_action_defs.begin(),
                                                            m_reader.m_domain.m_action_defs.end(),
                                                            [](const pddl::Structure& s) {
                                                                return pddl::has_nondeterministic_effect(s.m_effect);
                                                            });
    m_full_grounding = m_full_grounding || outcomes;
    ground();
    if (m_problem.m_undeclared_variables > 0)
        fail("The problem uses undeclared variables (each named above).");
    check_actions();
    // dnfplan applies one outcome of each one-of as plain effects: one-ofs
    // that make opposite literals of an atom become one, settled as a step.
    if (!pddl::join_opposed_oneofs(m_problem.m_nondeterministic, MAX_JOINED_OUTCOMES))
        fail_limit("Not supported: one-ofs of an action that oppose each other with more than " +
                       std::to_string(MAX_JOINED_OUTCOMES) + " outcomes together.",
                   "more than " + std::to_string(MAX_JOINED_OUTCOMES) + " joined outcomes of opposed one-ofs");
    if (m_merge_complements && m_problem.m_nondeterministic.empty())
        merge_complements();
    // The action language needs a fluent; a problem whose atoms all fold
    // away (or that has none) gets one no law mentions, false initially.
    if (m_problem.m_fluents.empty())
        m_problem.m_fluents.insert("none");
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
    write_outcomes(out);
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
        m_problem = pddl::Grounder(m_reader, std::cerr, pddl::Reading::STANDARD).grounding();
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
        if (!m_nondeterministic)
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
    auto name = [&](const std::string& action) {
        if (m_action_ids.count(action) != 0)
            return;
        const std::string id = al_identifier(action);
        auto [it, fresh] = owner.emplace(id, action);
        if (!fresh)
            name_collision("Actions", it->second, action, id);
        m_action_ids.emplace(action, id);
        m_action_order.push_back(action);
    };
    // A law with a contradictory head is dropped; an action only such laws
    // mention does not exist.
    for (const Proposition& p : m_problem.m_propositions)
        if (p.n_type != common::STATIC && !pddl::contradictory_head(p))
            name(p.act_name);
    // An action whose effects are all non-deterministic has no law but its
    // outcomes.
    for (const pddl::NondeterministicEffect& e : m_problem.m_nondeterministic)
        name(e.m_action);
}

void Translator::write_outcomes(std::string& out) const
{
    // The one-ofs of an action are numbered in grounding order, from 1.
    std::map<std::string, std::size_t> groups;
    for (const pddl::NondeterministicEffect& e : m_problem.m_nondeterministic) {
        const std::string& action = m_action_ids.at(e.m_action);
        const std::string group = std::to_string(++groups[e.m_action]);
        for (std::size_t k = 0; k < e.m_outcomes.size(); ++k) {
            const std::string head = "outcome " + action + " " + group + " " + std::to_string(k + 1);
            out += head + ";\n";
            for (const auto& [body, effect] : e.m_outcomes[k])
                if (!effect.empty())
                    out += head + " causes " + m_writer.literals(effect) +
                           (body.empty() ? "" : " if " + m_writer.literals(body)) + ";\n";
        }
    }
}

void Translator::write_laws(std::string& out) const
{
    std::set<std::string> has_exec;
    for (const Proposition& p : m_problem.m_propositions) {
        // A head with a literal and its complement is dropped, as the planner does.
        if (pddl::contradictory_head(p))
            continue;
        const std::string body = p.precond.empty() ? "" : " if " + m_writer.literals(p.precond);
        pddl::visit_law(
            p,
            [&](const Proposition& law) {
                if (!law.effect.empty())
                    out += m_writer.literals(law.effect) + body + ";\n";
            },
            [&](const Proposition& law) {
                if (!law.effect.empty())
                    out += m_action_ids.at(law.act_name) + " causes " + m_writer.literals(law.effect) + body + ";\n";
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
        const FormulaWriter::Text t = m_writer.formula_text(c, "the initial state");
        if (t.kind == FormulaWriter::Text::FALSE)
            fail("The initial state formula can never hold.");
        if (t.kind == FormulaWriter::Text::FORMULA)
            write(t.text);
    }

    // Closed world, as approxplan -c reads it.
    for (const std::string& f : m_problem.closed_world_false())
        write(m_writer.literal("-" + f));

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
    pddl::negation_movein_all(goal);
    for (const Formula* c : chain_operands(goal, pddl::OP_AND)) {
        const FormulaWriter::Text t = m_writer.formula_text(c, "the goal");
        if (t.kind == FormulaWriter::Text::FALSE)
            no_plan("The goal can never hold: no plan exists.");
        if (t.kind == FormulaWriter::Text::FORMULA)
            out += "goal " + t.text + ";\n";
    }
}

}  // namespace al
