#include "translator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "exit_status.h"

namespace {

// Words the action language reserves; a name equal to one gets the prefix.
const std::set<std::string> KEYWORDS = {"fluent", "action",     "if",        "causes",
                                        "executable", "impossible", "initially", "goal"};

[[noreturn]] void fail(const std::string& message)
{
    std::cout.flush();
    std::cerr << "ERROR: " << message << std::endl;
    std::exit(EXIT_INPUT_ERROR);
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

bool is_contradictory(const StringList& literals)
{
    for (const std::string& l : literals)
        if (l[0] != '-' && literals.count("-" + l) != 0)
            return true;
    return false;
}

std::string ground_name(const Formula* atom)
{
    std::string name = *atom->m_pred;
    for (const Term& t : atom->m_args) {
        name += '_';
        name += t.m_value;
    }
    return name;
}

bool is_equality(const Formula* f) { return f->m_pred != nullptr && *f->m_pred == "equal"; }

// How often each ground atom occurs in f.
std::map<std::string, int> atom_mentions(const Formula* f)
{
    std::map<std::string, int> counts;
    std::vector<const Formula*> stack;
    if (f != nullptr)
        stack.push_back(f);
    while (!stack.empty()) {
        const Formula* n = stack.back();
        stack.pop_back();
        if (n->m_type == OP_ATOM && !is_equality(n))
            ++counts[ground_name(n)];
        if (n->m_left != nullptr)
            stack.push_back(n->m_left);
        if (n->m_right != nullptr)
            stack.push_back(n->m_right);
    }
    return counts;
}

// The operands of the chain of f's operator under f, left to right.
std::vector<const Formula*> chain_operands(const Formula* f)
{
    std::vector<const Formula*> operands;
    std::vector<const Formula*> stack{f};
    while (!stack.empty()) {
        const Formula* n = stack.back();
        stack.pop_back();
        if (n == nullptr)
            continue;
        if (n->m_type != f->m_type) {
            operands.push_back(n);
            continue;
        }
        stack.push_back(n->m_right);
        stack.push_back(n->m_left);
    }
    return operands;
}

// The atoms of f when f is an atom or a conjunction of literals, in order;
// otherwise none.
std::vector<std::string> positive_conjuncts(const Formula* f)
{
    const std::vector<const Formula*> operands =
        f->m_type == OP_AND ? chain_operands(f) : std::vector<const Formula*>{f};
    std::vector<std::string> atoms;
    for (const Formula* o : operands) {
        if (o->m_type != OP_ATOM)
            return {};
        if (!o->m_negated && !is_equality(o))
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
    if (m_reader->m_domain.m_requirements.m_has_constraints)
        fail(":constraints is not supported.");
    m_planner->prepare_grounding();
    m_reader->m_fluents = m_planner->predicate_grounding();
    m_planner->derived_grounding();
    m_planner->action_grounding();
    if (m_planner->m_undeclared_variables > 0)
        fail("The problem uses undeclared variables (each named above).");
    check_effects();
    name_fluents();
    name_actions();

    std::string out = "% Domain " + m_reader->m_domain_name + ", problem " + m_reader->m_problem_name +
                      ", translated from PDDL.\n\n";
    for (const std::string& f : m_reader->m_fluents)
        out += "fluent " + m_fluent_ids.at(f) + ";\n";
    out += '\n';
    for (const std::string& a : m_action_order)
        out += "action " + m_action_ids.at(a) + ";\n";
    out += '\n';
    write_laws(out);
    out += '\n';
    write_init(out);
    out += '\n';
    write_goal(out);
    return out;
}

void Translator::check_effects() const
{
    // A one-of or a disjunction in an effect chooses among outcomes, which a
    // dynamic law cannot say; the conditions of "when" may be any formula.
    struct Item {
        const Formula* f;
        bool effect;
    };
    for (const Structure& s : m_reader->m_domain.m_action_defs) {
        std::vector<Item> stack;
        if (s.m_precondition != nullptr)
            stack.push_back({s.m_precondition, false});
        if (s.m_effect != nullptr)
            stack.push_back({s.m_effect, true});
        while (!stack.empty()) {
            const Item item = stack.back();
            stack.pop_back();
            const Formula* n = item.f;
            if (n->m_type == OP_ONEOF || n->m_type == OP_UNKNOWN) {
                const char* what = n->m_type == OP_ONEOF ? "A non-deterministic effect (oneof)"
                                                        : "A non-deterministic effect (unknown)";
                if (!item.effect)
                    what = n->m_type == OP_ONEOF ? "A oneof" : "An unknown";
                fail(std::string(what) + " in action " + s.m_name + " is not supported.");
            }
            if (item.effect && (n->m_type == OP_OR || n->m_type == OP_EXIST))
                fail("A disjunctive effect in action " + s.m_name + " is not supported.");
            if (n->m_type == OP_WHEN) {
                if (n->m_left != nullptr)
                    stack.push_back({n->m_left, false});
                if (n->m_right != nullptr)
                    stack.push_back({n->m_right, item.effect});
                continue;
            }
            if (n->m_left != nullptr)
                stack.push_back({n->m_left, item.effect});
            if (n->m_right != nullptr)
                stack.push_back({n->m_right, item.effect});
        }
    }
}

void Translator::name_fluents()
{
    std::map<std::string, std::string> owner;  // identifier -> ground fluent
    for (const std::string& f : m_reader->m_fluents) {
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
    for (const Proposition& p : m_reader->m_propositions) {
        // A law with a contradictory head is dropped; an action only such laws
        // mention does not exist.
        if (p.n_type == STATIC || is_contradictory(p.effect) || m_action_ids.count(p.act_name) != 0)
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
    const bool negative = name[0] == '-';
    auto it = m_fluent_ids.find(negative ? name.substr(1) : name);
    if (it == m_fluent_ids.end())
        fail("Literal " + name + " is undeclared.");
    return negative ? "-" + it->second : it->second;
}

std::string Translator::literals(const StringList& names) const
{
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty())
            out += ", ";
        out += literal(n);
    }
    return out;
}

void Translator::write_laws(std::string& out) const
{
    std::set<std::string> has_exec;
    for (const Proposition& p : m_reader->m_propositions) {
        // A head with a literal and its complement is dropped, as the planner does.
        if (is_contradictory(p.effect))
            continue;
        const std::string body = p.precond.empty() ? "" : " if " + literals(p.precond);
        switch (p.n_type) {
        case STATIC:
            if (!p.effect.empty())
                out += literals(p.effect) + body + ";\n";
            break;
        case DYNAMIC:
            if (!p.effect.empty())
                out += m_action_ids.at(p.act_name) + " causes " + literals(p.effect) + body + ";\n";
            break;
        case EXECUTABILITY:
            out += "executable " + m_action_ids.at(p.act_name) + body + ";\n";
            has_exec.insert(p.act_name);
            break;
        case IMPOSSIBILITY:
            out += "impossible " + m_action_ids.at(p.act_name) + body + ";\n";
            break;
        }
    }
    // A precondition that always holds: the action is executable everywhere
    // (the law also makes the action known to dnfplan).
    for (const std::string& a : m_action_order)
        if (has_exec.count(a) == 0)
            out += "executable " + m_action_ids.at(a) + ";\n";
}

void Translator::write_init(std::string& out)
{
    Formula* init = m_reader->m_init_formula;
    negation_movein(init);
    m_planner->formula_flattening(init);
    m_init_mentions = atom_mentions(init);

    bool written = false;
    if (init != nullptr) {
        const std::vector<const Formula*> conjuncts =
            init->m_type == OP_AND ? chain_operands(init) : std::vector<const Formula*>{init};
        for (const Formula* c : conjuncts) {
            const Text t = formula_text(c, "the initial state");
            if (t.kind == Text::FALSE)
                fail("The initial state formula can never hold.");
            if (t.kind == Text::FORMULA) {
                out += "initially " + t.text + ";\n";
                written = true;
            }
        }
    }

    // Closed world, as approxplan -c reads it.
    for (const std::string& f : m_planner->closed_world_false(init)) {
        out += "initially -" + m_fluent_ids.at(f) + ";\n";
        written = true;
    }

    // The action language needs one initial statement; any tautology will do.
    if (!written) {
        if (m_reader->m_fluents.empty())
            fail("The problem has no fluents; the action language needs at least one.");
        const std::string& id = m_fluent_ids.at(*m_reader->m_fluents.begin());
        out += "initially " + id + " | -" + id + ";\n";
    }
}

void Translator::write_goal(std::string& out)
{
    Formula* goal = m_reader->m_goal_formula;
    negation_movein(goal);
    m_planner->formula_flattening(goal);
    if (goal == nullptr)
        return;
    const std::vector<const Formula*> conjuncts =
        goal->m_type == OP_AND ? chain_operands(goal) : std::vector<const Formula*>{goal};
    for (const Formula* c : conjuncts) {
        const Text t = formula_text(c, "the goal");
        if (t.kind == Text::FALSE)
            fail("The goal can never hold.");
        if (t.kind == Text::FORMULA)
            out += "goal " + t.text + ";\n";
    }
}

namespace {

// Joins parts with "," (conjunction) or "|" (disjunction), folding constants.
template <class Text>
Text combine(bool conjunction, const std::vector<Text>& parts)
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
    Text t;
    switch (f->m_type) {
    case OP_ATOM:
        if (is_equality(f)) {
            bool same = true;
            for (const Term& arg : f->m_args)
                same = same && arg.m_value == f->m_args.front().m_value;
            t.kind = same != f->m_negated ? Text::TRUE : Text::FALSE;
            return t;
        }
        t.kind = Text::FORMULA;
        if (f->m_negated)
            t.text = '-';
        t.text += literal(ground_name(f));
        return t;
    case OP_AND:
    case OP_OR: {
        std::vector<Text> parts;
        for (const Formula* operand : chain_operands(f))
            parts.push_back(formula_text(operand, where));
        return combine(f->m_type == OP_AND, parts);
    }
    case OP_ONEOF:
        return oneof_text(f, where);
    case OP_FORALL:  // left over only when no object qualifies
        return t;
    case OP_EXIST:
        t.kind = Text::FALSE;
        return t;
    case OP_WHEN:
        unsupported("A conditional effect (when)", where);
    case OP_UNKNOWN:
    case OP_NOT:
        unsupported("A negation of an unknown", where);
    case OP_IMPLY:
        unsupported("An implication", where);
    }
    unsupported("An unknown construct", where);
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
    // is then at one place only.
    const std::vector<const Formula*> alts = Planner::oneof_alternatives(oneof);
    const std::map<std::string, int> inside = atom_mentions(oneof);
    std::vector<Text> negated;
    std::vector<std::map<std::string, int>> mentions;
    for (const Formula* alt : alts) {
        Formula copy;
        copy_formula(alt, &copy);
        copy.negation();
        negated.push_back(formula_text(&copy, where));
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
                if (denied.insert(atom).second) {
                    Text t{Text::FORMULA, "-", false};
                    t.text += literal(atom);
                    parts.push_back(std::move(t));
                }
            }
            if (!implied)
                parts.push_back(negated[j]);
        }
        cases.push_back(combine(true, parts));
    }
    if (cases.empty())
        return Text();  // a one-of without alternatives says nothing
    return combine(false, cases);
}
