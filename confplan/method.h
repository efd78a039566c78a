// The methods of the portfolio as one table, a row per method: how much of
// the time it gets, whether its search is complete, what it reads (pddl2al's
// translation or the rewritten PDDL problem), which planner runs it and with
// what arguments. The order of the rows is the default schedule. Every
// method reads a conformant problem in the standard way: one-of means exactly
// one, and atoms the initial state does not mention are false.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace confplan {

// The planners the methods and the validation run.
enum class Program { APPROXPLAN, DNFPLAN };

// What a planner reads: pddl2al's translation of the problem, or the problem
// as rewritten for the planners.
enum class Input { TRANSLATION, PDDL };

struct Method {
    std::string_view name;
    // Weight in the time split when methods must wait for a core; 0: it only
    // gets the time that the others leave.
    int weight = 0;
    // Whether a search that meets every belief state without a plan proves
    // that there is none. An approximation's search, which is not, proves it
    // in a run where approxplan --prove reports one (every state it met was
    // complete, on which the approximation is exact).
    bool complete = false;
    // With two or more jobs, it keeps its core to the end of the time limit.
    bool keeps_core = false;
    // Its planner takes --bound N (only plans of fewer than N actions), so
    // --anytime restarts it below the shortest plan found so far.
    bool takes_bound = false;
    // Its planner takes --weight W (a search ordered by path length plus W
    // times the estimate), so --anytime restarts it with lower and lower
    // weights, for shorter plans.
    bool takes_weight = false;
    // Its planner takes --optimal (a search for a shortest plan that says
    // when it has proved one): --anytime restarts it so once its lowest
    // weight has found a plan, or a weighted search below the bound has given up.
    bool takes_optimal = false;
    Input input = Input::PDDL;
    Program program = Program::APPROXPLAN;
    // The planner's arguments after the input file; the portfolio adds where
    // the plan goes and where the result file goes (--result), from which it
    // reads how the run ended.
    std::vector<std::string_view> arguments;
    // A method of the translation that searches non-deterministic effects:
    // pddl2al writes them as outcome laws, and its planner reads them with
    // --nondeterministic. The others end "not for this input" on them.
    bool outcomes = false;
};

// "dnfplan" or "approxplan".
const char* program_name(Program program);

// Every method, in the order of the default schedule.
const std::vector<Method>& methods();

// The method of a name; null when there is none.
const Method* find_method(std::string_view name);

// "exact, tags, ... or approx-pc-ff", for messages.
std::string method_names();

// The programs the methods run, beside confplan's own executable.
struct Programs {
    std::string approxplan;
    std::string dnfplan;
    std::string pddl2al;
    // Their builds with 32-bit literals, for problems with more fluents than
    // 16-bit literals number (empty when absent), and whether they are in use.
    std::string approxplan_wide;
    std::string dnfplan_wide;
    bool wide = false;
    // Finds them next to this executable, as installed, or in their folders
    // of a build tree; false, with `missing` set, when one of the first
    // three is absent.
    bool find(std::string& missing);
    const std::string& path(Program program) const
    {
        if (wide)
            return program == Program::DNFPLAN ? dnfplan_wide : approxplan_wide;
        return program == Program::DNFPLAN ? dnfplan : approxplan;
    }
    // Switches to the wide builds for a problem of `fluents` fluents that
    // 16-bit literals cannot number; false when they are in use already,
    // absent, or not needed.
    bool widen_for(std::size_t fluents);
};

}  // namespace confplan
