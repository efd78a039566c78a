// Types shared by both planners: literal numbers, string sets, laws in string
// form and the run enumerations.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

namespace common {

// Fluent k has the positive literal 2k and the negative literal 2k+1.
using Literal = std::uint16_t;
using Literals = std::set<Literal>;

inline Literal complement(Literal l) { return static_cast<Literal>(l ^ 1u); }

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
using RawPlan = std::list<std::string>;

enum Semantics { PC = 0, PH = 1 };
enum Task { SEARCH = 0, DOPLAN = 1 };
enum Algorithm { GREEDY = 0 };

}  // namespace common
