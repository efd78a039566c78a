// The result a program hands back to the process that started it, under
// --result FILE: one JSON object, written when the program ends by exit()
// or by returning from main, so that the caller reads how a run ended
// without reading the program's messages. A program that ends by a signal or
// by running out of memory writes none; its exit status tells that end.
//
//   {"program": "dnfplan", "status": "plan", "plan": ["a", "b"],
//    "statistics": {"expansions": 12}}
//
// Fields beside "program" and "status", each only where it applies:
//   "plan"            the actions of the plan file the run wrote (the plan
//                     found, or reduced), in order;
//   "step"            the step (from 1) where an execution stopped;
//   "line"            the line of the plan file that names an unknown action;
//   "executed"        the steps an execution went through;
//   "checked"         a reduced plan checked again as a whole, and valid;
//   "sampled_states"  the sampled initial states that admit no plan;
//   "belief_states"   the belief states of a search over complete states
//                     that ended without a plan, which proves there is none;
//   "fluents"         with status "limit": the fluents of an input that has
//                     more than the program's literals can number;
//   "message"         the error line the run ended with (the first one it
//                     printed), or what else it says of its end;
//   "limit"           which limit of the program the input passes;
//   "column"          with "line": where in the input an error is;
//   "what"            with "line": the error without its place;
//   "statistics"      counts and seconds of the run, by name.
// A reader skips fields it does not know.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The statuses, as the file writes them.
namespace result_status {
// A search.
inline constexpr const char* PLAN = "plan";
inline constexpr const char* SHORTEST_PLAN = "shortest plan";  // a plan proved shortest
inline constexpr const char* NO_PLAN = "no plan";              // every reachable belief state met
inline constexpr const char* GAVE_UP = "gave up";              // a search that proves nothing ended
// An execution of a plan.
inline constexpr const char* VALID = "valid";
inline constexpr const char* NOT_EXECUTABLE = "not executable";
inline constexpr const char* GOAL_MISSED = "goal missed";
inline constexpr const char* UNKNOWN_ACTION = "unknown action";
// A reduction: PLAN, or the given plan did not reach the goal.
inline constexpr const char* NOT_REDUCED = "not reduced";
// A translation written in full.
inline constexpr const char* TRANSLATED = "translated";
// An input read (and checked) without an error.
inline constexpr const char* READ = "read";
// The input passes a limit of the program ("message": which one).
inline constexpr const char* LIMIT = "limit";
// Anything else that ended the run ("message": the error line).
inline constexpr const char* ERROR = "error";
}  // namespace result_status

// The result of this process. open_result names the file and the program;
// before it, every setter does nothing, so a program without --result runs
// as it always has.
void open_result(const std::string& path, std::string_view program);
void set_result_status(std::string_view status);
void set_result_plan(const std::vector<std::string>& actions);
void set_result_number(std::string_view field, long value);
void set_result_flag(std::string_view field, bool value);
void set_result_message(std::string_view message);
void set_result_text(std::string_view field, std::string_view text);
void set_result_statistic(std::string_view name, double value);
// An error: status ERROR with its line, unless an error was noted already
// (the first one says why the run ended).
void note_result_error(std::string_view line);
// A limit the input passes: status LIMIT, the error line and what the limit is.
void note_result_limit(std::string_view line, std::string_view what);
// Writes the file now (also done at the exit); false when it cannot be written.
bool write_result();

// A result as read back.
struct Result {
    std::string program;
    std::string status;
    std::string message;
    std::string limit;
    std::string what;
    std::vector<std::string> plan;
    bool has_plan = false;
    long step = -1;  // -1: not given
    long line = -1;
    long column = -1;
    long executed = -1;
    long sampled_states = -1;
    long belief_states = -1;
    long fluents = -1;
    bool checked = false;
    std::map<std::string, double> statistics;
};

// Reads the result file at path. False, with `error` set, when it is missing
// or is not such an object (a field of the wrong type, text after it).
bool read_result(const std::string& path, Result& result, std::string& error);
// The same from the text of a file.
bool parse_result(std::string_view text, Result& result, std::string& error);

}  // namespace common
