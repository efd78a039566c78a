// The PDDL reader: the single global record of one parse. The parser writes it
// once, in its final action; grounding and building later fill the string form
// of the ground problem (the first members). Nothing resets it.
#pragma once

#include <string>

#include "define.h"
#include "domain.h"
#include "formula.h"

class Reader {
public:
    // String form of the ground problem, filled after the parse.
    std::string m_domain_name;
    StringList m_fluents;
    StringList m_actions;  // never filled by approxplan
    PropositionList m_propositions;
    StringList2 m_init;
    StringList m_goal;

    // Parse result.
    pDomain m_domain;
    std::string m_problem_name;
    std::string m_problem_domain_name;  // never compared with m_domain_name
    TermList m_objects;
    Formula* m_init_formula = nullptr;  // null for an empty init
    Formula* m_goal_formula = nullptr;

    // Parses the standard input into this reader; 0 when the input is accepted.
    // Syntax and scanner errors end the process.
    int read();
};
