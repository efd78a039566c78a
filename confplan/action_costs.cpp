/*
 * Turns the cost constructs of a domain and problem into two things: tables for pricing plans, and
 * a list of text edits that give the planners an equivalent text without numbers. read drives the
 * work in a fixed order: function declarations, then the actions' cost effects, then the values in
 * :init, then a sweep that refuses any numeric use left over, and last the guard predicates. Each
 * pass relies on the tables and edits that the earlier ones filled. Once read has returned SOLVED,
 * cheapest_step, plan_cost and cost_line work from the tables alone and need the token text no
 * more.
 */
#include "confplan/action_costs.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string_view>

namespace confplan {

namespace {

using pddl::InputError;
using pddl::PddlText;

// Costs above this are refused: sums of them stay far from overflowing.
constexpr std::uint64_t LARGEST_COST = 1'000'000'000'000'000ULL;

// "=" is not in this list because it also compares objects, as in (= ?x ?y); refuse_numeric_uses
// decides that case by looking at its arguments.
constexpr std::string_view COMPARISONS[] = {"<", ">", "<=", ">="};
// Effects under which a cost would depend on the state or on a binding of its own.
constexpr std::string_view NESTED_EFFECTS[] = {"when", "forall", "oneof"};

template <class Range>
bool contains(const Range& range, std::string_view word)
{
    return std::find(std::begin(range), std::end(range), word) != std::end(range);
}

// The items of the list that opens at i, without its head.
std::vector<std::size_t> operands(const PddlText& text, std::size_t i)
{
    std::vector<std::size_t> items = text.items(i);
    // An empty list "()" has no head to drop, and erasing from an empty vector would be undefined.
    if (!items.empty())
        items.erase(items.begin());
    return items;
}

}  // namespace

// Starts from a fresh object, so one instance can read several inputs in turn without mixing their
// tables. The functions need a pass of their own because a cost term is checked against the
// declared names and arities, and an action may stand before :functions in the file.
Status ActionCosts::read(const PddlText& text, std::size_t domain, std::size_t problem, InputError& error)
{
    *this = ActionCosts();
    m_text = &text;
    for (std::size_t section : text.items(domain))
        if (text.head(section) == ":functions")
            if (const Status status = read_functions(section, error); status != SOLVED)
                return status;
    if (!m_functions.contains("total-cost")) {
        // No costs: numeric fluents, if any, are refused as before.
        *this = ActionCosts();
        return SOLVED;
    }
    for (std::size_t section : text.items(domain)) {
        if (text.head(section) == ":requirements")
            for (std::size_t key : operands(text, section))
                if (text.is(key, ":action-costs"))
                    m_edits.push_back({key, key + 1, ""});  // read here, not by the planners
        if (text.head(section) == ":functions")
            m_edits.push_back({section, text.after(section), ""});
        else if (text.head(section) == ":action")
            if (const Status status = read_action(section, error); status != SOLVED)
                return status;
    }
    for (std::size_t section : text.items(problem)) {
        const std::string& head = text.head(section);
        const std::vector<std::size_t> items = operands(text, section);
        // The length test on the inner list holds total-cost to no arguments. A metric that fails
        // any of these tests gets no edit, so it stays in the planners' text.
        if (head == ":metric" && items.size() == 2 && text.is(items[0], "minimize") &&
            text.head(items[1]) == "total-cost" && text.items(items[1]).size() == 1) {
            // Any other metric stays, to be refused as a metric.
            m_minimise = true;
            m_edits.push_back({section, text.after(section), ""});
        } else if (head == ":init") {
            if (const Status status = read_init(section, error); status != SOLVED)
                return status;
        }
    }
    // Must come after all the reading, since it skips exactly what the edits and value items name,
    // and before add_guards. That method inserts text at the first token of a precondition, and
    // the sweep would take such an edit as leave to skip the whole precondition unchecked.
    for (std::size_t definition : {domain, problem})
        if (const Status status = refuse_numeric_uses(definition, error); status != SOLVED)
            return status;
    add_guards(domain);
    m_text = nullptr;  // the edits name its tokens; nothing else does
    return SOLVED;
}

// Walks a typed list in which "- TYPE" may follow a run of functions. "- number" is stepped over,
// and any other type is refused. With a "-" at the very end there is no type to name, so the error
// points at the dash itself.
Status ActionCosts::read_functions(std::size_t section, InputError& error)
{
    const PddlText& text = *m_text;
    const std::vector<std::size_t> items = operands(text, section);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::size_t item = items[k];
        if (text.is(item, "-")) {
            if (k + 1 < items.size() && text.is(items[k + 1], "number")) {
                ++k;
                continue;
            }
            const std::size_t type = k + 1 < items.size() ? items[k + 1] : item;
            error = {text.where(type), "object fluents (functions of type " + text.item_text(type) + ")"};
            return UNSUPPORTED;
        }
        if (!text.is_open(item) || !text.is_atom(item + 1)) {
            error = {text.where_column(item), "expected a function (NAME ?PARAMETER ...) in :functions"};
            return INPUT_ERROR;
        }
        Function function;
        function.token = item + 1;
        // Only the variables count towards the arity, so type names and dashes are passed over:
        // (road-length ?from ?to - location) has arity 2.
        for (std::size_t parameter : operands(text, item))
            function.arity += text.is_atom(parameter) && text[parameter].text.starts_with('?');
        m_functions[text[item + 1].text] = function;
    }
    return SOLVED;
}

