// Helpers of the unit tests over the pddl library: parsing PDDL text into a
// reader, grounding it, and a compact text form of formula trees, DNFs and laws.
#pragma once

#include <cstdio>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "common/proposition.h"
#include "pddl/formula.h"
#include "pddl/ground_problem.h"
#include "pddl/grounding.h"
#include "pddl/reader.h"

namespace pddl_test {

// Parses text as the whole input file into a fresh reader; with
// nondeterministic_effects a one-of in an effect is read.
inline std::unique_ptr<pddl::Reader> parse_text(const std::string& text, std::ostream& messages = std::cout,
                                                bool nondeterministic_effects = false)
{
    auto reader = std::make_unique<pddl::Reader>();
    reader->m_nondeterministic_effects = nondeterministic_effects;
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    reader->read(in, messages);
    std::fclose(in);
    return reader;
}

// A parse and its grounding; the ground problem points into the reader.
struct Grounded {
    std::unique_ptr<pddl::Reader> reader;
    pddl::GroundProblem problem;

    explicit Grounded(const std::string& text, bool nondeterministic_effects = false)
        : reader(parse_text(text, std::cout, nondeterministic_effects)),
          problem(pddl::Grounder(*reader, std::cout).grounding())
    {
    }
};

// A domain d with the given sections followed by a problem p.
inline std::string pddl_file(const std::string& domain_items,
                             const std::string& problem_items = "(:init (and)) (:goal (and))")
{
    return "(define (domain d) " + domain_items + ")\n(define (problem p) (:domain d) " + problem_items + ")\n";
}

// Tree text: "_" for null; an atom as pred(args), "!" in front when negated;
// other nodes as kind[bound variables](left,right). Recursive: test trees are small.
inline std::string tree(const pddl::Formula* f)
{
    if (f == nullptr)
        return "_";
    if (f->m_type == pddl::OP_ATOM) {
        std::string out = (f->m_negated ? "!" : "") + *f->m_pred;
        if (f->m_args.empty())
            return out;
        out += "(";
        bool first = true;
        for (const pddl::Term& t : f->m_args) {
            out += (first ? "" : ",") + t.m_name;
            first = false;
        }
        return out + ")";
    }
    static const char* const names[] = {"and", "or", "not", "forall", "exists", "when", "atom", "oneof"};
    std::string out = names[f->m_type];
    if (!f->m_vars.empty()) {
        out += "[";
        for (const pddl::Term& t : f->m_vars)
            out += t.m_name;
        out += "]";
    }
    return out + "(" + tree(f->m_left) + "," + tree(f->m_right) + ")";
}

inline std::string text_of(const common::StringList2& dnf)
{
    std::string out;
    for (const common::StringList& term : dnf) {
        out += "{";
        bool first = true;
        for (const std::string& l : term) {
            if (!first)
                out += ",";
            out += l;
            first = false;
        }
        out += "}";
    }
    return out;
}

inline std::string text_of(const common::PropositionList& laws)
{
    static const char* const kinds[] = {"static", "dynamic", "exec", "imposs"};
    std::string out;
    for (const common::Proposition& p : laws) {
        out += std::string(kinds[p.n_type]) + " " + p.act_name + " [";
        bool first = true;
        for (const std::string& l : p.precond) {
            if (!first)
                out += ",";
            out += l;
            first = false;
        }
        out += "] -> [";
        first = true;
        for (const std::string& l : p.effect) {
            if (!first)
                out += ",";
            out += l;
            first = false;
        }
        out += "]\n";
    }
    return out;
}

}  // namespace pddl_test
