// The literal representations of dnfplan.
//
// A literal is a 16-bit number: fluent k has the positive literal 2k and the
// negative literal 2k+1 (common/literal.h). States and DNF terms hold literal
// sets as bit sets over all literal numbers; effects and conditions, which
// are tested once per state, hold them as flat ascending lists.
#pragma once

#include "common/literal.h"

#include <boost/dynamic_bitset.hpp>

#include <vector>

namespace dnf {

using common::complement;
using common::Literal;
using common::Literals;

using Bitset = boost::dynamic_bitset<>;
using LiteralList = std::vector<Literal>;

// Writes a literal as its fluent number, with a leading "-" when negative.
void print(Literal l);
// Writes the literals of a bit set in ascending order, separated by ",".
void print(const Bitset& literals);

}  // namespace dnf
