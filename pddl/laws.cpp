#include "pddl/laws.h"

#include <algorithm>
#include <string_view>

namespace pddl {

bool contradictory_head(const common::Proposition& law)
{
    // Ground names begin with a letter, so the negative literals ("-" and the
    // fluent) sort before every positive one, in the order of their fluents:
    // one merge of the two runs finds a fluent in both.
    const common::StringList& head = law.effect;
    const auto positives = std::find_if(head.begin(), head.end(), [](const std::string& l) { return l[0] != '-'; });
    auto neg = head.begin();
    auto pos = positives;
    while (neg != positives && pos != head.end()) {
        const int order = std::string_view(*neg).substr(1).compare(*pos);
        if (order == 0)
            return true;
        if (order < 0)
            ++neg;
        else
            ++pos;
    }
    return false;
}

}  // namespace pddl
