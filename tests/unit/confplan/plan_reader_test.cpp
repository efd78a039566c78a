// The plan lines --validate reads: the forms planners print, and lines that
// are no action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "confplan/plan_reader.h"

namespace {

// Each line goes to read_plan_line by itself, and the return value must say whether it held an
// action. An optional step number or time before the action and a bracketed duration after it are
// dropped, and names come out in lower case.
TEST(PlanReader, ReadsTheFormsPlannersPrint)
{
    struct Case {
        const char* line;
        std::vector<std::string> forms;  // empty: not an action line
    };
    // Several actions may share one line, as in "4: (pick b1 room) (drop b1 hall)", which gives
    // two forms in order. Other text before or after the action, nested or unclosed parentheses
    // and an empty pair make the whole line no action.
    const Case cases[] = {
        {"(pick b1 room)", {"(pick b1 room)"}},
        {"pick b1 room", {"(pick b1 room)"}},
        {"3: (PICK B1 Room)", {"(pick b1 room)"}},
        {"step 0: PICK B1 ROOM", {"(pick b1 room)"}},
        {"      12: PICK B1 ROOM", {"(pick b1 room)"}},
        {"(pick b1 room) [1]", {"(pick b1 room)"}},
        {"0.000: (pick b1 room) [1.000]", {"(pick b1 room)"}},
        {"4: (pick b1 room) (drop b1 hall)", {"(pick b1 room)", "(drop b1 hall)"}},
        {"(pick b1 room", {}},
        {"(pick (b1) room)", {}},
        {"()", {}},
        {"found plan: (pick b1 room)", {}},
        {"(pick b1 room) extra", {}},
        {"(pick b1 room) [1", {}},
    };
    for (const Case& c : cases) {
        std::vector<confplan::PlanAction> actions;
        const bool read = confplan::read_plan_line(c.line, 7, actions);
        EXPECT_EQ(read, !c.forms.empty()) << c.line;
        if (!read)
            continue;
        std::vector<std::string> forms;
        // The 7 passed in must come back on each action read from the line.
        for (const confplan::PlanAction& a : actions) {
            forms.push_back(a.form);
            EXPECT_EQ(a.line, 7);
        }
        EXPECT_EQ(forms, c.forms) << c.line;
    }
}

}  // namespace
