// The literal table of a planning problem: fluent k of the ascending fluent
// names has the positive literal 2k, named by the fluent, and the negative
// literal 2k+1, named "-" and the fluent. Filled once, then only read.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "common/literal.h"
#include "common/proposition.h"

namespace approx {

using common::Literal;
using common::Literals;

class LiteralTable {
public:
    // Numbers the fluents; more than a Literal can number end the run.
    void build(const common::StringList& fluents);

    // The literal of a name; an unknown name ends the run.
    Literal ground(const std::string& name) const;
    Literals ground(const common::StringList& names) const;
    // The name of a literal; empty for a number beyond the table.
    const std::string& convert(Literal l) const;

    // Number of literals, twice the number of fluents.
    std::size_t size() const { return m_literal_names.size(); }

private:
    std::map<std::string, Literal> m_map;
    std::vector<std::string> m_literal_names;  // by number
};

}  // namespace approx