// Collects the parameters first, because cost terms refer to them by index. Types are skipped, so
// (?v - truck ?from ?to - location) gives ?v index 0, ?from 1 and ?to 2, the same order in which a
// plan step lists its objects.
Status ActionCosts::read_action(std::size_t action, InputError& error)
{
    const PddlText& text = *m_text;
    const std::vector<std::size_t> items = text.items(action);
    if (items.size() < 2 || !text.is_atom(items[1]))
        return SOLVED;  // the semantic check or the parser names what stands here
    const std::string& name = text[items[1]].text;
    std::vector<std::string> parameters;
    for (std::size_t k = 2; k + 1 < items.size(); ++k)
        if (text.is(items[k], ":parameters") && text.is_open(items[k + 1]))
            for (std::size_t p : text.items(items[k + 1]))
                if (text.is_atom(p) && text[p].text.starts_with('?'))
                    parameters.push_back(text[p].text);
    // The entry is made even when the action turns out to have no cost effect. plan_cost tells an
    // unknown action by its absence from this map, and cheapest_step has to see the actions that
    // cost nothing.
    std::vector<Term>& terms = m_actions[name];
    for (std::size_t k = 2; k + 1 < items.size(); ++k)
        if (text.is(items[k], ":effect"))
            if (const Status status = read_effect(items[k + 1], name, parameters, true, terms, error);
                status != SOLVED)
                return status;
    m_general = m_general || !terms.empty();
    return SOLVED;
}

// Takes each increase out of the effect and records it as a term, so an action with several of
// them costs their sum. Other plain effects are passed over here; one that uses a declared
// function is caught later by refuse_numeric_uses.
Status ActionCosts::read_effect(std::size_t item, const std::string& action, const std::vector<std::string>& parameters,
                                bool whole, std::vector<Term>& terms, InputError& error)
{
    const PddlText& text = *m_text;
    // The effect's conjunction, nested or not, walked with a stack of its own.
    std::vector<std::size_t> stack{item};
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const std::string& head = text.head(i);
        if (head == "and") {
            const std::vector<std::size_t> items = operands(text, i);
            // Pushed in reverse so that the items come off the stack in the order of the text,
            // which also makes the first error reported the first one in the file.
            stack.insert(stack.end(), items.rbegin(), items.rend());
        } else if (head == "increase") {
            const std::vector<std::size_t> items = operands(text, i);
            if (items.size() != 2) {
                error = {text.where_column(i + 1), "increase takes a function and a value"};
                return INPUT_ERROR;
            }
            if (text.head(items[0]) != "total-cost" || text.items(items[0]).size() != 1) {
                error = {text.where(i), "numeric fluents (increase of " + text.item_text(items[0]) +
                                            " in the effect of action " + action + ")"};
                return UNSUPPORTED;
            }
            Term& term = terms.emplace_back();
            if (const Status status = read_term(items[1], action, parameters, term, error); status != SOLVED)
                return status;
            // Only terms that read a function need a guard, since a plain number always has a
            // value. The token is kept so that add_guards can copy the arguments as the action
            // writes them.
            if (!term.function.empty())
                m_guarded[action].push_back(items[1]);
            // An effect that is only the cost becomes the empty effect.
            m_edits.push_back({i, text.after(i), whole && i == item ? "(and)" : ""});
        } else if (contains(NESTED_EFFECTS, head)) {
            // Scans all tokens up to the matching parenthesis, so an increase is found at any
            // depth. The contents are never pushed on the stack, so this scan is the one place
            // where a cost inside such an effect is noticed.
            for (std::size_t j = i; j < text[i].partner; ++j) {
                if (text.head(j) == "increase") {
                    error = {text.where(j), "a cost within " + head + " (in the effect of action " + action +
                                                "): only the costs of whole steps are read"};
                    return UNSUPPORTED;
                }
            }
        }
    }
    return SOLVED;
}

