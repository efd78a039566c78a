// The Prolog export: writes the parsed PDDL domain and problem as the Prolog
// program pddl2pl.pl in the working directory, and notes the file on standard
// output. It reads the reader's records as parsed, so it runs before
// grounding rewrites them; it changes nothing. A file that cannot be opened
// is reported on standard error and the export writes nothing.
#pragma once

#include <fstream>

#include "pddl/domain.h"
#include "pddl/formula.h"
#include "pddl/reader.h"

namespace approx {

class PrologExport {
public:
    explicit PrologExport(const pddl::Reader& reader) : m_reader(reader) {}

    void convert_pddl_to_pl();

private:
    void print_objects(const pddl::TermList& objects);
    void print_consts(const pddl::TermList& constants);
    void print_types_rules(const pddl::TypeList& types);
    void print_predicates(const pddl::AtomList& predicates);
    void print_actions_def(const pddl::StructureList& actions);
    void print_actions_pre(const pddl::StructureList& actions);
    void print_actions_eff(const pddl::StructureList& actions);
    void print_init(const pddl::Formula* init);
    void print_goal(const pddl::Formula* goal);

    const pddl::Reader& m_reader;
    std::ofstream m_pl_stream;
};

}  // namespace approx
