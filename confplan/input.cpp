/*
 * Turns the user's domain and problem into one text that the planners' grammar accepts, and maps
 * places in that text back to the user's files. PlanningInput::read drives it: the files become
 * one token list, unsupported constructs are refused, the semantic check runs, and then the tokens
 * are written out again through TextWriter. The definitions are kept as indices into that list, so
 * they hold only for the list they were found in. While writing, TextWriter records the source of
 * lines and tokens, which origin() looks up later. The strict flag has to be set before read().
 */
#include "confplan/input.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "pddl/parser_edits.h"

namespace confplan {

namespace {

// confplan --strict: every warning of the check is an error.
bool g_strict = false;

// The requirement flags the planners' grammar accepts; other flags only
// declare what the file uses and are left out.
constexpr std::array<std::string_view, 8> KNOWN_REQUIREMENTS = {
    ":strips",   ":adl", ":equality", ":typing", ":disjunctive-preconditions", ":negative-preconditions",
    ":conditional-effects", ":derived-predicates"};

// Sections and forms that have no conformant reading, by their head.
struct Refused {
    std::string_view head;
    std::string_view construct;
};
constexpr std::array<Refused, 8> REFUSED = {{
    {":durative-action", "durative actions (:durative-action)"},
    {":functions", "numeric fluents (:functions)"},
    {":metric", "plan metrics (:metric)"},
    {":constraints", "constraints (:constraints)"},
    {":process", "processes (:process)"},
    {":event", "events (:event)"},
    {"preference", "preferences (preference)"},
    {":timed-initial-literals", "timed initial literals"},
}};

// Effects that change numbers.
constexpr std::array<std::string_view, 5> NUMERIC_EFFECTS = {"increase", "decrease", "assign", "scale-up",
                                                              "scale-down"};

template <class Range>
bool contains(const Range& range, std::string_view word)
{
    for (const auto& item : range)
        if (item == word)
            return true;
    return false;
}

}  // namespace

// Writes tokens one line per input line, remembering where each line came from.
class TextWriter {
public:
    TextWriter(const PddlText& input, std::string& text, std::vector<std::pair<int, int>>& origins,
               std::vector<std::pair<std::size_t, std::size_t>>& written)
        : m_input(input), m_text(text), m_origins(origins), m_written(written)
    {
    }

    void token(std::size_t i)
    {
        const Token& t = m_input[i];
        place(t.file, t.line);
        if (t.kind == Token::OPEN)
            raw("(");
        else if (t.kind == Token::CLOSE)
            m_text.push_back(')');
        else
            raw(t.text);
        // Taken after writing, because raw() may have put a blank first: with "(and" in the text,
        // the atom p makes it 6 characters long and starts at 6 - 1 = 5.
        m_written.emplace_back(m_text.size() - (t.kind == Token::ATOM ? t.text.size() : 1), i);
    }
    // Tokens [first, last), leaving out the items that start at `left_out`.
    void tokens(std::size_t first, std::size_t last, const std::vector<std::size_t>& left_out = {})
    {
        for (std::size_t i = first; i < last;) {
            // A left-out position has to be the first token of an item; after() then jumps over
            // the item with all that is nested in it.
            if (std::find(left_out.begin(), left_out.end(), i) != left_out.end()) {
                i = m_input.after(i);
                continue;
            }
            token(i++);
        }
    }
    // Text of our own, on the line of token i.
    void insert(std::size_t i, std::string_view text)
    {
        // Token i only lends its line. Inserted text gets no entry in m_written, so origin() with
        // a column answers with the line alone there.
        place(m_input[i].file, m_input[i].line);
        raw(text);
    }
    void finish()
    {
        if (!m_text.empty())
            m_text.push_back('\n');
    }

private:
    void place(int file, int line)
    {
        // A line begins exactly when an origin is added, so entry n - 1 of m_origins is the source
        // of written line n; inserted text must hold no line break for this to stay true. Only the
        // last entry is compared, so a source line can appear again when sections are reordered.
        if (m_origins.empty() || m_origins.back() != std::pair(file, line)) {
            if (!m_origins.empty())
                m_text.push_back('\n');
            m_origins.emplace_back(file, line);
        }
    }
    // Text that opens an item: a blank first unless the line or a list begins here.
    void raw(std::string_view text)
    {
        // Gives "(and (p) (q))": no blank after an opening parenthesis or before a closing one.
        if (!m_text.empty() && m_text.back() != '\n' && m_text.back() != '(' && text != ")")
            m_text.push_back(' ');
        m_text.append(text);
    }

