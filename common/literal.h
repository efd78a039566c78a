// Literal numbers shared by both planners: fluent k has the positive literal
// 2k and the negative literal 2k+1.
#pragma once

#include <cstdint>
#include <set>

namespace common {

using Literal = std::uint16_t;
using Literals = std::set<Literal>;

inline Literal complement(Literal l) { return static_cast<Literal>(l ^ 1u); }

}  // namespace common
