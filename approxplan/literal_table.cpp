/*
 * Numbers the declared fluents and translates between names and literals in both directions. The
 * map and the name list are filled together by build, which must run before any lookup. An
 * undeclared name ends the process with an error, while a number past the table does not.
 */
#include "approxplan/literal_table.h"

#include <cstdio>
#include <cstdlib>

#include "common/exit_status.h"
#include "common/result_file.h"

namespace approx {

namespace {

[[noreturn]] void undeclared_literal(const std::string& name)
{
    std::printf("ERROR: Literal %s is undeclared.\nCheck the fluent declaration.\n\n", name.c_str());
    common::note_result_error("ERROR: Literal " + name + " is undeclared.");
    std::fflush(stdout);
    std::exit(common::EXIT_INPUT_ERROR);
}

[[noreturn]] void too_many_fluents(std::size_t n)
{
    std::printf("ERROR: Too many fluents: %zu (at most %zu).\n", n, common::MAX_FLUENTS);
    const std::string limit = "Too many fluents: " + std::to_string(n) + " (at most " + std::to_string(common::MAX_FLUENTS) + ")";
    common::note_result_limit("ERROR: " + limit + ".", limit);
    common::set_result_number("fluents", static_cast<long>(n));
    std::fflush(stdout);
    std::exit(common::EXIT_INPUT_ERROR);
}

}  // namespace

void LiteralTable::build(const common::StringList& fluents)
{
    if (fluents.size() > common::MAX_FLUENTS)
        too_many_fluents(fluents.size());
    m_literal_names.reserve(2 * fluents.size());
    // Numbering follows list order from 0: the third fluent p gets 4 and -p gets 5. Names are
    // appended in step, so a literal is its own index there, provided the table starts empty.
    Literal k = 0;
    for (const std::string& name : fluents) {
        m_map.emplace(name, static_cast<Literal>(2 * k));
        m_map.emplace("-" + name, static_cast<Literal>(2 * k + 1));
        m_literal_names.push_back(name);
        m_literal_names.push_back("-" + name);
        ++k;
    }
}

Literal LiteralTable::ground(const std::string& name) const
{
    auto it = m_map.find(name);
    // The error call never returns, so the iterator is valid below.
    if (it == m_map.end())
        undeclared_literal(name);
    return it->second;
}

Literals LiteralTable::ground(const common::StringList& names) const
{
    Literals ls;
    for (const std::string& name : names)
        ls.insert(ground(name));
    return ls;
}

const std::string& LiteralTable::convert(Literal l) const
{
    // Static, so that the reference returned for a number out of range outlives the call.
    static const std::string none;
    return l < m_literal_names.size() ? m_literal_names[l] : none;
}

}  // namespace approx