    const PddlText& m_input;
    std::string& m_text;
    std::vector<std::pair<int, int>>& m_origins;
    std::vector<std::pair<std::size_t, std::size_t>>& m_written;
};

// The order matters: check_supported may replace the tokens, so it comes before the semantic check
// that is built on them, and writing needs the declarations and repeated alternatives of that
// check.
Status PlanningInput::read(const std::vector<std::string>& paths, InputError& error)
{
    for (const std::string& path : paths)
        if (!m_input.append_file(path, error))
            return INPUT_ERROR;
    if (!find_definitions(error))
        return INPUT_ERROR;
    if (const Status status = check_supported(error); status != SOLVED)
        return status;
    if (!run_semantic_check(error))
        return INPUT_ERROR;
    if (m_input.had_upper_case())
        m_rewrites.push_back("keywords and names were read in lower case");
    if (!read_names() || !write(error))
        return INPUT_ERROR;
    return SOLVED;
}

// Accepts the two definitions in either order. The flags are local, so it can run again after the
// tokens were edited.
bool PlanningInput::find_definitions(InputError& error)
{
    bool domain = false;
    bool problem = false;
    for (std::size_t i = 0; i < m_input.size(); i = m_input.after(i)) {
        const std::vector<std::size_t> items =
            m_input.head(i) == "define" ? m_input.items(i) : std::vector<std::size_t>{};
        // The size test guards items[1]. From the parenthesis of (domain NAME), the word domain is
        // at + 1 and the name at + 2, which must be an atom.
        if (items.size() < 2 || m_input[items[1]].kind != Token::OPEN || m_input.items(items[1]).size() != 2 ||
            m_input[items[1] + 2].kind != Token::ATOM) {
            error = {m_input.where(i), "expected (define (domain NAME) ...) or (define (problem NAME) ...)"};
            return false;
        }
        const std::string& kind = m_input.head(items[1]);
        bool& seen = kind == "domain" ? domain : problem;
        if ((kind != "domain" && kind != "problem") || seen) {
            error = {m_input.where(items[1]), seen ? "a second " + kind + " definition"
                                                   : "expected (domain NAME) or (problem NAME)"};
            return false;
        }
        seen = true;
        (kind == "domain" ? m_domain : m_problem) = i;
        (kind == "domain" ? m_domain_name : m_problem_name) = m_input[items[1] + 2].text;
    }
    if (!domain || !problem) {
        error = {m_input.file_name(0), domain ? "no problem definition" : "no domain definition"};
        return false;
    }
    return true;
}

void set_strict_input(bool strict)
{
    g_strict = strict;
}

bool PlanningInput::run_semantic_check(InputError& error)
{
    m_check = std::make_unique<pddl::SemanticCheck>(m_input, m_domain, m_problem);
    m_check->run();
    // Decided over all diagnostics before the loop, since a warning ahead of the first error
    // already has to go to the further errors.
    const bool refused = m_check->error_count() > 0 || (g_strict && !m_check->diagnostics().empty());
    bool first = true;
    for (pddl::Diagnostic d : m_check->diagnostics()) {
        if (d.warning && g_strict) {
            d.warning = false;
            d.reading = "refused under --strict";
        }
        if (d.warning)
            m_warnings.push_back(d.text());
        // Without --strict, a warning W and then an error E: W goes to both m_warnings and
        // m_further_errors, and E is the error returned. With --strict, W is returned, E is a
        // further error, and m_warnings stays empty.
        if (!d.warning && first) {
            error = {d.where, d.reading.empty() ? d.message : d.message + "; " + d.reading};
            first = false;
        } else if (refused) {
            m_further_errors.push_back(d.text());
        }
    }
    return !refused;
}

Status PlanningInput::check_supported(InputError& error)
{
    // Action costs are confplan's to read: the planners read the text without them.
    if (const Status status = m_costs.read(m_input, m_domain, m_problem, error); status != SOLVED)
        return status;
    // The edits can shift token indices, so both definitions are looked up again. The later steps,
    // the semantic check included, see the edited list.
    if (!m_costs.edits().empty()) {
        m_input = m_input.edited(m_costs.edits());
        if (!find_definitions(error))
            return INPUT_ERROR;
    }
    // Visits every token, so a nested form such as a preference inside the goal is found too; the
    // first in token order is reported.
    for (std::size_t i = 0; i < m_input.size(); ++i) {
        const std::string& head = m_input.head(i);
        for (const Refused& refused : REFUSED) {
            if (head == refused.head) {
                error = {m_input.where(i), std::string(refused.construct)};
                return UNSUPPORTED;
            }
        }
        if (head != ":action")
            continue;
        // The effect of an action: its item after :effect.
        const std::vector<std::size_t> items = m_input.items(i);
        // Items 0 and 1 are :action and its name. The bound k + 1 keeps an :effect with nothing
        // after it from reading past the items.
        for (std::size_t k = 2; k + 1 < items.size(); ++k) {
            if (!m_input.is(items[k], ":effect"))
                continue;
            const std::size_t end = m_input.after(items[k + 1]);
            // Walks all tokens of the effect, so a oneof or increase nested under when or and
            // counts. A oneof in :init does not set m_nondeterministic.
            for (std::size_t j = items[k + 1]; j < end; ++j) {
                const std::string& effect = m_input.head(j);
                const std::string& action = m_input[items[1]].text;
                m_nondeterministic = m_nondeterministic || effect == "oneof";
                if (contains(NUMERIC_EFFECTS, effect)) {
                    error = {m_input.where(j), "numeric fluents (" + effect + " in the effect of action " + action + ")"};
                    return UNSUPPORTED;
                }
            }
        }
    }
    return SOLVED;
}

bool PlanningInput::read_names()
{
    // Names of a typed list: every atom except "-" and the type after it.
    auto add_names = [this](std::size_t list) {
        // For (:objects a b - t c), item 0 is the head, a and b are added, "-" makes the loop step
        // over t, and c is added. A type written as a list is a single item and is stepped over as
        // well. Names go into a set, so a repeated one counts once.
        const std::vector<std::size_t> items = m_input.items(list);
        for (std::size_t k = 1; k < items.size(); ++k) {
            if (m_input.is(items[k], "-"))
                ++k;
            else if (m_input[items[k]].kind == Token::ATOM)
                m_objects.insert(m_input[items[k]].text);
        }
    };
    for (std::size_t item : m_input.items(m_domain)) {
        const std::string& head = m_input.head(item);
        if (head == ":constants")
            add_names(item);
        m_derived = m_derived || head == ":derived";
    }
    for (std::size_t item : m_input.items(m_problem))
        if (m_input.head(item) == ":objects")
            add_names(item);
    return true;
}

bool PlanningInput::write(InputError& error)
{
    m_written.reserve(m_input.size());
    TextWriter out(m_input, m_text, m_origins, m_written);
    write_domain(out);
    if (!write_problem(out, error))
        return false;
    out.finish();
    return true;
}

// Copies the domain token by token up to the parenthesis that closes it, changing only
// :requirements and adding what typing needs.
void PlanningInput::write_domain(TextWriter& out)
{
    std::size_t i = m_domain;
    const std::size_t end = m_input[m_domain].partner;
    std::vector<std::string> dropped;
    // A typed domain without :typing or :adl gets :typing, so that every planner reads it typed.
    bool add_typing = m_check->declarations().m_typed;
    for (std::size_t k = m_domain; k < end && add_typing; ++k)
        add_typing = !(m_input.is(k, ":typing") || m_input.is(k, ":adl"));
    bool has_requirements = false;
    for (std::size_t item : m_input.items(m_domain))
        has_requirements = has_requirements || m_input.head(item) == ":requirements";
    if (add_typing)
        m_notes.push_back("the domain declares types without :typing; :typing was added, so that it is read typed");
    // The item after (domain NAME), where a new :requirements section goes when there is none. It
    // is inserted before any type edit at the same token, so it stays ahead of it.
    const std::size_t first_section = m_input.after(m_input.items(m_domain)[1]);
    // Types that :types lacks, added under object.
    const std::vector<pddl::ParserEdit> types = pddl::type_edits(m_input, m_domain, *m_check);
    while (i <= end) {
        if (add_typing && !has_requirements && i == first_section) {
            out.insert(i, "(:requirements :typing)");
            has_requirements = true;
        }
        for (const pddl::ParserEdit& edit : types)
            if (edit.token == i)
                out.insert(i, edit.insert);
        // Other items are copied one token at a time, not whole, so that an edit can be placed at
        // a token inside them.
        if (m_input.head(i) != ":requirements") {
            out.token(i++);
            continue;
        }
        std::vector<std::size_t> kept;
        for (std::size_t key : m_input.items(i)) {
            if (key == i + 1 || m_input[key].kind != Token::ATOM)
                continue;
            if (contains(KNOWN_REQUIREMENTS, m_input[key].text))
                kept.push_back(key);
            else
                dropped.push_back(m_input[key].text);
        }
        // With :typing to add, (:requirements :strips :fluents) becomes (:requirements :strips
        // :typing). Without it, a section whose flags were all dropped disappears, parentheses
        // included.
        if (!kept.empty() || add_typing) {
            out.token(i);
            out.token(i + 1);
            for (std::size_t key : kept)
                out.token(key);
            if (add_typing)
                out.insert(m_input[i].partner, ":typing");
            out.token(m_input[i].partner);
            // A second :requirements section must not get the flag again.
            add_typing = false;
        }
        i = m_input.after(i);
    }
    if (!dropped.empty()) {
        std::string flags;
        for (const std::string& flag : dropped)
            flags += " " + flag;
        m_rewrites.push_back("requirement flags the planners do not know were left out:" + flags);
    }
}

bool PlanningInput::write_problem(TextWriter& out, InputError& error)
{
    const std::vector<std::size_t> items = m_input.items(m_problem);
    // 0 means absent: the parenthesis of the define form comes before its sections, so none can be
    // at index 0.
    std::size_t domain = 0, objects = 0, init = 0, goal = 0;
    for (std::size_t k = 2; k < items.size(); ++k) {
        const std::size_t item = items[k];
        const std::string& head = m_input.head(item);
        std::size_t* slot = head == ":domain" ? &domain : head == ":objects" ? &objects
                          : head == ":init"   ? &init
                          : head == ":goal"   ? &goal
                                              : nullptr;
        if (head == ":requirements") {
            m_rewrites.push_back("the problem's :requirements were left out");
            continue;
        }
        // A null slot is a section not known here, a filled one a repeated section.
        if (!slot || *slot) {
            error = {m_input.where(item), slot ? "a second " + head + " section"
                                               : "unexpected problem section " +
                                                     (head.empty() ? std::string("item") : head)};
            return false;
        }
        *slot = item;
    }
    if (!goal) {
        error = {m_input.where(m_problem), "the problem has no :goal"};
        return false;
    }
    // Positions of the sections present, in the order the grammar wants them.
    std::vector<std::size_t> order;
    for (std::size_t section : {domain, objects, init, goal})
        if (section)
            order.push_back(section);
    // Token indices grow along the input: a goal at 40 and an init at 60 give 60, 40, which is not
    // sorted, so the reordering is reported.
    if (!std::is_sorted(order.begin(), order.end()))
        m_rewrites.push_back("the problem's sections were put in the order :domain, :objects, :init, :goal");

    const std::size_t header = items[1];
    out.tokens(m_problem, m_input.after(header));
    if (domain) {
        out.tokens(domain, m_input.after(domain));
    } else {
        out.insert(m_input[header].partner, "(:domain " + m_domain_name + ")");
        m_rewrites.push_back("the problem names no domain; it is taken to be " + m_domain_name);
    }
    if (objects)
        out.tokens(objects, m_input.after(objects));
    if (!init) {
        // An absent :init becomes an empty conjunction, placed on the goal's line since it has
        // none of its own.
        out.insert(goal, "(:init (and))");
    } else {
        const std::vector<std::size_t> facts = m_input.items(init);
        // Item 0 is :init, so size 2 means a single item. One plain fact, as in (:init (p a)), is
        // no formula and is wrapped too.
        const bool formula = facts.size() == 2 && (m_input.head(facts[1]) == "and" || m_input.head(facts[1]) == "or");
        const std::vector<std::size_t>& repeated = m_check->repeated_alternatives();
        if (formula) {
            out.tokens(init, m_input.after(init), repeated);
        } else {
            // (:init (p) (q)) becomes (:init (and (p) (q))): the first two tokens are copied, the
            // and list is opened, the facts follow, and the list is closed before the parenthesis
            // of :init. An empty (:init) gives (:init (and)).
            out.tokens(init, init + 2);
            out.insert(init + 1, "(and");
            out.tokens(init + 2, m_input[init].partner, repeated);
            out.insert(m_input[init].partner, ")");
            out.token(m_input[init].partner);
            m_notes.push_back(":init lists its facts without (and ...); they were joined");
        }
    }
    out.tokens(goal, m_input.after(goal));
    out.token(m_input[m_problem].partner);
    return true;
}

std::string PlanningInput::origin(int line) const
{
    if (line < 1 || static_cast<std::size_t>(line) > m_origins.size())
        return m_input.file_name(0);
    const auto& [file, source_line] = m_origins[static_cast<std::size_t>(line) - 1];
    return m_input.file_name(file) + ":" + std::to_string(source_line);
}

std::string PlanningInput::origin(int line, int column) const
{
    // The offset of the place in text(), then the input token written there.
    std::size_t offset = 0;
    for (int l = 1; l < line && offset != std::string::npos; ++l) {
        const std::size_t end = m_text.find('\n', offset);
        offset = end == std::string::npos ? end : end + 1;
    }
    if (line < 1 || column < 1 || offset == std::string::npos)
        return origin(line);
    offset += static_cast<std::size_t>(column) - 1;
    // The offsets are sorted because the text only grows. Only the first character of a token
    // matches; a column inside a name, on a blank or in inserted text falls back to the line.
    const auto written = std::lower_bound(m_written.begin(), m_written.end(), std::pair(offset, std::size_t{0}));
    if (written == m_written.end() || written->first != offset)
        return origin(line);
    return m_input.where_column(written->second);
}

std::string PlanningInput::check_action(const std::vector<std::string>& words) const
{
    // Before the semantic check exists the answer is a reason, since an empty string would accept
    // the words.
    return m_check ? m_check->check_action(words) : "the input is not read";
}

}  // namespace confplan
