// The translation of a PDDL conformant problem into the action language of
// dnfplan. The translator grounds the parsed problem with the pddl library
// (by reachability, or fully over every binding when asked) and writes the
// whole domain text into a string, so nothing is printed before the
// translation succeeded.
//
// Names: every ground fluent and ground action gets one action-language
// identifier (characters outside letters, digits and "_" become "_"; a name
// that does not begin with a letter, or that is a keyword, gets the prefix
// "x"). Two atoms, or two actions, that end up with one identifier are an
// error naming both.
//
// With merge_complements, each pair of complementary atoms (pddl/
// complementary_atoms.h) becomes one fluent: the larger atom is written as
// the negation of the smaller, and an initial disjunction of a fluent and
// its negation, which says nothing, is left out.
//
// The text of formulas and literals is the FormulaWriter's
// (pddl2al/formula_writer.h); the translator grounds, names and orders.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/proposition.h"
#include "pddl/formula.h"
#include "pddl/ground_problem.h"
#include "pddl/reader.h"
#include "pddl2al/formula_writer.h"

namespace al {

// The action-language identifier of a ground name.
std::string al_identifier(const std::string& name);

class Translator {
public:
    // reader must hold a parse; the translation grounds it in place. With
    // full_grounding every binding is grounded (pddl::Grounder), otherwise
    // only what relaxed reachability keeps (pddl::ReachabilityGrounder).
    // With summary set, a grounding summary line goes there.
    explicit Translator(pddl::Reader& reader, bool full_grounding = false, std::ostream* summary = nullptr,
                        bool merge_complements = false)
        : m_reader(reader), m_full_grounding(full_grounding), m_summary(summary),
          m_merge_complements(merge_complements)
    {
    }
    Translator(const Translator&) = delete;  // the writer refers to the tables
    Translator& operator=(const Translator&) = delete;

    // Grounds the problem and returns the whole action-language text. Ends
    // the process with an "ERROR: ..." line on unsupported input.
    std::string translate();
    // Non-deterministic effects are written as outcome laws (dnfplan
    // --nondeterministic), over the full grounding, without merged
    // complements (which assume deterministic laws).
    void set_nondeterministic(bool nondeterministic) { m_nondeterministic = nondeterministic; }

private:
    void ground();
    void check_actions() const;
    void merge_complements();
    void name_fluents();
    void name_actions();
    void write_laws(std::string& out) const;
    void write_outcomes(std::string& out) const;
    void write_init(std::string& out);
    void write_goal(std::string& out) const;

    pddl::Reader& m_reader;
    bool m_full_grounding;
    std::ostream* m_summary;
    bool m_merge_complements;
    bool m_nondeterministic = false;
    pddl::GroundProblem m_problem;
    std::map<std::string, std::string> m_fluent_ids;  // ground fluent -> identifier
    std::map<std::string, std::string> m_action_ids;  // ground action -> identifier
    std::vector<std::string> m_action_order;          // ground actions, first law first
    std::map<std::string, int> m_init_mentions;       // ground atom -> occurrences in the initial formula
    std::map<std::string, std::string> m_complement;  // merged atom -> the atom it is the negation of
    FormulaWriter m_writer{m_fluent_ids, m_complement, m_init_mentions};
};

}  // namespace al