// Fills term with either a number or a function and its arguments. With parameters ?v ?from ?to,
// the cost (road-length ?from depot) gives parameters {1, -1} and constants {"?from", "depot"}.
// total-cost itself is refused as a value because it changes from step to step, while the other
// functions keep their values from :init.
Status ActionCosts::read_term(std::size_t item, const std::string& action, const std::vector<std::string>& parameters,
                              Term& term, InputError& error)
{
    const PddlText& text = *m_text;
    if (text.is_atom(item))
        return number(item, term.number, error);
    const std::string& name = text.head(item);
    const auto function = m_functions.find(name);
    if (function == m_functions.end() || name == "total-cost") {
        error = {text.where(item), "a cost that is neither a number nor a function's value (" + text.item_text(item) +
                                       " in the effect of action " + action + ")"};
        return UNSUPPORTED;
    }
    const std::vector<std::size_t> arguments = operands(text, item);
    if (arguments.size() != function->second.arity) {
        error = {text.where_column(item + 1), "function " + name + " takes " +
                                                  std::to_string(function->second.arity) + " arguments, not " +
                                                  std::to_string(arguments.size())};
        return INPUT_ERROR;
    }
    term.function = name;
    for (std::size_t argument : arguments) {
        if (!text.is_atom(argument)) {
            error = {text.where(argument), "a cost over a function term (" + text.item_text(argument) +
                                               " in the effect of action " + action + ")"};
            return UNSUPPORTED;
        }
        const std::string& word = text[argument].text;
        const auto parameter = std::find(parameters.begin(), parameters.end(), word);
        if (word.starts_with('?') && parameter == parameters.end()) {
            error = {text.where_column(argument), "undeclared variable " + word};
            return INPUT_ERROR;
        }
        // Both vectors grow by one for each argument, so index k means the same argument in each;
        // plan_cost depends on that.
        term.parameters.push_back(word.starts_with('?') ? static_cast<int>(parameter - parameters.begin()) : -1);
        term.constants.push_back(word);
    }
    return SOLVED;
}

// Stores each value under the function name and its arguments joined by single spaces, so (=
// (road-length a b) 5) becomes "road-length a b" -> 5. plan_cost builds the same key from a step's
// objects, so the two forms must change together.
Status ActionCosts::read_init(std::size_t init, InputError& error)
{
    const PddlText& text = *m_text;
    std::vector<std::size_t> facts = operands(text, init);
    // The facts may be wrapped in a single (and ...), which is opened here.
    if (facts.size() == 1 && text.head(facts[0]) == "and")
        facts = operands(text, facts[0]);
    for (std::size_t fact : facts) {
        const std::vector<std::size_t> items = operands(text, fact);
        // Ordinary facts and equalities over undeclared names are left in place;
        // refuse_numeric_uses looks at them afterwards.
        if (text.head(fact) != "=" || items.size() != 2 || !m_functions.contains(text.head(items[0])))
            continue;
        const std::string& name = text.head(items[0]);
        std::string key = name;
        for (std::size_t argument : operands(text, items[0]))
            key += " " + (text.is_atom(argument) ? text[argument].text : text.item_text(argument));
        std::uint64_t value = 0;
        if (const Status status = number(items[1], value, error); status != SOLVED)
            return status;
        if (name == "total-cost") {
            m_initial = value;
            m_edits.push_back({fact, text.after(fact), ""});
            continue;
        }
        // A repeated fact is an error even when both values agree.
        if (!m_values.emplace(key, value).second) {
            error = {text.where_column(fact), "a second value of (" + key + ")"};
            return INPUT_ERROR;
        }
        // No edit is made yet: whether the fact is dropped or replaced by a guard fact depends on
        // whether some cost reads the function, which add_guards settles.
        m_value_items[name].push_back(fact);
    }
    return SOLVED;
}

