// Literal numbers shared by both planners: fluent k has the positive literal
// 2k and the negative literal 2k+1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

namespace common {

// 16-bit literals keep states small; the wide builds of the planners take
// 32-bit ones for domains with more fluents.
#ifdef COMMON_WIDE_LITERALS
using Literal = std::uint32_t;
#else
using Literal = std::uint16_t;
#endif
// The fluents that literals can number: 32768 with 16 bits.
constexpr std::size_t MAX_FLUENTS = std::size_t{1} << (8 * sizeof(Literal) - 1);
using Literals = std::set<Literal>;

inline Literal complement(Literal l) { return static_cast<Literal>(l ^ 1u); }

}  // namespace common
