/*
 * Collects what a run has to tell and writes it as one JSON object, and reads such an object back.
 * The setters fill one record shared by the whole process and do nothing before open_result has
 * named the file. An exit handler then turns the record into text, so values may be replaced until
 * the run ends. Reading uses a recursive-descent parser that keeps the first fault with its byte
 * position and lets every later step fail quietly.
 */
#include "common/result_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace common {

namespace {

// What this process will write, in the order it is written.
struct Pending {
    bool open = false;
    // Set by the first error or limit noted; later notes are then ignored, so the first cause
    // stays in the result. The plain setters do not look at it.
    bool error_noted = false;
    std::string path;
    std::string program;
    std::string status;
    std::string message;
    // Tells an empty plan, written as [], from no plan at all, which leaves the field out.
    bool has_plan = false;
    std::vector<std::string> plan;
    // The second part goes into the output as it stands, so a string must pass through quoted()
    // first.
    std::vector<std::pair<std::string, std::string>> fields;  // name, JSON text
    std::vector<std::pair<std::string, double>> statistics;
};

Pending& pending()
{
    static Pending result;
    return result;
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Replaces the value of a field already present, so no name is added twice and the field keeps its
// first position. It does not test whether a result is open; its callers do.
void set_field(std::string_view name, std::string text)
{
    for (auto& [field, value] : pending().fields) {
        if (field == name) {
            value = std::move(text);
            return;
        }
    }
    pending().fields.emplace_back(std::string(name), std::move(text));
}

// std::atexit takes a function that returns nothing, which write_result does not fit.
void write_at_exit() { write_result(); }

}  // namespace

void open_result(const std::string& path, std::string_view program)
{
    // The record must exist before the handler is registered. Static objects and exit handlers are
    // undone in reverse order, so the record is then still alive when write_at_exit runs.
    Pending& result = pending();
    // A second call changes the path and program but registers no second handler.
    if (!result.open)
        std::atexit(write_at_exit);
    result.open = true;
    result.path = path;
    result.program = program;
}

void set_result_status(std::string_view status)
{
    if (pending().open)
        pending().status = status;
}

void set_result_plan(const std::vector<std::string>& actions)
{
    if (!pending().open)
        return;
    pending().has_plan = true;
    pending().plan = actions;
}

void set_result_number(std::string_view field, long value)
{
    if (pending().open)
        set_field(field, std::to_string(value));
}

void set_result_flag(std::string_view field, bool value)
{
    if (pending().open)
        set_field(field, value ? "true" : "false");
}

void set_result_message(std::string_view message)
{
    if (pending().open)
        pending().message = message;
}

void set_result_text(std::string_view field, std::string_view text)
{
    if (pending().open)
        set_field(field, quoted(text));
}

void set_result_statistic(std::string_view name, double value)
{
    if (!pending().open)
        return;
    // Statistics are kept apart from the fields because they go into an object of their own; a
    // repeated name replaces the earlier number.
    for (auto& [field, number] : pending().statistics) {
        if (field == name) {
            number = value;
            return;
        }
    }
    pending().statistics.emplace_back(std::string(name), value);
}

void note_result_error(std::string_view line)
{
    Pending& result = pending();
    if (!result.open || result.error_noted)
        return;
    result.error_noted = true;
    result.status = result_status::ERROR;
    result.message = line;
}

// Shares error_noted with note_result_error, so whichever of the two is called first decides the
// status and message. The "limit" field is set only when this note is the one that counts.
void note_result_limit(std::string_view line, std::string_view what)
{
    Pending& result = pending();
    if (!result.open || result.error_noted)
        return;
    result.error_noted = true;
    result.status = result_status::LIMIT;
    result.message = line;
    set_field("limit", quoted(what));
}

// The whole text is built before the file is opened, which empties an existing file. With no
// result open there is nothing to do, and that counts as success.
bool write_result()
{
    const Pending& result = pending();
    if (!result.open)
        return true;
    // A run that ends without having set a status is recorded as an error, so an early exit does
    // not pass for a completed run.
    std::string text = "{\"program\": " + quoted(result.program) + ", \"status\": " +
                       quoted(result.status.empty() ? result_status::ERROR : result.status);
    if (!result.message.empty())
        text += ", \"message\": " + quoted(result.message);
    if (result.has_plan) {
        text += ", \"plan\": [";
        for (std::size_t k = 0; k < result.plan.size(); ++k)
            text += (k ? ", " : "") + quoted(result.plan[k]);
        text += "]";
    }
    for (const auto& [field, value] : result.fields)
        text += ", " + quoted(field) + ": " + value;
    if (!result.statistics.empty()) {
        text += ", \"statistics\": {";
        for (std::size_t k = 0; k < result.statistics.size(); ++k) {
            char number[64];
            // Seventeen significant digits are enough for a double to be read back as the same
            // value.
            std::snprintf(number, sizeof number, "%.17g", result.statistics[k].second);
            text += (k ? ", " : "") + quoted(result.statistics[k].first) + ": " + number;
        }
        text += "}";
    }
    text += "}\n";
    std::FILE* file = std::fopen(result.path.c_str(), "w");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes the
    // buffer, so some write errors appear only here.
    return std::fclose(file) == 0 && written;
}

// ---- Reading

namespace {

// A JSON reader of just what a result holds; every fault makes `ok` false.
class ResultParser {
public:
    explicit ResultParser(std::string_view text) : m_text(text) {}