// Sweeps the tokens in order and enters each list by stepping past its opening parenthesis, so
// nested uses are met at any depth. Items already read as costs are jumped over whole. What
// remains may not use a declared function, a comparison or an equality with a list as an argument.
Status ActionCosts::refuse_numeric_uses(std::size_t definition, InputError& error) const
{
    const PddlText& text = *m_text;
    std::set<std::size_t> read;  // items read as costs, or to be left out
    for (const pddl::TextEdit& edit : m_edits)
        read.insert(edit.first);
    // These facts have no edit at this point, so they must be added by hand, or every value in
    // :init would be refused as a function outside a cost.
    for (const auto& [name, items] : m_value_items)
        read.insert(items.begin(), items.end());
    for (std::size_t section : text.items(definition))
        if (text.head(section) == ":metric")
            read.insert(section);  // refused as a metric
    for (std::size_t i = definition; i < text[definition].partner;) {
        if (!text.is_open(i) || read.contains(i)) {
            i = read.contains(i) ? text.after(i) : i + 1;
            continue;
        }
        const std::string& head = text.head(i);
        std::string use;
        if (m_functions.contains(head))
            use = "the function " + head + " outside a cost";
        else if (contains(COMPARISONS, head))
            use = "a comparison " + text.item_text(i);
        else if (head == "=")
            for (std::size_t argument : operands(text, i))
                if (text.is_open(argument))
                    use = "an equality of numbers " + text.item_text(i);
        if (!use.empty()) {
            error = {text.where(i), "numeric fluents (" + use + ")"};
            return UNSUPPORTED;
        }
        ++i;
    }
    return SOLVED;
}

