// The translation of a grounded PDDL problem into the action language of
// dnfplan. The translator works on a planner whose grounding has run up to
// the ground laws (prepare_grounding, predicate, derived and action
// grounding) and on the reader that planner fills; it reads the laws in
// string form and the initial and goal formulas, and writes the whole domain
// text into a string, so nothing is printed before the translation succeeded.
//
// Names: every ground fluent and ground action gets one action-language
// identifier (characters outside letters, digits and "_" become "_"; a name
// that does not begin with a letter, or that is a keyword, gets the prefix
// "x"). Two atoms, or two actions, that end up with one identifier are an
// error naming both.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "planner.h"

// The action-language identifier of a ground name.
std::string al_identifier(const std::string& name);

class Translator {
public:
    explicit Translator(Planner* planner) : m_planner(planner), m_reader(planner->m_reader) {}

    // Grounds the problem and returns the whole action-language text. Ends
    // the process with an "ERROR: ..." line on unsupported input.
    std::string translate();

private:
    // What a formula amounts to: a constant, or text in the action language.
    struct Text {
        enum Kind { TRUE, FALSE, FORMULA } kind = TRUE;
        std::string text;
        bool compound = false;  // a "," or "|" at the top, so it needs parentheses inside another
    };

    void check_effects() const;
    void name_fluents();
    void name_actions();
    std::string literal(const std::string& name) const;
    std::string literals(const StringList& names) const;
    void write_laws(std::string& out) const;
    void write_init(std::string& out);
    void write_goal(std::string& out);
    Text formula_text(const Formula* f, const char* where) const;
    Text oneof_text(const Formula* oneof, const char* where) const;

    Planner* m_planner;
    Reader* m_reader;
    std::map<std::string, std::string> m_fluent_ids;  // ground fluent -> identifier
    std::map<std::string, std::string> m_action_ids;  // ground action -> identifier
    std::vector<std::string> m_action_order;          // ground actions, first law first
    std::map<std::string, int> m_init_mentions;       // ground atom -> occurrences in the initial formula
};