    // Starts from an empty result and fills it field by field; a name that occurs twice keeps the
    // last value, and unknown names are skipped. After a fault the result may hold the fields read
    // so far, so it counts only when this returns true.
    bool parse(Result& result, std::string& error)
    {
        result = Result();
        bool has_status = false;
        object([&](const std::string& name) {
            if (name == "program")
                result.program = string();
            else if (name == "status")
                result.status = string(), has_status = true;
            else if (name == "message")
                result.message = string();
            else if (name == "limit")
                result.limit = string();
            else if (name == "what")
                result.what = string();
            else if (name == "column")
                result.column = count();
            else if (name == "plan")
                result.plan = strings(), result.has_plan = true;
            else if (name == "step")
                result.step = count();
            else if (name == "line")
                result.line = count();
            else if (name == "executed")
                result.executed = count();
            else if (name == "sampled_states")
                result.sampled_states = count();
            else if (name == "belief_states")
                result.belief_states = count();
            else if (name == "fluents")
                result.fluents = count();
            else if (name == "checked")
                result.checked = boolean();
            else if (name == "statistics")
                object([&](const std::string& statistic) { result.statistics[statistic] = number(); });
            else
                skip();
        });
        blanks();
        // Only blanks may follow the closing brace; a second object in the same text is a fault.
        if (m_ok && m_at != m_text.size())
            fault("text after the object");
        // The status is the one field that must be present.
        if (m_ok && !has_status)
            fault("no status");
        if (!m_ok)
            error = m_error;
        return m_ok;
    }

private:
    // Only the first fault is recorded, since later ones mostly follow from it. m_ok never becomes
    // true again, which is what ends the loops of the other methods.
    void fault(const std::string& what)
    {
        if (m_ok)
            m_error = what + " at byte " + std::to_string(m_at);
        m_ok = false;
    }

    void blanks()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\t' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // Skips blanks but leaves the character itself unread. The '\0' at the end of the text differs
    // from every character the parser asks for.
    char peek()
    {
        blanks();
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }

    // Consumes c only if it comes next. It also fails after a fault, so a loop over commas cannot
    // go on.
    bool take(char c)
    {
        if (!m_ok || peek() != c)
            return false;
        ++m_at;
        return true;
    }

    void expect(char c)
    {
        if (!take(c))
            fault(std::string("'") + c + "' expected");
    }

    // Calls member once per field, placed just after the colon, and member must read exactly one
    // value. For {"line": 3} it gets "line", count() moves past the 3, no comma follows, and the
    // closing brace is consumed. A comma before the brace is a fault, because a name must follow
    // it.
    template <class Member>
    void object(Member member)
    {
        expect('{');
        if (take('}'))
            return;
        do {
            const std::string name = string();
            expect(':');
            // Without this test member would run with a broken name and could set a field.
            if (!m_ok)
                return;
            member(name);
        } while (m_ok && take(','));
        expect('}');
    }