// Makes the planners' text say where each function that a cost reads has a value. For road-length
// it declares (road-length-has-value ?x1 ?x2), turns (= (road-length a b) 5) into
// (road-length-has-value a b), and adds (road-length-has-value ?from ?to) to the precondition of
// an action that reads (road-length ?from ?to). The number is gone from that text, so a value of 0
// counts as a value like any other.
void ActionCosts::add_guards(std::size_t domain)
{
    const PddlText& text = *m_text;
    std::set<std::string> taken;  // predicate and function names
    std::size_t predicates = 0;
    std::size_t first_action = 0;
    for (std::size_t section : text.items(domain)) {
        if (text.head(section) == ":predicates") {
            predicates = section;
            for (std::size_t p : operands(text, section))
                taken.insert(text.head(p));
        }
        if (text.head(section) == ":action" && first_action == 0)
            first_action = section;
    }
    for (const auto& [name, function] : m_functions)
        taken.insert(name);
    // A predicate per function that a cost reads, declared after the others.
    std::string declarations;
    for (const auto& [action, terms] : m_actions) {
        for (const Term& term : terms) {
            // A guard already set means an earlier term declared the predicate, so each function
            // gets one declaration however many actions read it.
            if (term.function.empty() || !m_functions[term.function].guard.empty())
                continue;
            Function& function = m_functions[term.function];
            function.guard = term.function + "-has-value";
            // insert fails while the name is in use, so a dash is added until it is new:
            // road-length-has-value, then road-length-has-value-. The name that succeeds is
            // reserved by the same call.
            while (!taken.insert(function.guard).second)
                function.guard += "-";
            declarations += "(" + function.guard;
            for (std::size_t k = 0; k < function.arity; ++k)
                declarations += " ?x" + std::to_string(k + 1);
            declarations += ")";
        }
    }
    // No cost reads a function, so no guards are needed and the values in :init are simply
    // removed.
    if (declarations.empty()) {
        for (const auto& [name, items] : m_value_items)
            for (std::size_t item : items)
                m_edits.push_back({item, text.after(item), ""});
        return;
    }
    // An edit whose two tokens are equal replaces nothing and only inserts before that token; here
    // that is just inside the closing parenthesis of :predicates. Index 0 can stand for "no such
    // section" because the domain's own opening parenthesis comes before its sections. In the
    // other branch first_action is set, since a declaration arises only from an action's term.
    if (predicates != 0)
        m_edits.push_back({text[predicates].partner, text[predicates].partner, declarations});
    else
        m_edits.push_back({first_action, first_action, "(:predicates " + declarations + ")"});
    // Where a function has a value, its predicate holds.
    for (const auto& [name, items] : m_value_items) {
        const std::string& guard = m_functions[name].guard;
        for (std::size_t item : items) {
            const std::size_t term = text.items(item)[1];
            // Cuts the opening parenthesis and the function name from the term's text and puts the
            // guard in their place, keeping the arguments. A function that no cost reads has no
            // guard, so its fact becomes empty text.
            const std::string fact = guard.empty() ? "" : "(" + guard + text.item_text(term).substr(1 + name.size());
            m_edits.push_back({item, text.after(item), fact});
        }
    }
    // Each action that reads a function is applicable only where it has a value.
    for (std::size_t section : text.items(domain)) {
        const std::vector<std::size_t> items = text.items(section);
        if (text.head(section) != ":action" || items.size() < 2 || !m_guarded.contains(text[items[1]].text))
            continue;
        std::string atoms;
        for (std::size_t term : m_guarded[text[items[1]].text]) {
            const std::string atom = "(" + m_functions[text.head(term)].guard +
                                     text.item_text(term).substr(1 + text.head(term).size());
            // An action that reads the same term twice gets one atom. The search compares whole
            // atoms, closing parenthesis included, so an atom is not mistaken for a longer one
            // that begins alike.
            if (atoms.find(atom) == std::string::npos)
                atoms += " " + atom;
        }
        std::size_t effect = 0;
        bool guarded = false;
        for (std::size_t k = 2; k < items.size() && !guarded; ++k) {
            if (text.is(items[k], ":effect") && effect == 0)
                effect = items[k];
            if (!text.is(items[k], ":precondition") || k + 1 >= items.size())
                continue;
            const std::size_t condition = items[k + 1];
            // An empty precondition "()" is replaced as a whole, because wrapping it would leave
            // an empty list inside the conjunction.
            if (text.is_open(condition) && text[condition].partner == condition + 1) {
                m_edits.push_back({condition, condition + 2, "(and" + atoms + ")"});
            } else {
                // Two insertions wrap the condition without touching its tokens: (at ?v ?from)
                // becomes (and (at ?v ?from) (road-length-has-value ?from ?to)). This works for
                // any form of condition, including one that is already a conjunction.
                m_edits.push_back({condition, condition, "(and"});
                m_edits.push_back({text.after(condition), text.after(condition), atoms + ")"});
            }
            guarded = true;
        }
        // Without a precondition a new one goes in front of the :effect keyword. That keyword
        // exists, since the action is in m_guarded only because a cost was read from its effect.
        if (!guarded)
            m_edits.push_back({effect, effect, ":precondition (and" + atoms + ")"});
    }
}

// Accepts whole numbers, also when written with a fraction of zeros: "5" and "5.0" both give 5.
// "5.5" is UNSUPPORTED, while "-3", ".5" and "1.2.3" are input errors. value is written only on
// success.
Status ActionCosts::number(std::size_t token, std::uint64_t& value, InputError& error) const
{
    const std::string& word = (*m_text)[token].text;
    const std::size_t point = word.find('.');
    const std::string whole = word.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : word.substr(point + 1);
    const bool digits = !whole.empty() && whole.find_first_not_of("0123456789") == std::string::npos &&
                        fraction.find_first_not_of("0123456789") == std::string::npos;
    const std::string where = m_text->where_column(token);
    if (word.starts_with('-') || !digits) {
        error = {where, (word.starts_with('-') ? "a negative cost (" : "a cost that is no number (") + word + ")"};
        return INPUT_ERROR;
    }
    if (fraction.find_first_not_of('0') != std::string::npos) {
        error = {where, "a cost that is not a whole number (" + word + ")"};
        return UNSUPPORTED;
    }
    // Leading zeros are skipped so that they do not count towards the length: "007" starts at
    // index 2. For "000" the search finds nothing, and the minimum picks the last digit, which
    // leaves "0".
    const std::size_t first = std::min(whole.find_first_not_of('0'), whole.size() - 1);
    // The length test must come first: 10^15 has 16 digits, and any number of 16 digits fits in 64
    // bits, so stoull cannot throw for being out of range.
    if (whole.size() - first > 16 || std::stoull(whole.substr(first)) > LARGEST_COST) {
        error = {where, "a cost above 10^15 (" + word + ")"};
        return UNSUPPORTED;
    }
    value = std::stoull(whole.substr(first));
    return SOLVED;
}

