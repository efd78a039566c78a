// The parse of one PDDL file, a domain definition followed by its problem:
// the records of both, and the pool and name table that own their formula
// nodes and predicate names. read() fills it once. Grounding later rewrites
// the formulas of the structures, init and goal in place, so a reader of the
// formulas as parsed (the Prolog export) runs before it. Not copyable, since
// the records point into the pool and the name table.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <unordered_set>

#include "pddl/domain.h"
#include "pddl/formula.h"

namespace pddl {

class Reader {
public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Parses the whole of `in`. Notices and non-fatal errors (unsupported
    // constraints, an undeclared type) go to `messages`. Syntax and scanner
    // errors end the process.
    void read(std::FILE* in, std::ostream& messages);

    // The one stored copy of a predicate name.
    const std::string* intern(std::string name) { return &*m_names.insert(std::move(name)).first; }
    FormulaPool& pool() { return m_pool; }

    // Set before read: a "oneof" in an effect is read as a non-deterministic
    // effect (a node of kind OP_ONEOF whose alternatives are effects) rather
    // than refused as a syntax error.
    bool m_nondeterministic_effects = false;
    // Set before read: an empty (and) or (or) of a condition or goal is a
    // node of its own (an and or or without operands: true, false), so that
    // the standard reading can tell an empty (or) from a missing formula.
    bool m_standard_reading = false;

    std::string m_domain_name;
    pDomain m_domain;
    std::string m_problem_name;
    TermList m_objects;                 // the problem's objects, in the order of the text
    Formula* m_init_formula = nullptr;  // null for an empty init
    Formula* m_goal_formula = nullptr;  // null for an empty goal

private:
    FormulaPool m_pool;
    std::unordered_set<std::string> m_names;
};

}  // namespace pddl
