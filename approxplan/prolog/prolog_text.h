// Conversions of PDDL identifiers and variables into Prolog text.
#pragma once

#include <string>

namespace approx {

// Lowered, "-" as "_", with "vek_" in front unless it then begins with "neg".
std::string strlowercase(const std::string& s);
// Raised, "-" as "_", "?" as a blank: ?x becomes " X".
std::string strvar(const std::string& s);
// Lowered, "-" as "_", always with "vek_" in front.
std::string vek_name(const std::string& s);

}  // namespace approx