// Takes the least value of each function separately, so the result is a lower bound that no single
// binding need reach. If road-length has the values 5 and 3 and an action costs that plus 1, the
// action counts as 4. The result is 0 when no action can be applied.
std::uint64_t ActionCosts::cheapest_step() const
{
    // The least value of each function, then the least sum over the actions
    // that can be applied (a function without values makes its actions inapplicable).
    std::map<std::string, std::uint64_t> least;
    for (const auto& [key, value] : m_values) {
        // A function without arguments has a key with no space; find then returns npos and substr
        // keeps the whole key.
        const std::string name = key.substr(0, key.find(' '));
        const auto [it, added] = least.emplace(name, value);
        if (!added)
            it->second = std::min(it->second, value);
    }
    std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
    for (const auto& [action, terms] : m_actions) {
        std::uint64_t cost = 0;
        bool applicable = true;
        for (const Term& term : terms) {
            const auto value = least.find(term.function);
            applicable = applicable && (term.function.empty() || value != least.end());
            // value may be the end iterator once applicable is false, so it is read only while
            // applicable still holds. The partial sum of an inapplicable action is thrown away
            // below.
            cost += term.function.empty() ? term.number : applicable ? value->second : 0;
        }
        if (applicable)
            cheapest = std::min(cheapest, cost);
    }
    return cheapest == std::numeric_limits<std::uint64_t>::max() ? 0 : cheapest;
}

// Prices the steps from their text alone and does not check that the plan can be executed. With
// the term (road-length ?from ?to) of an action over ?v ?from ?to, the step (drive t1 a b) picks
// objects 1 and 2 and looks up "road-length a b". On failure cost holds only the sum so far and
// must not be used.
bool ActionCosts::plan_cost(const std::vector<std::string>& plan, std::uint64_t& cost, std::string& reason) const
{
    cost = m_initial;
    for (const std::string& step : plan) {
        std::string words = step;
        std::replace(words.begin(), words.end(), '(', ' ');
        std::replace(words.begin(), words.end(), ')', ' ');
        // PDDL names do not depend on case, so a step is put in lower case before its name and
        // objects are looked up.
        for (char& c : words)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::istringstream in(words);
        std::string name;
        in >> name;
        std::vector<std::string> objects;
        for (std::string object; in >> object;)
            objects.push_back(object);
        const auto action = m_actions.find(name);
        if (action == m_actions.end()) {
            reason = name + " is not an action of the domain";
            return false;
        }
        for (const Term& term : action->second) {
            if (term.function.empty()) {
                cost += term.number;
                continue;
            }
            std::string key = term.function;
            for (std::size_t k = 0; k < term.parameters.size(); ++k) {
                const int p = term.parameters[k];
                // Guards the index into objects, since a step read from a plan may name fewer
                // objects than the action has parameters.
                if (p >= 0 && static_cast<std::size_t>(p) >= objects.size()) {
                    reason = step + " lacks objects";
                    return false;
                }
                key += " " + (p >= 0 ? objects[static_cast<std::size_t>(p)] : term.constants[k]);
            }
            const auto value = m_values.find(key);
            if (value == m_values.end()) {
                reason = "(" + key + ") has no value in :init, so the cost of " + step + " is undefined";
                return false;
            }
            cost += value->second;
        }
    }
    return true;
}

// Without cost effects the plan's length is reported and the cost argument is ignored, so even a
// starting value of total-cost does not show in the line.
std::string ActionCosts::cost_line(std::size_t length, std::uint64_t cost) const
{
    return m_general ? "; cost = " + std::to_string(cost) + " (general cost)"
                     : "; cost = " + std::to_string(length) + " (unit cost)";
}

}  // namespace confplan
