#include "confplan/failure_explanation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "pddl/grounding.h"
#include "pddl/reader.h"

namespace confplan {

namespace {

using State = std::set<std::string>;  // the atoms that hold
constexpr long SEARCH_NODES = 1000000;
// Atoms left open initially beyond which no initial state is sought.
constexpr std::size_t MAX_OPEN_ATOMS = 5000;
// Ground actions and atoms beyond which no explanation is sought.
constexpr double MAX_GROUND = 200000;

// The laws of one ground action.
struct ActionLaws {
    std::vector<const common::Proposition*> executable;  // terms of the precondition's DNF
    std::vector<const common::Proposition*> effects;     // direct and conditional
};

bool literal_holds(const std::string& literal, const State& state)
{
    return literal[0] == '-' ? !state.contains(literal.substr(1)) : state.contains(literal);
}

std::string atom_of(const std::string& literal)
{
    return literal[0] == '-' ? literal.substr(1) : literal;
}

// A formula's value in a partial state: 1, 0, or -1 while an atom it needs is open.
int value(const pddl::Formula* f, const std::unordered_map<std::string, int>& values)
{
    using namespace pddl;
    if (!f)
        return 1;
    switch (f->m_type) {
    case OP_ATOM: {
        if (is_equality(f))
            return equality_holds(f);
        const auto found = values.find(ground_name(*f->m_pred, f->m_args));
        const int v = found == values.end() ? 0 : found->second;
        return v < 0 ? v : f->m_negated ? 1 - v : v;
    }
    case OP_NOT: {
        const int v = value(f->m_left, values);
        return v < 0 ? v : 1 - v;
    }
    case OP_AND: {
        const int l = value(f->m_left, values);
        const int r = l == 0 ? 0 : value(f->m_right, values);
        return l == 0 || r == 0 ? 0 : l == 1 && r == 1 ? 1 : -1;
    }
    case OP_OR: {
        if (!f->m_left && !f->m_right)
            return 0;
        const int l = f->m_left ? value(f->m_left, values) : 0;
        const int r = l == 1 ? 1 : f->m_right ? value(f->m_right, values) : 0;
        return l == 1 || r == 1 ? 1 : l == 0 && r == 0 ? 0 : -1;
    }
    case OP_ONEOF: {
        int holding = 0;
        int open = 0;
        for (const Formula* link = f->m_left; link; link = link->m_type == OP_OR ? link->m_left : nullptr) {
            const int v = value(link->m_type == OP_OR ? link->m_right : link, values);
            holding += v == 1;
            open += v < 0;
        }
        return holding > 1 ? 0 : open > 0 ? -1 : holding;
    }
    default: return 1;
    }
}

// The statements of the initial formula: the operands of its top and-chain.
void statements_of(const pddl::Formula* f, std::vector<const pddl::Formula*>& out)
{
    while (f && f->m_type == pddl::OP_AND) {
        if (f->m_right)
            statements_of(f->m_right, out);
        f = f->m_left;
    }
    if (f)
        out.push_back(f);
}

void atoms_of(const pddl::Formula* f, std::vector<std::string>& atoms)
{
    if (!f)
        return;
    if (f->m_type == pddl::OP_ATOM) {
        if (!pddl::is_equality(f)) {
            std::string name = pddl::ground_name(*f->m_pred, f->m_args);
            if (std::find(atoms.begin(), atoms.end(), name) == atoms.end())
                atoms.push_back(std::move(name));
        }
        return;
    }
    atoms_of(f->m_left, atoms);
    atoms_of(f->m_right, atoms);
}

// Ground names as PDDL: "armed_p1" -> "(armed p1)", "-armed_p1" -> "(not (armed p1))".
class AtomForms {
public:
    explicit AtomForms(const pddl::Declarations& names) : m_names(names) {}
    std::string form(const std::string& name) const { return m_names.atom_form(name); }
    std::string literal(const std::string& literal) const
    {
        if (literal[0] != '-')
            return form(literal);
        std::string text = "(not ";
        text += form(literal.substr(1));
        text += ")";
        return text;
    }

private:
    const pddl::Declarations& m_names;
};

}  // namespace

namespace {

// A failure from one initial state.
struct Failure {
    std::size_t step = 0;            // from 1; the plan's length + 1 for the goal
    std::string condition;           // the failing literal or goal condition, in PDDL
    std::vector<std::string> atoms;  // the atoms it depends on
    State initial;
};

class Explainer {
public:
    Explainer(const pddl::GroundProblem& problem, const std::vector<PlanAction>& plan, const AtomForms& forms)
        : m_problem(problem), m_plan(plan), m_forms(forms)
    {
        std::map<std::string, std::string> form_of;  // ground name -> PDDL form
        for (const pddl::GroundAction& a : problem.m_actions)
            form_of[a.m_name] = a.pddl_form();
        for (const common::Proposition& law : problem.m_propositions) {
            const auto form = form_of.find(law.act_name);
            if (form == form_of.end())
                continue;
            ActionLaws& laws = m_laws[form->second];
            (law.n_type == common::EXECUTABILITY ? laws.executable : laws.effects).push_back(&law);
        }
        // Facts are set once; the search runs over the atoms of the other statements.
        std::vector<const pddl::Formula*> statements;
        statements_of(problem.m_init, statements);
        for (const pddl::Formula* s : statements) {
            if (s->m_type == pddl::OP_ATOM && !pddl::is_equality(s))
                m_values[pddl::ground_name(*s->m_pred, s->m_args)] = s->m_negated ? 0 : 1;
            else if (s->m_type != pddl::OP_ATOM)
                m_statements.push_back(s);
        }
        for (const pddl::Formula* s : m_statements)
            atoms_of(s, m_open_atoms);
        for (const std::string& atom : m_open_atoms)
            if (!m_values.contains(atom))
                m_atoms.push_back(atom);
    }

