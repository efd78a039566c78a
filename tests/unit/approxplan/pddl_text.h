// Helpers of the approxplan unit tests: parsing PDDL text into a reader and a
// compact text form of formula trees.
#pragma once

#include <cstdio>
#include <string>

#include "parse_actions.h"
#include "reader.h"

// Parses text as the whole input file into a fresh reader.
inline Reader parse_text(const std::string& text)
{
    Reader reader;
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    parse_pddl(in, &reader);
    std::fclose(in);
    return reader;
}

// A domain d with the given sections followed by a problem p.
inline std::string pddl_file(const std::string& domain_items,
                             const std::string& problem_items = "(:init (and)) (:goal (and))")
{
    return "(define (domain d) " + domain_items + ")\n(define (problem p) (:domain d) " +
           problem_items + ")\n";
}

// Tree text: "_" for null; an atom as pred(args), "!" in front when negated;
// other nodes as kind[bound variables](left,right).
inline std::string tree(const Formula* f)
{
    if (f == nullptr)
        return "_";
    if (f->m_type == OP_ATOM) {
        std::string out = (f->m_negated ? "!" : "") + *f->m_pred;
        if (f->m_args.empty())
            return out;
        out += "(";
        bool first = true;
        for (const Term& t : f->m_args) {
            out += (first ? "" : ",") + t.m_name;
            first = false;
        }
        return out + ")";
    }
    static const char* const names[] = {"and", "or", "imply", "not", "forall",
                                        "exists", "when", "atom", "unknown", "oneof"};
    std::string out = names[f->m_type];
    if (!f->m_vars.empty()) {
        out += "[";
        for (const Term& t : f->m_vars)
            out += t.m_name;
        out += "]";
    }
    return out + "(" + tree(f->m_left) + "," + tree(f->m_right) + ")";
}
