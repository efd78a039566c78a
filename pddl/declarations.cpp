/*
 * Answers how declared types relate, turns the names of ground atoms back into PDDL, reads typed
 * lists and finds near spellings. The two tests over type lists share one upward walk through the
 * declared parents, and both answer yes when the input is untyped or a list names an undeclared
 * type. The queries only read the declaration maps, so their answers hold for what has been filled
 * in by then.
 */
#include "pddl/declarations.h"

#include <algorithm>
#include <set>

#include "pddl/type_hierarchy.h"

namespace pddl {

std::string Diagnostic::text() const
{
    return where + (warning ? ": warning: " : ": error: ") + message + (reading.empty() ? "" : "; " + reading);
}

bool Declarations::is_subtype(const std::string& sub, const std::string& super) const
{
    if (is_object_type(super) || sub == super)
        return true;
    // Walks up from sub; a cyclic declaration ends the walk.
    std::set<std::string> seen{sub};
    // The order of the walk does not matter, since a type may have several parents and one path to
    // super is enough.
    std::vector<std::string> todo{sub};
    while (!todo.empty()) {
        const auto found = m_types.find(todo.back());
        todo.pop_back();
        // An undeclared type has no parents to follow, so only this branch of the walk ends.
        if (found == m_types.end())
            continue;
        for (const std::string& parent : found->second) {
            if (parent == super)
                return true;
            if (seen.insert(parent).second)
                todo.push_back(parent);
        }
    }
    return false;
}

bool Declarations::known(const std::vector<std::string>& types) const
{
    for (const std::string& t : types)
        if (!is_object_type(t) && !m_types.contains(t))
            return false;
    return true;
}

bool Declarations::related(const std::vector<std::string>& have, const std::vector<std::string>& want) const
{
    // An empty list stands for object, which is related to everything.
    if (!m_typed || have.empty() || want.empty() || !known(have) || !known(want))
        return true;
    for (const std::string& h : have)
        for (const std::string& w : want)
            if (is_subtype(h, w) || is_subtype(w, h))
                return true;
    return false;
}

bool Declarations::belongs(const std::vector<std::string>& have, const std::vector<std::string>& want) const
{
    // An empty have is not let through here: an untyped object belongs only where want is empty or
    // names object.
    if (!m_typed || want.empty() || !known(have) || !known(want))
        return true;
    for (const std::string& w : want)
        if (is_object_type(w))
            return true;
    for (const std::string& h : have)
        for (const std::string& w : want)
            if (is_subtype(h, w))
                return true;
    return false;
}

const TypedName* Declarations::object(const std::string& name) const
{
    // A problem object hides a constant of the same name. The pointer refers into the map, so it
    // lasts only as long as that entry.
    if (const auto found = m_objects.find(name); found != m_objects.end())
        return &found->second;
    if (const auto found = m_constants.find(name); found != m_constants.end())
        return &found->second;
    return nullptr;
}

std::string Declarations::atom_form(const std::string& ground_name) const
{
    for (const auto& [predicate, declaration] : m_predicates) {
        // The predicate must end at a "_" or at the end of the name, so "in" does not match
        // "inside_p1".
        if (!ground_name.starts_with(predicate) ||
            (ground_name.size() > predicate.size() && ground_name[predicate.size()] != '_'))
            continue;
        std::vector<std::string> objects;
        // For an atom without arguments the name ends with the predicate, and the min keeps substr
        // from starting past the end, which would throw.
        const std::string rest = ground_name.substr(std::min(ground_name.size(), predicate.size() + 1));
        if (split_objects(rest, declaration.parameters.size(), objects)) {
            std::string text = "(" + predicate;
            for (auto o = objects.rbegin(); o != objects.rend(); ++o)
                text += " " + *o;
            return text + ")";
        }
    }
    return ground_name;
}

bool Declarations::split_objects(const std::string& rest, std::size_t n, std::vector<std::string>& objects) const
{
    if (n == 0)
        return rest.empty();
    // Tries the shortest first name, then longer ones. With objects p, p_1 and b0, "p_1_b0" for n
    // = 2 first takes "p", fails on "1_b0", then takes "p_1" and "b0". Names are added only once
    // the remainder has split, so failed tries leave nothing behind, and the last object comes
    // first.
    for (std::size_t end = rest.find('_');; end = rest.find('_', end + 1)) {
        const std::string first = rest.substr(0, end);
        if (object(first) && split_objects(end == std::string::npos ? "" : rest.substr(end + 1), n - 1, objects)) {
            objects.push_back(first);
            return true;
        }
        if (end == std::string::npos)
            return false;
    }
}

std::vector<TypedName> read_typed_list(const PddlText& text, const std::vector<std::size_t>& items, std::size_t first,
                                       std::vector<std::size_t>* type_tokens)
{
    std::vector<TypedName> names;
    std::size_t untyped = 0;  // the first name still waiting for its type
    for (std::size_t k = first; k < items.size(); ++k) {
        const std::size_t i = items[k];
        if (text.is(i, "-") && k + 1 < items.size()) {
            std::vector<std::string> types;
            const std::size_t t = items[++k];
            if (text.is_atom(t)) {
                types.push_back(text[t].text);
                if (type_tokens)
                    type_tokens->push_back(t);
            } else if (text.head(t) == "either") {
                // Token t opens the list and t + 1 is the word "either" itself, which is no type.
                for (std::size_t e : text.items(t)) {
                    if (e == t + 1 || !text.is_atom(e))
                        continue;
                    types.push_back(text[e].text);
                    if (type_tokens)
                        type_tokens->push_back(e);
                }
            }
            // In "a b - t c", a and b get t while c stays untyped. An unreadable type leaves its
            // names untyped, and they are not offered to a later one.
            for (std::size_t n = untyped; n < names.size(); ++n)
                names[n].types = types;
            untyped = names.size();
        } else if (text.is_atom(i) && !text.is(i, "-")) {
            names.push_back({text[i].text, {}, i});
        }
    }
    return names;
}

namespace {

std::size_t edit_distance(const std::string& a, const std::string& b)
{
    // One row of the Levenshtein table is kept: row[j] is the distance from the part of a read so
    // far to the first j characters of b, and diagonal holds the previous row's value at j - 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string closest_word(const std::string& word, const std::vector<std::string>& candidates)
{
    if (word.size() > 64)
        return "";
    std::string best;
    // Short words allow one edit: "trk" finds "truk" but not "truck", which is two away.
    std::size_t best_distance = word.size() <= 4 ? 1 : 2;
    for (const std::string& candidate : candidates) {
        if (candidate.size() > 64 || candidate == word)
            continue;
        const std::size_t d = edit_distance(word, candidate);
        // The first candidate may sit right at the limit; later ones must be strictly closer, so
        // ties go to the earlier.
        if (d <= best_distance && (best.empty() || d < best_distance)) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace pddl