    const std::map<std::string, ActionLaws>& laws() const { return m_laws; }
    // The atoms the initial state leaves open: those of statements other than facts that no fact sets.
    const std::vector<std::string>& open_atoms() const { return m_atoms; }
    // Whether the search stopped at its bound before trying every initial state.
    bool bounded() const { return m_states >= MAX_INITIAL_STATES || m_nodes <= 0; }

    // Tries the initial states; false when none fails within the bound.
    bool run(Failure& earliest)
    {
        m_best = &earliest;
        m_best->step = 0;
        if (m_atoms.size() > MAX_OPEN_ATOMS) {
            m_nodes = 0;
            return false;
        }
        for (const std::string& atom : m_atoms)
            m_values[atom] = -1;
        m_nodes = SEARCH_NODES;
        enumerate(0);
        return m_best->step != 0;
    }

private:
    void enumerate(std::size_t next)
    {
        if (m_states >= MAX_INITIAL_STATES || --m_nodes <= 0 || (m_best->step == 1))
            return;
        for (const pddl::Formula* s : m_statements)
            if (value(s, m_values) == 0)
                return;
        if (next == m_atoms.size()) {
            ++m_states;
            State state;
            for (const auto& [atom, v] : m_values)
                if (v == 1)
                    state.insert(atom);
            simulate(state);
            return;
        }
        for (const int v : {1, 0}) {
            m_values[m_atoms[next]] = v;
            enumerate(next + 1);
        }
        m_values[m_atoms[next]] = -1;
    }

    void simulate(const State& initial)
    {
        State state = initial;
        const std::size_t limit = m_best->step ? m_best->step - 1 : m_plan.size();
        for (std::size_t k = 0; k < m_plan.size() && k < limit; ++k) {
            const auto laws = m_laws.find(m_plan[k].form);
            if (laws == m_laws.end())
                return;  // not grounded: the check of the plan tells why
            if (std::string failing; !executable(laws->second, state, failing))
                return record(k + 1, m_forms.literal(failing), {atom_of(failing)}, initial);
            apply(laws->second, state);
        }
        if (m_best->step && m_best->step <= m_plan.size())
            return;
        if (const pddl::Formula* failing = failing_goal(m_problem.m_goal, state)) {
            std::vector<std::string> atoms;
            atoms_of(failing, atoms);
            record(m_plan.size() + 1, goal_text(failing), atoms, initial);
        }
    }

    bool executable(const ActionLaws& laws, const State& state, std::string& failing) const
    {
        for (const common::Proposition* term : laws.executable) {
            bool holds = true;
            for (const std::string& literal : term->precond)
                if (!literal_holds(literal, state)) {
                    if (failing.empty())
                        failing = literal;
                    holds = false;
                    break;
                }
            if (holds)
                return true;
        }
        return laws.executable.empty();
    }

    static void apply(const ActionLaws& laws, State& state)
    {
        std::vector<std::string> added;
        std::vector<std::string> deleted;
        for (const common::Proposition* law : laws.effects) {
            bool fires = true;
            for (const std::string& literal : law->precond)
                fires = fires && literal_holds(literal, state);
            if (!fires)
                continue;
            for (const std::string& literal : law->effect)
                (literal[0] == '-' ? deleted : added).push_back(atom_of(literal));
        }
        for (const std::string& atom : deleted)
            state.erase(atom);
        for (const std::string& atom : added)
            state.insert(atom);
    }

    // The first operand of the goal's and-chain that fails; null when the goal holds.
    const pddl::Formula* failing_goal(const pddl::Formula* goal, const State& state) const
    {
        std::unordered_map<std::string, int> values;
        for (const std::string& atom : state)
            values[atom] = 1;
        std::vector<const pddl::Formula*> conjuncts;
        statements_of(goal, conjuncts);
        for (auto c = conjuncts.rbegin(); c != conjuncts.rend(); ++c)
            if (value(*c, values) != 1)
                return *c;
        return nullptr;
    }

    std::string goal_text(const pddl::Formula* f) const
    {
        if (f->m_type == pddl::OP_ATOM && !pddl::is_equality(f))
            return m_forms.literal(pddl::literal_name(f));
        std::vector<std::string> atoms;
        atoms_of(f, atoms);
        std::string text = "condition on";
        for (const std::string& atom : atoms) {
            text += ' ';
            text += m_forms.form(atom);
        }
        return text;
    }

