#include "confplan/failure_explanation.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "pddl/grounding.h"
#include "pddl/normalise.h"
#include "pddl/reader.h"
#include "pddl/type_hierarchy.h"
#include "pddl/walk.h"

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
    case OP_EXIST:
        return 0;  // left by the expansion: over no object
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
    // The literal of the precondition's DNF or the operand of the ground goal
    // that decided the failure, in PDDL, and the atoms it depends on.
    std::string condition;
    std::vector<std::string> atoms;
    State initial;
    State state;  // the state in which it fails: before the step, or the last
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
                return record(k + 1, m_forms.literal(failing), {atom_of(failing)}, initial, state);
            apply(laws->second, state);
        }
        if (m_best->step && m_best->step <= m_plan.size())
            return;
        if (const pddl::Formula* failing = failing_goal(m_problem.m_goal, state)) {
            std::vector<std::string> atoms;
            atoms_of(failing, atoms);
            record(m_plan.size() + 1, goal_text(failing), atoms, initial, state);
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

    void record(std::size_t step, std::string condition, std::vector<std::string> atoms, const State& initial,
                const State& state)
    {
        if (m_best->step && m_best->step <= step)
            return;
        *m_best = {step, std::move(condition), std::move(atoms), initial, state};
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

// Parses the input's text under the standard reading; false when it cannot be opened.
bool parse(std::string text, pddl::Reader& reader)
{
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in)
        return false;
    std::ostringstream messages;
    reader.m_standard_reading = true;
    reader.read(in, messages);
    std::fclose(in);
    return true;
}

// The operands of an and/or chain or of a oneof's alternatives, in the order written.
std::vector<const pddl::Formula*> chain_operands(const pddl::Formula* link, pddl::OperatorType op)
{
    std::vector<const pddl::Formula*> operands;
    for (; link && link->m_type == op; link = link->m_left)
        if (link->m_right)
            operands.push_back(link->m_right);
    return {operands.rbegin(), operands.rend()};
}

// The conjuncts of a condition as written: the operands of its top and (none
// for an empty one), or the condition itself; none for a missing one.
std::vector<const pddl::Formula*> conjuncts_of(const pddl::Formula* f)
{
    if (!f)
        return {};
    return f->m_type == pddl::OP_AND ? chain_operands(f, pddl::OP_AND) : std::vector{f};
}

// The action's parameters bound to a step's objects; the first parameter of a name wins.
using Binding = std::vector<std::pair<std::string, std::string>>;

// A parsed condition as PDDL, with the bound parameters replaced by their
// objects where no quantifier of the same variable hides them.
class ConditionPrinter {
public:
    explicit ConditionPrinter(const Binding& binding) : m_binding(binding) {}

    std::string text(const pddl::Formula* f)
    {
        std::string out;
        print(f, out);
        return out;
    }

private:
    void print(const pddl::Formula* f, std::string& out)
    {
        using namespace pddl;
        if (!f) {
            out += "(and)";
            return;
        }
        switch (f->m_type) {
        case OP_ATOM: {
            out += f->m_negated ? "(not (" : "(";
            out += is_equality(f) ? "=" : *f->m_pred;
            for (const Term& arg : f->m_args) {
                out += ' ';
                out += arg.m_is_const ? arg.m_name : object(arg.m_name);
            }
            out += f->m_negated ? "))" : ")";
            return;
        }
        case OP_NOT:
            out += "(not ";
            print(f->m_left, out);
            out += ')';
            return;
        case OP_OR:
            // (imply A B) is read as an or of (not A) and B, its left operand
            // a negation where an or-chain has its next link.
            if (f->m_left && f->m_left->m_type == OP_NOT && f->m_right) {
                out += "(imply ";
                print(f->m_left->m_left, out);
                out += ' ';
                print(f->m_right, out);
                out += ')';
                return;
            }
            [[fallthrough]];
        case OP_AND:
            list(f->m_type == OP_AND ? "and" : "or", chain_operands(f, f->m_type), out);
            return;
        case OP_ONEOF:
            list("oneof", chain_operands(f->m_left, OP_OR), out);
            return;
        case OP_WHEN:
            list("when", {f->m_left, f->m_right}, out);
            return;
        case OP_FORALL:
        case OP_EXIST: {
            out += f->m_type == OP_FORALL ? "(forall (" : "(exists (";
            variables(f->m_vars, out);
            out += ") ";
            const std::size_t scope = m_hidden.size();
            for (const Term& var : f->m_vars)
                m_hidden.push_back(var.m_name);
            print(f->m_left, out);
            m_hidden.resize(scope);
            out += ')';
            return;
        }
        }
    }

    void list(const char* keyword, const std::vector<const pddl::Formula*>& operands, std::string& out)
    {
        out += '(';
        out += keyword;
        for (const pddl::Formula* operand : operands) {
            out += ' ';
            print(operand, out);
        }
        out += ')';
    }

    // "?x ?y - room ?z": variables of the same written types share one "- type".
    static void variables(const pddl::TermList& vars, std::string& out)
    {
        for (auto var = vars.begin(); var != vars.end(); ++var) {
            if (var != vars.begin())
                out += ' ';
            out += var->m_name;
            const auto next = std::next(var);
            const std::list<std::string>& types = var->m_written_types;
            if (types.empty() || (next != vars.end() && next->m_written_types == types))
                continue;
            if (types.size() == 1) {
                out += " - " + types.front();
                continue;
            }
            out += " - (either";
            for (const std::string& type : types)
                out += ' ' + type;
            out += ')';
        }
    }

    std::string object(const std::string& variable) const
    {
        if (std::find(m_hidden.begin(), m_hidden.end(), variable) != m_hidden.end())
            return variable;
        for (const auto& [parameter, value] : m_binding)
            if (parameter == variable)
                return value;
        return variable;
    }

    const Binding& m_binding;
    std::vector<std::string> m_hidden;  // the variables of the quantifiers around the node
};

// A failing condition as the file writes it, with the atoms it depends on.
struct WrittenCondition {
    std::string text;
    std::vector<std::string> atoms;
};

// The domain and problem parsed once more, since grounding rewrites the
// formulas it reads: the preconditions and the goal as written, evaluated
// conjunct by conjunct in a complete state as the grounder reads them
// (negations moved in, quantifiers expanded over the objects, then the
// parameters bound) under the standard reading.
class WrittenConditions {
public:
    // False when the text cannot be read.
    bool read(const std::string& text)
    {
        if (!parse(text, m_reader))
            return false;
        for (const pddl::Term& object : m_reader.m_objects)
            m_objects.push_back(&object);
        for (const pddl::Term& constant : m_reader.m_domain.m_constants)
            m_objects.push_back(&constant);
        m_types.emplace(m_reader.m_domain);
        return true;
    }

    // The first conjunct of the step's precondition that fails in state.
    bool failing_precondition(const PlanAction& step, const State& state, WrittenCondition& failing)
    {
        for (const pddl::Structure& schema : m_reader.m_domain.m_action_defs) {
            if (schema.m_name != step.words[0] || schema.m_params.size() + 1 != step.words.size())
                continue;
            Binding binding;
            std::size_t k = 1;
            for (const pddl::Term& parameter : schema.m_params)
                binding.emplace_back(parameter.m_name, step.words[k++]);
            return first_failing(conjuncts_of(schema.m_precondition), binding, state, failing);
        }
        return false;
    }

    // The first conjunct of the goal that fails in state.
    bool failing_goal(const State& state, WrittenCondition& failing)
    {
        return first_failing(conjuncts_of(m_reader.m_goal_formula), {}, state, failing);
    }

private:
    bool first_failing(const std::vector<const pddl::Formula*>& conjuncts, const Binding& binding, const State& state,
                       WrittenCondition& failing)
    {
        std::unordered_map<std::string, int> values;
        for (const std::string& atom : state)
            values[atom] = 1;
        for (const pddl::Formula* conjunct : conjuncts) {
            pddl::FormulaPool pool;
            pddl::Formula* ground = pddl::copy_formula(conjunct, pool);
            pddl::negation_movein(ground);
            pddl::QuantifierExpansion(m_objects, *m_types, pool).formula_flattening(ground);
            pddl::walk(ground, [&](pddl::Formula* n) {
                if (n->m_type == pddl::OP_ATOM)
                    for (pddl::Term& arg : n->m_args)
                        if (!arg.m_is_const)
                            for (const auto& [parameter, value] : binding)
                                if (parameter == arg.m_name) {
                                    arg.m_value = value;
                                    break;
                                }
                return pddl::Step::DESCEND;
            });
            if (value(ground, values) == 1)
                continue;
            failing.text = ConditionPrinter(binding).text(conjunct);
            failing.atoms.clear();
            atoms_of(ground, failing.atoms);
            return true;
        }
        return false;
    }

    pddl::Reader m_reader;
    std::vector<const pddl::Term*> m_objects;  // the problem's objects, then the domain's constants
    std::optional<pddl::TypeHierarchy> m_types;
};

}  // namespace

