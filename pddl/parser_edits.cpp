/*
 * Works out small text edits that bring a PDDL file into the form the grammar takes, and applies
 * them to the file's content. type_edits, requirement_edits and problem_edits only collect entries
 * that name a token, a text to insert before it and the end of a token range to drop. apply_edits
 * turns the token positions into byte offsets, so it needs the same PddlText that the edits were
 * made from. Dropped text is blanked and its line ends are kept, so line numbers in later parser
 * messages still fit the source.
 */
#include "pddl/parser_edits.h"

#include <algorithm>
#include <array>

namespace pddl {

namespace {

// The flags of the grammar's requirement_key (:constraints too, which the
// parser then refuses with its reason).
constexpr std::array<std::string_view, 9> PARSER_REQUIREMENTS = {
    ":strips",   ":adl", ":equality", ":typing", ":disjunctive-preconditions", ":negative-preconditions",
    ":conditional-effects", ":derived-predicates", ":constraints"};

}  // namespace

bool parser_knows_requirement(std::string_view flag)
{
    // The comparison is exact, so a flag in another letter case counts as unknown.
    return std::find(PARSER_REQUIREMENTS.begin(), PARSER_REQUIREMENTS.end(), flag) != PARSER_REQUIREMENTS.end();
}

std::vector<ParserEdit> type_edits(const PddlText& text, std::size_t domain, const SemanticCheck& check)
{
    const std::vector<std::string>& added = check.added_types();
    if (added.empty())
        return {};
    std::string names;
    for (const std::string& type : added)
        names += (names.empty() ? "" : " ") + type;
    const std::vector<std::size_t> items = text.items(domain);
    // Items 0 and 1 are the define keyword and the domain's name; sections start at 2. The new
    // names go before the closing parenthesis, so "(:types a b)" with x added reads as "a b x -
    // object". Untyped names before them then get object as their parent, which leaves their entry
    // in the type map the same.
    for (std::size_t k = 2; k < items.size(); ++k)
        if (text.head(items[k]) == ":types")
            return {{text[items[k]].partner, names + " - object", 0}};
    // Before the first section, so that the types are known where they are used.
    const std::size_t first = items.size() > 2 ? items[2] : text[domain].partner;
    return {{first, "(:types " + names + ")", 0}};
}

std::vector<ParserEdit> requirement_edits(const PddlText& text, const std::vector<std::size_t>& definitions)
{
    std::vector<ParserEdit> edits;
    for (std::size_t definition : definitions) {
        for (std::size_t section : text.items(definition)) {
            if (text.head(section) != ":requirements")
                continue;
            // Held back until the whole section is seen, because dropping the section replaces
            // dropping its keys. ":strips :fluents" loses only :fluents, while a section with
            // :fluents alone goes entirely.
            std::vector<ParserEdit> dropped;
            bool kept = false;
            for (std::size_t key : text.items(section)) {
                // The token right after the opening parenthesis is :requirements itself.
                if (key == section + 1)
                    continue;
                if (text.is_atom(key) && parser_knows_requirement(text[key].text))
                    kept = true;
                else
                    dropped.push_back({key, "", text.after(key)});
            }
            if (!kept)
                edits.push_back({section, "", text.after(section)});
            else
                edits.insert(edits.end(), dropped.begin(), dropped.end());
        }
    }
    return edits;
}

std::vector<ParserEdit> problem_edits(const PddlText& text, std::size_t problem, const std::string& domain_name)
{
    std::vector<ParserEdit> edits;
    const std::vector<std::size_t> items = text.items(problem);
    bool has_domain = false;
    for (std::size_t k = 2; k < items.size(); ++k) {
        const std::size_t section = items[k];
        if (text.head(section) == ":domain")
            has_domain = true;
        if (text.head(section) != ":init")
            continue;
        const std::vector<std::size_t> facts = text.items(section);
        // facts[0] is :init itself; one (and ...) is what the grammar takes.
        if (facts.size() < 2 || (facts.size() == 2 && text.head(facts[1]) == "and"))
            continue;
        // Two insertions make a wrapper: (:init (p) (q)) becomes (:init (and (p) (q))), apart from
        // spacing. An empty section has no fact to anchor them and is left alone.
        edits.push_back({facts[1], "(and", 0});
        edits.push_back({text[section].partner, ")", 0});
    }
    if (!has_domain && items.size() > 2 && !domain_name.empty())
        edits.push_back({items[2], "(:domain " + domain_name + ")", 0});
    return edits;
}

std::string apply_edits(const std::string& content, const PddlText& text, const std::vector<ParserEdit>& edits)
{
    // Columns count from after a byte-order mark, as PddlText reads them.
    std::vector<std::size_t> line_starts{content.starts_with("\xEF\xBB\xBF") ? 3u : 0u};
    for (std::size_t i = 0; i < content.size(); ++i)
        if (content[i] == '\n')
            line_starts.push_back(i + 1);
    auto offset = [&](std::size_t token) {
        const Token& t = text[token];
        // Lines and columns count from 1: on a line that starts at byte 10, column 3 is byte 12.
        // The result is capped at the content's length.
        return std::min(content.size(), line_starts[static_cast<std::size_t>(t.line) - 1] +
                                            static_cast<std::size_t>(t.column) - 1);
    };
    std::vector<ParserEdit> ordered = edits;
    // Copying runs forward only, so edits must be in token order. Stability keeps edits at the
    // same token in the order given.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ParserEdit& a, const ParserEdit& b) { return a.token < b.token; });
    std::string out;
    out.reserve(content.size() + 64);
    std::size_t done = 0;  // bytes of content copied or blanked
    for (const ParserEdit& edit : ordered) {
        const std::size_t at = offset(edit.token);
        if (at < done)
            continue;  // inside a dropped item
        out.append(content, done, at - done);
        done = at;
        // The spaces keep the inserted text from running into the tokens on either side.
        if (!edit.insert.empty())
            out += " " + edit.insert + " ";
        // drop_end is one past the last dropped token. The 0 that pure insertions carry is never
        // greater than a token index, so they drop nothing.
        if (edit.drop_end > edit.token) {
            const Token& last = text[edit.drop_end - 1];
            // An atom ends after its text, a parenthesis after one byte.
            const std::size_t end =
                std::min(content.size(), offset(edit.drop_end - 1) + (last.kind == Token::ATOM ? last.text.size() : 1));
            for (; done < end; ++done)
                out.push_back(content[done] == '\n' ? '\n' : ' ');
        }
    }
    // Copies what follows the last edit; without edits this is the whole content, byte-order mark
    // included.
    out.append(content, done, std::string::npos);
    return out;
}

}  // namespace pddl