    void record(std::size_t step, std::string condition, std::vector<std::string> atoms, const State& initial)
    {
        if (m_best->step && m_best->step <= step)
            return;
        *m_best = {step, std::move(condition), std::move(atoms), initial};
    }

    const pddl::GroundProblem& m_problem;
    const std::vector<PlanAction>& m_plan;
    const AtomForms& m_forms;
    std::map<std::string, ActionLaws> m_laws;  // by PDDL form
    std::vector<const pddl::Formula*> m_statements;  // of the initial formula, other than facts
    std::vector<std::string> m_open_atoms;  // the atoms of those statements
    std::vector<std::string> m_atoms;       // those that no fact sets: the search's
    std::unordered_map<std::string, int> m_values;  // -1 while open
    std::size_t m_states = 0;
    long m_nodes = 0;
    Failure* m_best = nullptr;
};

// " from the initial state where (a) holds and (b), (c) do not", or ", whatever
// the initial state" when the condition depends on no atom it leaves open.
std::string from_text(const std::vector<std::string>& holding, const std::vector<std::string>& not_holding)
{
    if (holding.empty() && not_holding.empty())
        return ", whatever the initial state";
    auto list = [](const std::vector<std::string>& atoms) {
        std::string text;
        for (const std::string& atom : atoms) {
            text += text.empty() ? "" : ", ";
            text += atom;
        }
        return text;
    };
    std::string text = " from the initial state where ";
    if (!holding.empty())
        text += list(holding) + (holding.size() == 1 ? " holds" : " hold");
    if (!holding.empty() && !not_holding.empty())
        text += " and ";
    if (!not_holding.empty())
        text += list(not_holding) + (not_holding.size() == 1 ? " does not" : " do not");
    if (holding.empty())
        text += " hold";
    return text;
}

// The number of bindings of typed parameters over the objects, capped at `cap`.
double binding_count(const pddl::Declarations& names, const std::vector<pddl::TypedName>& parameters, double cap)
{
    double count = 1;
    for (const pddl::TypedName& parameter : parameters) {
        double objects = 0;
        for (const auto* table : {&names.m_objects, &names.m_constants})
            for (const auto& [name, object] : *table)
                objects += names.belongs(object.types, parameter.types);
        count = std::min(count * objects, cap);
    }
    return count;
}

// Whether the full grounding stays small enough to be made in the front door's
// own process, which has no memory limit of its own.
bool small_enough(const pddl::Declarations& names)
{
    double total = 0;
    for (const auto& [name, schema] : names.m_schemas)
        total += binding_count(names, schema.parameters, MAX_GROUND);
    for (const auto& [name, predicate] : names.m_predicates)
        total += binding_count(names, predicate.parameters, MAX_GROUND);
    return total < MAX_GROUND;
}

}  // namespace

std::string explain_failure(const PlanningInput& input, const std::vector<PlanAction>& plan)
{
    // Derived predicates and non-deterministic effects are beyond the simulation here.
    if (input.has_derived() || input.has_nondeterministic() || !small_enough(input.declarations()))
        return "";
    pddl::Reader reader;
    std::ostringstream messages;
    std::string text = input.text();
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in)
        return "";
    reader.m_standard_reading = true;
    reader.read(in, messages);
    std::fclose(in);
    pddl::Grounder grounder(reader, messages, pddl::Reading::STANDARD);
    const pddl::GroundProblem problem = grounder.grounding();
    const AtomForms forms(input.declarations());
    Explainer explainer(problem, plan, forms);
    Failure failure;
    if (!explainer.run(failure))
        return explainer.bounded() ? "Why: no initial state among the first " + std::to_string(MAX_INITIAL_STATES) +
                                         " tried shows the failure.\n"
                                   : "";

    // The atoms the failing condition depends on: its own, and back through
    // the steps before it, the conditions of the effects that change them.
    std::set<std::string> relevant(failure.atoms.begin(), failure.atoms.end());
    for (std::size_t k = std::min(failure.step, plan.size() + 1) - 1; k-- > 0;) {
        const auto laws = explainer.laws().find(plan[k].form);
        if (laws == explainer.laws().end())
            continue;
        for (const common::Proposition* law : laws->second.effects) {
            bool changes = false;
            for (const std::string& literal : law->effect)
                changes = changes || relevant.contains(atom_of(literal));
            if (changes)
                for (const std::string& literal : law->precond)
                    relevant.insert(atom_of(literal));
        }
    }
    // The relevant atoms the initial state leaves open, as they are in the failing state.
    std::vector<std::string> holding;
    std::vector<std::string> not_holding;
    for (const std::string& atom : explainer.open_atoms())
        if (relevant.contains(atom))
            (failure.initial.contains(atom) ? holding : not_holding).push_back(forms.form(atom));
    const std::string from = from_text(holding, not_holding);
    if (failure.step > plan.size())
        return "Why: the goal " + failure.condition + " does not hold after the last step" + from + ".\n";
    return "Why: the precondition " + failure.condition + " of step " + std::to_string(failure.step) + ", " +
           plan[failure.step - 1].form + ", does not hold" + from + ".\n";
}

}  // namespace confplan