    std::string string()
    {
        std::string out;
        // Blanks are skipped before the opening quote only; from here on each byte belongs to the
        // string.
        expect('"');
        while (m_ok) {
            if (m_at >= m_text.size()) {
                fault("unterminated string");
                break;
            }
            const char c = m_text[m_at++];
            if (c == '"')
                break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) {
                fault("unterminated string");
                break;
            }
            const char e = m_text[m_at++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case '"': case '\\': case '/': out += e; break;
            case 'u': {
                // Only the control characters the writer escapes.
                const std::string hex(m_text.substr(m_at, 4));
                char* end = nullptr;
                const long code = std::strtol(hex.c_str(), &end, 16);
                if (hex.size() != 4 || *end != '\0' || code >= 0x80) {
                    fault("unsupported escape");
                    break;
                }
                out += static_cast<char>(code);
                m_at += 4;
                break;
            }
            default: fault("bad escape");
            }
        }
        return out;
    }

    std::vector<std::string> strings()
    {
        std::vector<std::string> out;
        expect('[');
        if (take(']'))
            return out;
        do
            out.push_back(string());
        while (m_ok && take(','));
        expect(']');
        return out;
    }

    double number()
    {
        blanks();
        // strtod needs text that ends in a null, which a view does not promise, so a short piece
        // is copied. 64 characters hold any number the writer prints with %.17g.
        const std::string rest(m_text.substr(m_at, 64));
        char* end = nullptr;
        // strtod would accept a leading '+', which JSON does not allow. In that case, and at the
        // end of the text, end stays null and the test below reports the fault.
        const double value = rest.empty() || rest[0] == '+' ? 0 : std::strtod(rest.c_str(), &end);
        if (end == nullptr || end == rest.c_str()) {
            fault("number expected");
            return 0;
        }
        m_at += static_cast<std::size_t>(end - rest.c_str());
        return value;
    }

    long count()
    {
        // Kept so that a fault names the byte where the number starts, not the one after it.
        const std::size_t start = (blanks(), m_at);
        const double value = number();
        // The range is tested first, so the conversion to long sees no value above 1e15, a range
        // in which a double holds whole numbers exactly. 2.5 converts to 2, differs and is
        // refused, while 3.0 passes as 3.
        if (m_ok && (value < 0 || value > 1e15 || value != static_cast<double>(static_cast<long>(value)))) {
            m_at = start;
            fault("a count expected");
        }
        return static_cast<long>(value);
    }

    bool boolean()
    {
        blanks();
        for (const auto& [word, value] : {std::pair{"true", true}, std::pair{"false", false}}) {
            // Only the beginning is compared. With "truex" the x is left over, and the caller
            // fails when it looks for a comma or a closing bracket.
            if (m_text.substr(m_at).starts_with(word)) {
                m_at += std::string_view(word).size();
                return value;
            }
        }
        fault("true or false expected");
        return false;
    }

    // Any value, of a field this reader does not know.
    void skip()
    {
        // peek has moved past the blanks, so m_at stands on the value's first character, as the
        // increment and the "null" test below need.
        const char c = peek();
        if (c == '{') {
            // Nested values are read by the same rules and dropped, so a malformed value is a
            // fault even in an unknown field.
            object([&](const std::string&) { skip(); });
        } else if (c == '[') {
            ++m_at;
            if (take(']'))
                return;
            do
                skip();
            while (m_ok && take(','));
            expect(']');
        } else if (c == '"') {
            string();
        } else if (c == 't' || c == 'f') {
            boolean();
        } else if (m_text.substr(m_at).starts_with("null")) {
            m_at += 4;
        } else {
            // Whatever starts no other kind of value ends up here and gives "number expected" if
            // it is no number.
            number();
        }
    }

    // A view, so the text must outlive the parser; parse_result uses the parser within one
    // expression.
    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_ok = true;
    std::string m_error;
};

}  // namespace

bool parse_result(std::string_view text, Result& result, std::string& error)
{
    return ResultParser(text).parse(result, error);
}

bool read_result(const std::string& path, Result& result, std::string& error)
{
    // Binary mode keeps line ends as they are in the file, so the byte positions in faults match
    // it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Emptied here as well, so a caller that reuses a Result does not see the values of an
        // earlier file.
        result = Result();
        error = "no result file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parse_result(text.str(), result, error)) {
        error = "a malformed result file (" + error + ")";
        return false;
    }
    return true;
}

}  // namespace common
