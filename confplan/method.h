// The methods of the portfolio and how a finished run of a planner is read:
//   exact         pddl2al's translation searched by dnfplan (complete);
//   tags          the translation searched by dnfplan --search tags (sound,
//                 not complete);
//   approx-ph     approxplan -ph -c (possible-hold approximation);
//   approx-pc     approxplan -pc -c (possible-change approximation);
//   exact-ff, approx-ph-ff, approx-pc-ff
//                 the same with --search ff, greedy best-first on a relaxed
//                 plan with helpful actions.
// All read a conformant problem in the standard way: one-of means exactly
// one, and atoms the initial state does not mention are false.
#pragma once

#include <string>
#include <vector>

#include "confplan/child.h"

namespace confplan {

enum class Method { EXACT, APPROX_PH, APPROX_PC, EXACT_FF, APPROX_PH_FF, APPROX_PC_FF, TAGS };

// The default schedule, in order of start.
inline const std::vector<Method> SCHEDULE = {Method::EXACT,        Method::TAGS,      Method::APPROX_PH,
                                             Method::EXACT_FF,     Method::APPROX_PH_FF, Method::APPROX_PC,
                                             Method::APPROX_PC_FF};

const char* method_name(Method method);
bool parse_method(const std::string& name, Method& method);
// Weight of a method in the time split when methods must wait for a core;
// 0: it only gets the time that the others leave.
int method_weight(Method method);
// Whether the method searches pddl2al's translation with dnfplan.
bool uses_translation(Method method);
// Whether ending without a plan proves that there is none.
bool is_complete(Method method);
// The planner's --search option for the method; empty for its default search.
const char* search_option(Method method);

enum class Outcome { NOT_RUN, PLAN, UNSOLVABLE, NO_PLAN, TIME_OUT, MEMORY_OUT, ERROR, CRASH, STOPPED, INVALID, NOT_FOR_INPUT };

const char* outcome_name(Outcome outcome);

// The programs the methods run, beside confplan's own executable.
struct Programs {
    std::string approxplan;
    std::string dnfplan;
    std::string pddl2al;
    // Finds them next to this executable, as installed, or in their folders
    // of a build tree; false, with `missing` set, when one is absent.
    bool find(std::string& missing);
};

// How a planner run ended. `memory_limited`: the run had an address-space
// limit, so an abort or a segmentation fault is taken as memory running
// out. Exit status 0 counts as NO_PLAN when standard output says "No plan
// was found." (or that the tag search ended without a plan), as PLAN when
// `plan_file` exists, else as ERROR.
Outcome read_outcome(const Child& child, bool memory_limited, const std::string& plan_file, std::string& message);

// The first line of a file that begins with "ERROR", or else its first
// non-empty line.
std::string error_line(const std::string& path);

// Whether some line of the file contains `text`.
bool file_contains(const std::string& path, const std::string& text);

}  // namespace confplan