std::string explain_failure(const PlanningInput& input, const std::vector<PlanAction>& plan)
{
    // Derived predicates and non-deterministic effects are beyond the simulation here.
    if (input.has_derived() || input.has_nondeterministic() || !small_enough(input.declarations()))
        return "";
    pddl::Reader reader;
    if (!parse(input.text(), reader))
        return "";
    std::ostringstream messages;
    pddl::Grounder grounder(reader, messages, pddl::Reading::STANDARD);
    const pddl::GroundProblem problem = grounder.grounding();
    const AtomForms forms(input.declarations());
    Explainer explainer(problem, plan, forms);
    Failure failure;
    if (!explainer.run(failure))
        return explainer.bounded() ? "Why: no initial state among the first " + std::to_string(MAX_INITIAL_STATES) +
                                         " tried shows the failure.\n"
                                   : "";

    // The condition as written: the first conjunct that fails in the failing
    // state (the ground literal or conjunct that decided the failure when
    // none is found).
    WrittenConditions written;
    WrittenCondition condition{failure.condition, failure.atoms};
    if (written.read(input.text())) {
        if (failure.step > plan.size())
            written.failing_goal(failure.state, condition);
        else
            written.failing_precondition(plan[failure.step - 1], failure.state, condition);
    }

    // The atoms the failing condition depends on: its own, and back through
    // the steps before it, the conditions of the effects that change them.
    std::set<std::string> relevant(condition.atoms.begin(), condition.atoms.end());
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
        return "Why: the goal " + condition.text + " does not hold after the last step" + from + ".\n";
    return "Why: the precondition " + condition.text + " of step " + std::to_string(failure.step) + ", " +
           plan[failure.step - 1].form + ", does not hold" + from + ".\n";
}

}  // namespace confplan
