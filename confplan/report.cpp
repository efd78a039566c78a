/*
 * Turns the facts of a run into text, in two separate ways. Log lines go to standard error one at
 * a time and are flushed at once, while the record is built whole in memory as a JSON object and
 * then written to its file in one go. The small formatters for seconds, MiB and limits serve the
 * log's wording; the JSON has its own helpers for strings and numbers.
 */
#include "confplan/report.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "confplan/child.h"

namespace confplan {

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, because where char is signed the bytes of UTF-8 text would be negative and fall
    // under the control character test below; so they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The value must be finite, since JSON has no form for infinity or NaN.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

namespace {

// A log line; a line that cannot be written (the reader of standard error
// is gone) stops the run.
void write_line(const std::string& text)
{
    std::cerr << "confplan: " << text << std::endl;
    if (!std::cerr) {
        // A failed stream ignores further output, so its state is reset for later lines to be
        // tried again.
        std::cerr.clear();
        note_output_failure();
    }
}

}  // namespace

void Log::info(const std::string& text) const
{
    if (!m_quiet)
        write_line(text);
}

void Log::error(const std::string& text) const { write_line(text); }

std::string mib_text(double mib)
{
    return std::to_string(static_cast<long>(std::lround(mib))) + " MiB";
}

// Each limit is left out when it is not set: 12 seconds with 0 MiB gives " (time limit 12.00 s)".
// The leading space lets callers append the result directly.
std::string limits_text(double seconds, std::size_t mib)
{
    std::string text;
    if (std::isfinite(seconds))
        text = "time limit " + seconds_text(seconds) + " s";
    if (mib > 0)
        text += (text.empty() ? "" : ", ") + std::string("memory limit ") + std::to_string(mib) + " MiB";
    return text.empty() ? text : " (" + text + ")";
}

std::string seconds_text(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

bool RunRecord::write_json(const std::string& path) const
{
    std::ostringstream out;
    out << "{\n  \"inputs\": [";
    for (std::size_t k = 0; k < inputs.size(); ++k)
        out << (k ? ", " : "") << quoted(inputs[k]);
    out << "],\n  \"domain\": " << quoted(domain) << ",\n  \"problem\": " << quoted(problem)
        << ",\n  \"objects\": " << objects;
    out << ",\n  \"ground_atoms\": " << (atoms < 0 ? "null" : std::to_string(atoms));
    out << ",\n  \"ground_actions\": " << (actions < 0 ? "null" : std::to_string(actions));
    out << ",\n  \"methods\": [";
    for (std::size_t k = 0; k < methods.size(); ++k) {
        const MethodResult& m = methods[k];
        out << (k ? "," : "") << "\n    {\"method\": " << quoted(m.method)
            << ", \"outcome\": " << quoted(outcome_name(m.outcome)) << ", \"time_s\": " << number(m.seconds)
            << ", \"peak_mib\": " << number(m.peak_mib);
        if (!m.message.empty())
            out << ", \"message\": " << quoted(m.message);
        out << "}";
    }
    out << (methods.empty() ? "]" : "\n  ]");
    // An empty plan_method means no plan, whatever the plan vector holds. As "validated" is
    // written as a constant true, plan_method may be set only for a validated plan.
    if (plan_method.empty()) {
        out << ",\n  \"plan\": null";
    } else {
        out << ",\n  \"plan\": {\"method\": " << quoted(plan_method) << ", \"length\": " << plan.size()
            << ", \"cost\": " << cost << ", \"general_cost\": " << (cost_line.ends_with("(general cost)") ? "true" : "false")
            << ", \"original_length\": " << original_length << ", \"reduced\": " << (reduced ? "true" : "false")
            << ", \"shortest\": " << (shortest ? "true" : "false") << ", \"cheapest\": " << (cheapest ? "true" : "false")
            << ", \"validated\": true, \"actions\": [";
        for (std::size_t k = 0; k < plan.size(); ++k)
            out << (k ? ", " : "") << quoted(plan[k]);
        out << "]}";
    }
    out << ",\n  \"status\": " << static_cast<int>(status) << ",\n  \"status_text\": " << quoted(status_text(status));
    if (!message.empty())
        out << ",\n  \"message\": " << quoted(message);
    out << ",\n  \"time_s\": " << number(seconds) << "\n}\n";

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // Closing flushes the buffer, so a failure such as a full disk shows in the state returned
    // next.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace confplan
