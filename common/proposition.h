// Laws in string form, as the readers hand them to the planners: literal names
// in ordered sets, so that equal laws compare equal and print in one order.
#pragma once

#include <list>
#include <set>
#include <string>

namespace common {

using StringList = std::set<std::string>;
using StringList2 = std::set<StringList>;

enum PropositionType { STATIC = 0, DYNAMIC = 1, EXECUTABILITY = 2, IMPOSSIBILITY = 3 };

// One law in string form.
struct Proposition {
    PropositionType n_type = STATIC;
    std::string act_name;
    StringList precond;
    StringList effect;
};

using PropositionList = std::list<Proposition>;

}  // namespace common
