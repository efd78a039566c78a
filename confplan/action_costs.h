// Action costs (:action-costs): what each step of a plan costs, and whether
// the problem asks for cheap plans with (:metric minimize (total-cost)).
//
// An action costs the sum of its (increase (total-cost) VALUE) effects, each
// VALUE a whole number or a function term over the action's parameters and
// constants, (road-length ?from ?to), whose values the (= (road-length a b) 5)
// facts of :init give. Such a value never changes, so a step's cost depends
// on its objects only, and a plan's cost is the value :init gives total-cost
// (0 without one) plus the costs of its steps.
//
// The planners search without costs: they read the text with the cost
// constructs left out (:functions, the increase effects, :metric and the
// values in :init). An action whose cost term has no value for a binding is
// not applicable with it, as PDDL reads an undefined value; the text the
// planners read says so with a static predicate that holds where the
// function has a value, a precondition of the action.
//
// Only costs are read: a file that declares no total-cost function is left
// to the checks of numeric fluents as it was, and one that does has every
// other numeric construct refused (a function outside a cost, a comparison,
// another numeric effect, a cost under when, forall or oneof, a cost that is
// not a whole number, or a metric other than minimising total-cost).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "confplan/status.h"
#include "pddl/pddl_text.h"

namespace confplan {

class ActionCosts {
public:
    // Reads the cost constructs of the definitions that open at tokens
    // domain and problem. SOLVED when there are none or all are read;
    // UNSUPPORTED or INPUT_ERROR, with the error set, otherwise.
    Status read(const pddl::PddlText& text, std::size_t domain, std::size_t problem, pddl::InputError& error);

    // The edits that make the text the planners read (pddl::PddlText::edited).
    const std::vector<pddl::TextEdit>& edits() const { return m_edits; }
    // Whether the domain has costs: some action has a cost effect.
    bool general() const { return m_general; }
    // Whether plans compete on cost: (:metric minimize (total-cost)).
    bool minimise() const { return m_minimise; }
    // The value of total-cost before the first step.
    std::uint64_t initial() const { return m_initial; }
    // The least cost a step can have (0 when an action has no cost effect).
    std::uint64_t cheapest_step() const;

    // The cost of a plan whose steps are "(schema object ...)". False, with
    // `reason` set, when a step is no action of the domain or its cost has
    // no value.
    bool plan_cost(const std::vector<std::string>& plan, std::uint64_t& cost, std::string& reason) const;
    // The plan files' last line: "; cost = N (general cost)" with costs,
    // "; cost = N (unit cost)" without.
    std::string cost_line(std::size_t length, std::uint64_t cost) const;

private:
    // One increase of an action: a number, or a function over arguments,
    // each the parameter of that index or, at -1, the constant beside it.
    struct Term {
        std::uint64_t number = 0;
        std::string function;  // empty: the number
        std::vector<int> parameters;
        std::vector<std::string> constants;
    };
    struct Function {
        std::size_t arity = 0;
        std::string guard;  // the predicate that holds where it has a value; empty: unused in costs
        std::size_t token = 0;
    };

    Status read_functions(std::size_t section, pddl::InputError& error);
    Status read_action(std::size_t action, pddl::InputError& error);
    Status read_effect(std::size_t item, const std::string& action, const std::vector<std::string>& parameters,
                       bool whole, std::vector<Term>& terms, pddl::InputError& error);
    Status read_term(std::size_t item, const std::string& action, const std::vector<std::string>& parameters,
                     Term& term, pddl::InputError& error);
    Status read_init(std::size_t init, pddl::InputError& error);
    Status refuse_numeric_uses(std::size_t definition, pddl::InputError& error) const;
    void add_guards(std::size_t domain);
    Status number(std::size_t token, std::uint64_t& value, pddl::InputError& error) const;

    const pddl::PddlText* m_text = nullptr;
    std::map<std::string, Function> m_functions;
    std::map<std::string, std::vector<Term>> m_actions;  // every action, with its cost terms
    std::map<std::string, std::vector<std::size_t>> m_guarded;  // action -> its function terms' tokens
    std::map<std::string, std::uint64_t> m_values;  // "road-length a b" -> its value in :init
    std::map<std::string, std::vector<std::size_t>> m_value_items;  // function -> its items in :init
    std::vector<pddl::TextEdit> m_edits;
    bool m_general = false;
    bool m_minimise = false;
    std::uint64_t m_initial = 0;
};

}  // namespace confplan
