// Grounding: instantiates a parsed domain over the objects of its problem.
// It names every ground fluent, normalises every derived rule and action
// (negations moved in, quantifiers expanded) and runs through every binding
// of its parameters, the first parameter varying slowest; each complete
// binding binds the formulas in place and becomes laws in string form. Then
// it normalises the goal and the initial formula.
//
// The grounder works on the reader's records and rewrites them: after
// grounding, every argument holds the object of the last binding visited.
//
// A predicate's fluents are its atoms over the objects of its declared
// types; under the standard reading those types restrict nothing, so each
// argument position also takes every object that an atom of the domain or
// problem may put there.
#pragma once

#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/proposition.h"
#include "pddl/ground_problem.h"
#include "pddl/normalise.h"
#include "pddl/reading.h"
#include "pddl/reader.h"
#include "pddl/type_hierarchy.h"

namespace pddl {

class Grounder {
public:
    // reader must hold a parse; an undeclared variable is reported on messages.
    // Under the standard reading the goal's negations are moved in too.
    Grounder(Reader& reader, std::ostream& messages, Reading reading = Reading::DIALECT);
    Grounder(const Grounder&) = delete;
    Grounder& operator=(const Grounder&) = delete;

    // Runs once. The ground problem points into the reader's formulas.
    GroundProblem grounding();

private:
    common::StringList predicate_grounding() const;
    // Per predicate (interned name) and argument position, which of
    // m_objects an atom written in the formulas may put there: a constant
    // written there, or each object a parameter written there may be bound to.
    using WrittenArguments = std::unordered_map<const std::string*, std::vector<std::vector<char>>>;
    WrittenArguments written_arguments() const;
    void derived_grounding();
    void action_grounding();
    // Normalises each structure's formulas in place, then runs through its bindings.
    void structure_grounding(StructureList& structures);
    // Binds the parameter at position depth (from 1) to each qualifying
    // object in turn; a complete binding goes on to formula_grounding.
    void parameter_grounding(Structure& s, unsigned depth);
    // Binds every atom of f; false when one has a variable that is no parameter.
    bool formula_grounding(Formula* f);
    bool term_grounding(Formula* f);
    // The laws of one ground action or derived rule.
    void add_proposition(const Structure& s);
    // Negations moved in: as the dialect moves them, or all the way under the standard reading.
    void normalise_negations(Formula* f) const
    {
        if (m_reading == Reading::STANDARD)
            negation_movein_all(f);
        else
            negation_movein(f);
    }
    void add_conditional(const Formula* f, common::Proposition* p, common::PropositionList& laws);

    Reader& m_reader;
    std::ostream& m_messages;
    Reading m_reading;
    TypeHierarchy m_types;
    std::vector<const Term*> m_objects;  // the problem's objects, then the domain's constants
    QuantifierExpansion m_expansion;
    // Parameter name -> bound object of the binding being finished; the first
    // parameter of a name wins.
    std::vector<std::pair<const std::string*, const std::string*>> m_binding;
    GroundProblem m_problem;
};

}  // namespace pddl
