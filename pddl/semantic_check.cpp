/*
 * Checks the tokens of a PDDL domain and problem for meaning, collecting errors and warnings with
 * their places in the text. The run goes in passes: requirement flags first, then the declarations
 * of both definitions into m_names and m_derived, then the uses of names against those tables, and
 * last, if no error was found, the initial state. Formulas are walked recursively with a growing
 * and shrinking scope of variables, while m_role and m_free_variables carry the context that
 * decides which rules hold for an atom. check_action() reads the tables that run() fills, so it
 * has to come after it.
 */
#include "pddl/semantic_check.h"

#include <algorithm>
#include <string_view>

#include "pddl/initial_state_check.h"
#include "pddl/type_hierarchy.h"

namespace pddl {

namespace {

// Errors beyond this many are counted but not listed.
constexpr std::size_t MAX_LISTED = 20;
// Formulas nested deeper than this are left to the parser.
constexpr int MAX_DEPTH = 500;

// Serves both as the test for a known section and as the pool from which a misspelt one gets its
// suggestion. Some entries, such as :functions and :process, have no branch in
// declare_domain_section and are listed so that they pass without an error.
const std::vector<std::string> DOMAIN_SECTIONS = {
    ":requirements", ":types",  ":constants",       ":predicates", ":functions", ":constraints",
    ":action",       ":derived", ":durative-action", ":process",    ":event"};
const std::vector<std::string> PROBLEM_SECTIONS = {":domain", ":requirements", ":objects", ":init",
                                                   ":goal",   ":constraints",  ":metric",  ":length"};
const std::vector<std::string> ACTION_KEYWORDS = {":parameters", ":precondition", ":effect"};
// Heads of formulas (other than atoms) that the check walks or leaves alone.
const std::vector<std::string> CONNECTIVES = {"and", "or", "not", "imply", "oneof", "unknown", "when", "preference"};
// What an undefined predicate may have meant besides a declared one: "one-of".
const std::vector<std::string> FORMULA_HEADS = {"and",    "or",     "not",  "imply", "oneof",
                                                "unknown", "forall", "exists", "when"};

// The requirement flags of PDDL, and :non-deterministic of the extensions
// with non-deterministic effects.
const std::vector<std::string> REQUIREMENTS = {
    ":strips",           ":typing",           ":negative-preconditions", ":disjunctive-preconditions",
    ":equality",         ":existential-preconditions", ":universal-preconditions", ":quantified-preconditions",
    ":conditional-effects", ":fluents",       ":numeric-fluents",        ":object-fluents",
    ":adl",              ":durative-actions", ":duration-inequalities",  ":continuous-effects",
    ":derived-predicates", ":timed-initial-literals", ":preferences",    ":constraints",
    ":action-costs",     ":non-deterministic"};
// The flags that a flag grants besides itself.
struct Implied {
    const char* flag;
    std::vector<std::string> grants;
};
// The grants of a grant are not followed: declare_requirements adds one entry's list as it stands.
// So :adl has to spell out the existential and universal flags next to :quantified-preconditions,
// although that flag has an entry of its own. A new flag that implies others must list them in
// full.
const std::vector<Implied> IMPLIED = {
    {":adl", {":strips", ":typing", ":negative-preconditions", ":disjunctive-preconditions", ":equality",
              ":existential-preconditions", ":universal-preconditions", ":quantified-preconditions",
              ":conditional-effects"}},
    {":quantified-preconditions", {":existential-preconditions", ":universal-preconditions"}},
    {":fluents", {":numeric-fluents", ":object-fluents"}},
    // A negation in a condition is a disjunctive-preconditions construct too.
    {":disjunctive-preconditions", {":negative-preconditions"}},
};

// Positions count from 1, so the word for n stands at WORDS[n - 1]; the range test keeps 0 and
// numbers above 6 out of the array.
std::string ordinal(std::size_t n)
{
    static const char* const WORDS[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    return n >= 1 && n <= 6 ? WORDS[n - 1] : "argument " + std::to_string(n);
}

// "a package", "an object", "either a bomb or a toilet".
std::string a_type(const std::vector<std::string>& types)
{
    // A name or parameter without types is worded as an object, the root type of PDDL.
    if (types.empty())
        return "an object";
    std::string text = types.size() > 1 ? "either " : "";
    for (std::size_t k = 0; k < types.size(); ++k)
        text += (k == 0 ? "" : " or ") + std::string(std::string_view("aeiou").find(types[k][0]) != std::string_view::npos ? "an " : "a ") + types[k];
    return text;
}

std::string arguments_text(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

const TypedName* find_variable(const std::vector<TypedName>& scope, const std::string& name)
{
    // The search runs from the end because check_formula appends a quantifier's variables there:
    // with ?x from the action and another ?x from a forall inside it, the inner one is found. The
    // pointer returned points into scope and holds only until scope changes.
    for (auto v = scope.rbegin(); v != scope.rend(); ++v)
        if (v->name == name)
            return &*v;
    return nullptr;
}

std::vector<std::string> keys_of(const auto& map)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

}  // namespace

// The two definitions may come in either order, but no other list may stand beside them at the top
// level and neither may occur twice. On false one of the outputs may already have been written, so
// use them only after true.
bool find_definitions(const PddlText& text, std::size_t& domain, std::size_t& problem)
{
    bool found_domain = false;
    bool found_problem = false;
    for (std::size_t i = 0; i < text.size(); i = text.after(i)) {
        if (text.head(i) != "define")
            return false;
        const std::vector<std::size_t> items = text.items(i);
        // items[0] is the word define, and items[1] must be a list of two, the kind and the name.
        // declare_problem later takes the domain's name at a fixed offset and relies on this
        // shape.
        if (items.size() < 2 || text.items(items[1]).size() != 2)
            return false;
        const std::string& kind = text.head(items[1]);
        // A kind that is neither word also binds seen to found_problem, so the kind has to be
        // tested before seen is set.
        bool& seen = kind == "domain" ? found_domain : found_problem;
        if ((kind != "domain" && kind != "problem") || seen)
            return false;
        seen = true;
        (kind == "domain" ? domain : problem) = i;
    }
    return found_domain && found_problem;
}

// The text is kept by reference and must outlive this object.
SemanticCheck::SemanticCheck(const PddlText& text, std::size_t domain, std::size_t problem)
    : m_text(text), m_domain(domain), m_problem(problem)
{
}

void SemanticCheck::error(std::size_t token, std::string message)
{
    // The count goes on past the limit while the list stops: after 23 errors, 20 are listed and
    // run() adds a line about 3 more.
    if (++m_errors <= MAX_LISTED)
        m_diagnostics.push_back({m_text.where_column(token), std::move(message), false, {}});
}

void SemanticCheck::warning(std::size_t token, std::string message, std::string reading)
{
    // Warnings have no limit and leave m_errors alone, so they do not keep run() from going on to
    // the initial state. The callers that could flood the list ask first_reported before they come
    // here.
    m_diagnostics.push_back({m_text.where_column(token), std::move(message), true, std::move(reading)});
}

bool SemanticCheck::first_reported(const std::string& cause)
{
    // Asking is what records the cause, so call this only when the finding is about to be
    // reported. The first word of the key keeps kinds apart: "predicate at" and "constant at" are
    // two causes.
    return m_reported.insert(cause).second;
}

void SemanticCheck::declare_requirements(std::size_t section)
{
    for (std::size_t key : m_text.items(section)) {
        // The token after the opening parenthesis is the :requirements keyword itself, not a flag.
        if (key == section + 1 || !m_text.is_atom(key))
            continue;
        const std::string& flag = m_text[key].text;
        if (std::find(REQUIREMENTS.begin(), REQUIREMENTS.end(), flag) == REQUIREMENTS.end()) {
            if (!first_reported("flag " + flag))
                continue;
            const std::string likely = closest_word(flag, REQUIREMENTS);
            warning(key, "unknown requirement " + flag + (likely.empty() ? "" : " (did you mean " + likely + "?)"),
                    "it is ignored");
            continue;
        }
        // Flags of the domain and the problem gather in one set, so a flag declared in either
        // serves for both.
        m_requirements.insert(flag);
        for (const Implied& implied : IMPLIED)
            if (flag == implied.flag)
                m_requirements.insert(implied.grants.begin(), implied.grants.end());
    }
}

void SemanticCheck::require(std::string_view flag, std::size_t token, std::string_view construct)
{
    if (m_requirements.contains(flag))
        return;
    // Only the flag itself is added, not what IMPLIED lists for it. When an undeclared
    // :disjunctive-preconditions has been warned of, a negation in a condition still needs its own
    // flag.
    m_requirements.emplace(flag);  // read as declared from here on
    warning(token,
            std::string(construct) + " needs the requirement " + std::string(flag) + ", which the file does not declare",
            "read as if declared");
}

void SemanticCheck::unknown_keyword(std::size_t token, const char* where, const std::vector<std::string>& known)
{
    const std::string& word = m_text[token].text;
    const std::string likely = closest_word(word, known);
    error(token, "unknown " + std::string(where) + " " + word +
                     (likely.empty() ? "" : " (did you mean " + likely + "?)"));
}

void SemanticCheck::run()
{
    // Typed when a type is declared or any list writes "- type".
    std::size_t typed_at = 0;
    // The scan starts at 1 because it looks at the token before a dash: a dash right after an
    // opening parenthesis is the head of a list, not a type mark. It stops at the first sign of
    // typing, which leaves typed_at on that dash or on the :types keyword for the warning further
    // down.
    for (std::size_t i = 1; i < m_text.size() && !m_names.m_typed; ++i) {
        m_names.m_typed = (m_text.is(i, "-") && m_text[i - 1].kind != Token::OPEN) || m_text.head(i) == ":types";
        typed_at = m_text.is_open(i) ? i + 1 : i;
    }
    // The flags first, from both definitions: a construct anywhere may use them.
    for (std::size_t definition : {m_domain, m_problem})
        for (std::size_t section : m_text.items(definition))
            if (m_text.head(section) == ":requirements")
                declare_requirements(section);
    // Both definitions are declared in full before the uses are checked. An action may therefore
    // name a predicate or type that stands further down, and check_atom knows the derived
    // predicates when it reads the first effect.
    declare_domain();
    declare_problem();
    if (m_names.m_typed)
        require(":typing", typed_at, m_text.is(typed_at, ":types") ? "(:types ...)" : "a typed name (- TYPE)");
    check_uses();
    // The initial state is looked at only when the names and arities in it have passed. After an
    // error this step is skipped and m_repeated stays empty.
    if (m_errors == 0) {
        InitialStateCheck init(m_text, m_problem);
        init.run();
        m_repeated = init.repeated_alternatives();
        for (const Diagnostic& d : init.diagnostics()) {
            // The negated bool counts as 0 or 1, so an error of the initial state raises the total
            // and a warning does not.
            m_errors += !d.warning;
            m_diagnostics.push_back(d);
        }
    }
    // This closing entry belongs to no single token, so its place is a file name without line and
    // column.
    if (m_errors > MAX_LISTED)
        m_diagnostics.push_back({m_text.file_name(0), std::to_string(m_errors - MAX_LISTED) +
                                                          " more errors are not listed", false, {}});
}

void SemanticCheck::declare_domain()
{
    const std::vector<std::size_t> items = m_text.items(m_domain);
    // Items 0 and 1 are the word define and (domain NAME); the sections start at 2.
    for (std::size_t k = 2; k < items.size(); ++k) {
        const std::size_t section = items[k];
        if (!m_text.is_open(section) || !m_text.is_atom(section + 1))
            continue;  // the parser names what stands here
        declare_domain_section(section);
    }
}

void SemanticCheck::declare_domain_section(std::size_t section)
{
    const std::string& head = m_text.head(section);
    if (head == ":types") {
        std::vector<std::size_t> type_tokens;
        const std::vector<std::size_t> items = m_text.items(section);
        for (const TypedName& t : read_typed_list(m_text, items, 1, &type_tokens)) {
            // The emplace below does nothing for a name already present, so a third declaration
            // also points back to the first.
            if (const auto first = m_names.m_type_tokens.find(t.name); first != m_names.m_type_tokens.end())
                error(t.token, "type " + t.name + " is declared twice (first at " +
                                   m_text.where_column(first->second) + ")");
            m_names.m_type_tokens.emplace(t.name, t.token);
            // A type declared more than once gathers the parents of all its declarations. A type
            // written as its own parent, as in "object - object", gets no such link, so it does
            // not become its own ancestor here.
            auto& parents = m_names.m_types[t.name];
            for (const std::string& parent : t.types)
                if (parent != t.name)
                    parents.push_back(parent);
        }
        // A parent that is declared only as a parent is a type as well.
        for (std::size_t t : type_tokens)
            m_names.m_types.try_emplace(m_text[t].text);
    } else if (head == ":constants") {
        declare_typed(section, m_names.m_constants, "constant");
    } else if (head == ":predicates") {
        for (std::size_t p : m_text.items(section)) {
            if (!m_text.is_open(p) || !m_text.is_atom(p + 1))
                continue;
            const std::string& name = m_text[p + 1].text;
            // Item 0 of the list is the predicate's name, so the parameters are read from item 1,
            // and the name's token is kept for messages about a second declaration.
            Declarations::Predicate predicate{read_typed_list(m_text, m_text.items(p), 1), p + 1};
            check_duplicate_parameters(predicate.parameters, "parameter");
            // The first declaration stays in force: atoms are measured against its arity and types
            // even after a second one has been reported.
            if (const auto first = m_names.m_predicates.find(name); first != m_names.m_predicates.end())
                error(p + 1, "predicate " + name + " is declared twice (first at " +
                                 m_text.where_column(first->second.token) + ")");
            else
                m_names.m_predicates.emplace(name, std::move(predicate));
        }
    } else if (head == ":action") {
        declare_action(section);
    } else if (head == ":derived") {
        require(":derived-predicates", section + 1, ":derived");
        declare_derived(section);
    } else if (std::find(DOMAIN_SECTIONS.begin(), DOMAIN_SECTIONS.end(), head) == DOMAIN_SECTIONS.end()) {
        // Sections that DOMAIN_SECTIONS knows but no branch above handles, such as :functions, do
        // not get this far and pass without a word.
        unknown_keyword(section + 1, "domain section", DOMAIN_SECTIONS);
    }
}

void SemanticCheck::declare_typed(std::size_t list, std::map<std::string, TypedName>& into, const char* kind)
{
    for (TypedName& n : read_typed_list(m_text, m_text.items(list), 1)) {
        // For a repeated name the first declaration is kept, and its types are the ones that later
        // checks use.
        if (const auto first = into.find(n.name); first != into.end())
            error(n.token, std::string(kind) + " " + n.name + " is declared twice (first at " +
                               m_text.where_column(first->second.token) + ")");
        else
            into.emplace(n.name, std::move(n));
    }
}

void SemanticCheck::declare_action(std::size_t action)
{
    const std::vector<std::size_t> items = m_text.items(action);
    if (items.size() < 2 || !m_text.is_atom(items[1]))
        return;
    const std::string& name = m_text[items[1]].text;
    Declarations::Schema schema{{}, items[1]};
    // The items are scanned one by one, not in pairs. Lists and atoms without a leading colon are
    // passed over, so a keyword whose value is missing does not throw off the keywords after it.
    for (std::size_t k = 2; k < items.size(); ++k) {
        const std::size_t key = items[k];
        if (!m_text.is_atom(key) || m_text[key].text.empty() || m_text[key].text[0] != ':')
            continue;
        if (std::find(ACTION_KEYWORDS.begin(), ACTION_KEYWORDS.end(), m_text[key].text) == ACTION_KEYWORDS.end())
            unknown_keyword(key, "action keyword", ACTION_KEYWORDS);
        else if (m_text[key].text == ":parameters" && k + 1 < items.size() && m_text.is_open(items[k + 1]))
            schema.parameters = read_typed_list(m_text, m_text.items(items[k + 1]), 0);
    }
    check_duplicate_parameters(schema.parameters, "parameter");
    // Only the first schema of a name is kept for check_action. The body of a repeated action is
    // still checked, because check_action_body works from the tokens and reads the parameters
    // again.
    if (const auto first = m_names.m_schemas.find(name); first != m_names.m_schemas.end())
        error(items[1], "action " + name + " is declared twice (first at " +
                            m_text.where_column(first->second.token) + ")");
    else
        m_names.m_schemas.emplace(name, std::move(schema));
}

void SemanticCheck::check_duplicate_parameters(const Scope& scope, const char* kind)
{
    // Each name is compared with those before it and reported at most once: (?x ?x ?x) gives two
    // errors, at the second and the third ?x. Without the break the third would be reported twice.
    for (std::size_t a = 0; a < scope.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (scope[a].name == scope[b].name) {
                error(scope[a].token, std::string(kind) + " " + scope[a].name + " is declared twice");
                break;
            }
}

void SemanticCheck::declare_problem()
{
    const std::vector<std::size_t> items = m_text.items(m_problem);
    // Counting from the opening parenthesis of (domain NAME), the name is two tokens on.
    const std::string& domain_name = m_text[m_text.items(m_domain)[1] + 2].text;
    for (std::size_t k = 2; k < items.size(); ++k) {
        const std::size_t section = items[k];
        if (!m_text.is_open(section) || !m_text.is_atom(section + 1))
            continue;
        const std::string& head = m_text.head(section);
        if (head == ":objects") {
            declare_typed(section, m_names.m_objects, "object");
        } else if (head == ":domain") {
            // In an empty (:domain) the token at section + 2 is the closing parenthesis, which is
            // no atom, so nothing is compared.
            if (m_text.is_atom(section + 2) && m_text[section + 2].text != domain_name)
                warning(section + 2,
                        "the problem names domain " + m_text[section + 2].text + ", but the domain is " + domain_name,
                        "read as a problem of " + domain_name);
        } else if (std::find(PROBLEM_SECTIONS.begin(), PROBLEM_SECTIONS.end(), head) == PROBLEM_SECTIONS.end()) {
            unknown_keyword(section + 1, "problem section", PROBLEM_SECTIONS);
        }
    }
}

void SemanticCheck::check_types_used(const std::vector<std::size_t>& type_tokens)
{
    for (std::size_t t : type_tokens) {
        const std::string& name = m_text[t].text;
        if (is_object_type(name) || m_names.m_types.contains(name))
            continue;
        // The suggestion is sought before the name enters m_types; afterwards the name itself
        // would be among the candidates.
        const std::string likely = closest_word(name, keys_of(m_names.m_types));
        warning(t, "type " + name + " is not declared in :types" + (likely.empty() ? "" : " (did you mean " + likely + "?)"),
                "read as a type under object");
        // Known from here on, so that its objects are checked as of this type.
        m_names.m_types.try_emplace(name);
        // A name gets here once, since the entry just made lets its later uses pass the test at
        // the top of the loop.
        m_added_types.push_back(name);
    }
}

void SemanticCheck::check_uses()
{
    // Types written in every typed list of both definitions: what follows a
    // "-" that is not the head of a list.
    std::vector<std::size_t> type_tokens;
    for (std::size_t i = m_domain + 1; i + 1 < m_text.size(); ++i) {
        if (!m_text.is(i, "-") || m_text[i - 1].kind == Token::OPEN)
            continue;
        // For "- (either bomb toilet)" with the dash at i, the parenthesis is at i + 1, either at
        // i + 2 and the types at i + 3 and i + 4; the closing partner at i + 5 ends the loop.
        if (m_text.is_atom(i + 1))
            type_tokens.push_back(i + 1);
        else if (m_text.head(i + 1) == "either")
            for (std::size_t e = i + 3; e < m_text[i + 1].partner; ++e)
                if (m_text.is_atom(e))
                    type_tokens.push_back(e);
    }
    // This comes before the formulas, so that check_argument compares types when the added ones
    // are already in the table.
    check_types_used(type_tokens);

    for (std::size_t section : m_text.items(m_domain)) {
        if (m_text.head(section) == ":action")
            check_action_body(section);
        else if (m_text.head(section) == ":derived")
            check_derived(section);
    }
    for (std::size_t section : m_text.items(m_problem)) {
        const std::string& head = m_text.head(section);
        if (head != ":init" && head != ":goal")
            continue;
        // A section starts with no variables, so a ?x in :init or :goal outside a quantifier that
        // binds it is reported as undeclared.
        Scope scope;
        m_role = head == ":init" ? Role::INIT : Role::CONDITION;
        for (std::size_t item : m_text.items(section))
            if (item != section + 1)
                check_formula(item, scope, Place::PROBLEM, 0);
        m_role = Role::CONDITION;
    }
}

void SemanticCheck::check_action_body(std::size_t action)
{
    const std::vector<std::size_t> items = m_text.items(action);
    if (items.size() < 2 || !m_text.is_atom(items[1]))
        return;
    Scope scope;
    // The parameters are read in a pass of their own, so the formulas see them even when
    // :precondition or :effect is written before :parameters.
    for (std::size_t k = 2; k + 1 < items.size(); ++k)
        if (m_text.is(items[k], ":parameters") && m_text.is_open(items[k + 1]))
            scope = read_typed_list(m_text, m_text.items(items[k + 1]), 0);
    for (std::size_t k = 2; k + 1 < items.size(); ++k) {
        if (m_text.is(items[k], ":precondition") || m_text.is(items[k], ":effect")) {
            m_role = m_text.is(items[k], ":effect") ? Role::EFFECT : Role::CONDITION;
            check_formula(items[k + 1], scope, Place::DOMAIN, 0);
        }
    }
    // check_derived sets no role and counts on CONDITION, so an EFFECT left over from here would
    // make derived heads and bodies fail.
    m_role = Role::CONDITION;
}

bool SemanticCheck::rule_parts(std::size_t derived, RuleParts& parts) const
{
    const std::vector<std::size_t> items = m_text.items(derived);
    // The older form's typed variables stand before the head literal: the
    // head is the first list that is no type after "-".
    std::size_t k = 1;
    // In (:derived ?x - block (clear ?x) BODY) the items are the keyword, ?x, the dash, block, the
    // head and the body, so k stops at 4 and the body is item 5. A list right after a dash is an
    // either type and is stepped over. In the form whose head holds its own types, k stays at 1.
    while (k < items.size() && (!m_text.is_open(items[k]) || m_text.is(items[k - 1], "-")))
        ++k;
    // A rule needs at least one item after its head; without a body it is not taken apart.
    if (k + 1 >= items.size())
        return false;
    std::size_t head = items[k];
    const bool negated = m_text.head(head) == "not";
    if (negated) {
        const std::vector<std::size_t> inner = m_text.items(head);
        if (inner.size() != 2 || !m_text.is_open(inner[1]))
            return false;
        head = inner[1];
    }
    const std::string& predicate = m_text.head(head);
    // A head that is an equality is let through here so that check_head can report it. The
    // quantifiers are named one by one because CONNECTIVES does not hold them.
    if ((predicate.empty() && !m_text.is(head + 1, "=")) || predicate == "forall" || predicate == "exists" ||
        std::find(CONNECTIVES.begin(), CONNECTIVES.end(), predicate) != CONNECTIVES.end())
        return false;  // no atom: the parser names what stands here
    parts.head = head;
    parts.typed_head = k == 1 && !negated;
    parts.body = k + 1;
    if (!parts.typed_head) {
        parts.scope = read_typed_list(m_text, std::vector<std::size_t>(items.begin(), items.begin() + k), 1);
        return true;
    }
    // The head may hold constants as well as variables, as in (at ?t - truck depot). Only names
    // that begin with ? go into the scope; check_head looks at the constants.
    for (TypedName& n : read_typed_list(m_text, m_text.items(head), 1))
        if (n.name[0] == '?')
            parts.scope.push_back(std::move(n));
    return true;
}

void SemanticCheck::declare_derived(std::size_t derived)
{
    RuleParts parts;
    // Several rules may derive the same predicate; try_emplace keeps the first head, which is the
    // place that check_atom's message gives.
    if (rule_parts(derived, parts))
        m_derived.try_emplace(m_text[parts.head + 1].text, parts.head + 1);
}

void SemanticCheck::check_derived(std::size_t derived)
{
    RuleParts parts;
    if (!rule_parts(derived, parts))
        return;
    check_duplicate_parameters(parts.scope, "variable");
    // The head is checked while m_free_variables is still false, so a head variable missing from
    // the scope is an error. The same variable in the body would be taken as existential.
    check_head(parts);
    const std::vector<std::size_t> items = m_text.items(derived);
    m_free_variables = true;
    for (std::size_t k = parts.body; k < items.size(); ++k)
        check_formula(items[k], parts.scope, Place::DOMAIN, 0);
    m_free_variables = false;
}

void SemanticCheck::check_head(const RuleParts& parts)
{
    const std::size_t name = parts.head + 1;
    if (m_text.is(name, "=")) {
        error(name, "a rule cannot derive =");
        return;
    }
    if (!parts.typed_head) {
        // m_role is CONDITION here, so check_atom does not mistake the head for an effect that
        // changes a derived predicate.
        check_atom(parts.head, parts.scope, Place::DOMAIN);
        return;
    }
    // The head's arguments are the names of its typed list, variables and constants.
    const Declarations::Predicate* predicate = declared_predicate(name);
    if (!predicate)
        return;
    // The list is read as typed because its raw items include dashes and types: (above ?x ?y -
    // block) has four items after the name but two arguments.
    const std::vector<TypedName> arguments = read_typed_list(m_text, m_text.items(parts.head), 1);
    if (arguments.size() != predicate->parameters.size()) {
        error(name, "predicate " + m_text[name].text + " takes " + arguments_text(predicate->parameters.size()) +
                        ", not " + std::to_string(arguments.size()));
        return;
    }
    for (std::size_t k = 0; k < arguments.size(); ++k)
        check_argument(arguments[k].token, k + 1, m_text[name].text, predicate->parameters[k], parts.scope,
                       Place::DOMAIN);
}

const Declarations::Predicate* SemanticCheck::declared_predicate(std::size_t name)
{
    const std::string& text = m_text[name].text;
    const auto predicate = m_names.m_predicates.find(text);
    if (predicate != m_names.m_predicates.end())
        return &predicate->second;
    // After the first report the same name gives null without a message, and the callers then skip
    // the atom's arguments.
    if (first_reported("predicate " + text)) {
        // Declared predicates are tried first, and the formula heads only when none of them is
        // close.
        std::string likely = closest_word(text, keys_of(m_names.m_predicates));
        if (likely.empty())
            likely = closest_word(text, FORMULA_HEADS);
        error(name, "undefined predicate " + text + (likely.empty() ? "" : " (did you mean " + likely + "?)"));
    }
    return nullptr;
}

void SemanticCheck::check_formula(std::size_t i, Scope& scope, Place place, int depth)
{
    if (!m_text.is_open(i) || depth > MAX_DEPTH)
        return;  // an atom where a formula belongs: the parser's to report
    const std::string& head = m_text.head(i);
    const std::vector<std::size_t> items = m_text.items(i);
    // The flags needed depend on the role: a not or an or needs one in a condition but not in an
    // effect. In the INIT role neither branch applies, so such formulas in :init ask for no flag.
    if (m_role == Role::CONDITION) {
        if (head == "not")
            require(":negative-preconditions", i + 1, "(not ...) in a condition");
        else if (head == "or" || head == "imply")
            require(":disjunctive-preconditions", i + 1,
                    head == "or" ? "(or ...) in a condition" : "(imply ...) in a condition");
        else if (head == "exists")
            require(":existential-preconditions", i + 1, "(exists ...) in a condition");
        else if (head == "forall")
            require(":universal-preconditions", i + 1, "(forall ...) in a condition");
    } else if (m_role == Role::EFFECT && (head == "when" || head == "forall")) {
        require(":conditional-effects", i + 1, head == "when" ? "(when ...) in an effect" : "(forall ...) in an effect");
    }
    if (head == "forall" || head == "exists") {
        if (items.size() < 2 || !m_text.is_open(items[1]))
            return;
        // The bound variables are appended for the formulas inside and cut off again afterwards.
        // With one parameter in scope, (forall (?y ?z) ...) raises the size to 3 and the resize
        // brings it back to 1, so the caller gets its scope unchanged.
        const std::size_t outer = scope.size();
        Scope bound = read_typed_list(m_text, m_text.items(items[1]), 0);
        check_duplicate_parameters(bound, "variable");
        scope.insert(scope.end(), bound.begin(), bound.end());
        for (std::size_t k = 2; k < items.size(); ++k)
            check_formula(items[k], scope, place, depth + 1);
        scope.resize(outer);
    } else if (std::find(CONNECTIVES.begin(), CONNECTIVES.end(), head) != CONNECTIVES.end()) {
        // A when's condition is a condition, also within an effect.
        const Role role = m_role;
        // Item 1 of a preference is its name, not a formula, so the walk starts at 2 there.
        for (std::size_t k = head == "preference" ? 2 : 1; k < items.size(); ++k) {
            // The test uses the saved role because m_role itself changes in the loop: after item 1
            // it is CONDITION, and the effect at item 2 would no longer be recognised as one. A
            // when outside an effect keeps the role it came with.
            if (head == "when" && role == Role::EFFECT)
                m_role = k == 1 ? Role::CONDITION : Role::EFFECT;
            check_formula(items[k], scope, place, depth + 1);
        }
        m_role = role;
    } else if (!head.empty() || m_text.is(i + 1, "=")) {
        // Any other head is taken for a predicate, so a misspelt connective ends up in
        // declared_predicate, which may suggest the connective.
        check_atom(i, scope, place);
    }
}

void SemanticCheck::check_atom(std::size_t i, const Scope& scope, Place place)
{
    const std::vector<std::size_t> items = m_text.items(i);
    if (items.empty() || !m_text.is_atom(items[0]))
        return;
    const std::string& name = m_text[items[0]].text;
    const std::size_t given = items.size() - 1;
    if (name == "=") {
        // An equality has no declared parameters, so each argument is passed with a TypedName that
        // names no type. Undeclared variables and undefined names in it are found all the same.
        require(":equality", items[0], "an equality");
        for (std::size_t k = 1; k < items.size(); ++k)
            check_argument(items[k], k, name, TypedName{}, scope, place);
        if (given != 2)
            error(items[0], "= takes 2 arguments, not " + std::to_string(given));
        return;
    }
    const Declarations::Predicate* predicate = declared_predicate(items[0]);
    if (!predicate)
        return;
    // A negated effect arrives with the EFFECT role too, so deleting a derived atom is refused
    // just as adding one is. In a condition a derived predicate may be used freely.
    if (m_role != Role::CONDITION)
        if (const auto derived = m_derived.find(name); derived != m_derived.end())
            error(items[0], "derived predicate " + name + " cannot be " +
                                (m_role == Role::EFFECT ? "changed by an effect" : "stated in :init") +
                                " (it is derived at " + m_text.where_column(derived->second) + ")");
    const std::vector<TypedName>& parameters = predicate->parameters;
    // The return also protects the loop below, which indexes the parameters by the atom's own
    // items.
    if (given != parameters.size()) {
        error(items[0], "predicate " + name + " takes " + arguments_text(parameters.size()) + ", not " +
                            std::to_string(given));
        return;
    }
    // Item 0 is the name, so argument k meets parameter k - 1, while the position given in
    // messages counts from 1.
    for (std::size_t k = 1; k < items.size(); ++k)
        check_argument(items[k], k, name, parameters[k - 1], scope, place);
}

void SemanticCheck::check_argument(std::size_t arg, std::size_t position, const std::string& predicate,
                                   const TypedName& parameter, const Scope& scope, Place place)
{
    if (!m_text.is_atom(arg))
        return;  // a function term: the parser's to refuse
    const std::string& name = m_text[arg].text;
    const std::vector<std::string>* types = nullptr;
    if (name[0] == '?') {
        const TypedName* variable = find_variable(scope, name);
        if (!variable) {
            if (!m_free_variables)
                error(arg, "undeclared variable " + name);
            return;
        }
        types = &variable->types;
        if (!m_names.related(*types, parameter.types))
            other_type(arg, position, predicate, *types, parameter);
        return;
    }
    const TypedName* object = place == Place::PROBLEM ? m_names.object(name) : nullptr;
    // Constants are tried first, so a name declared both as a constant and as an object gets no
    // warning. An object that only the problem declares is still used afterwards, with its own
    // types.
    if (place == Place::DOMAIN) {
        if (const auto constant = m_names.m_constants.find(name); constant != m_names.m_constants.end()) {
            object = &constant->second;
        } else if (const auto found = m_names.m_objects.find(name); found != m_names.m_objects.end()) {
            object = &found->second;
            if (first_reported("constant " + name))
                warning(arg, name + " is not a constant of the domain, only an object of the problem",
                        "read as a constant of the domain for this problem");
        }
    }
    // The key differs by place, so a name missing from both definitions can be reported once as a
    // constant and once as an object.
    if (!object) {
        if (first_reported(std::string(place == Place::PROBLEM ? "object " : "constant ") + name))
            error(arg, std::string(place == Place::PROBLEM ? "undefined object " : "undefined constant ") + name);
        return;
    }
    if (!m_names.belongs(object->types, parameter.types))
        other_type(arg, position, predicate, object->types, parameter);
}

void SemanticCheck::other_type(std::size_t arg, std::size_t position, const std::string& predicate,
                               const std::vector<std::string>& types, const TypedName& parameter)
{
    const std::string type = a_type(types);
    // The key leaves out the argument's own name: the first truck given as second argument of at
    // records "argument at 2 a truck", and other trucks in that position then add no warning.
    if (!first_reported("argument " + predicate + " " + std::to_string(position) + " " + type))
        return;
    warning(arg,
            "the " + ordinal(position) + " argument of " + predicate + " is " + m_text[arg].text + ", " + type +
                ", where " + a_type(parameter.types) + " belongs",
            "read as written, here and in every atom alike: the types in :predicates restrict nothing");
}

// An empty result means that the words are an action; any other result is the reason why not, and
// the first reason found ends the check. It adds no diagnostics.
std::string SemanticCheck::check_action(const std::vector<std::string>& words) const
{
    if (words.empty())
        return "no action";
    const auto schema = m_names.m_schemas.find(words[0]);
    if (schema == m_names.m_schemas.end())
        return words[0] + " is not an action of the domain";
    const std::vector<TypedName>& parameters = schema->second.parameters;
    // The first word is the action, so "dunk p0 b0 t0" gives three objects. The count has to match
    // before the loop, which takes parameter k - 1 for word k.
    if (words.size() - 1 != parameters.size())
        return "action " + words[0] + " takes " + std::to_string(parameters.size()) +
               (parameters.size() == 1 ? " object, not " : " objects, not ") + std::to_string(words.size() - 1);
    for (std::size_t k = 1; k < words.size(); ++k) {
        const TypedName* object = m_names.object(words[k]);
        if (!object)
            return words[k] + " is not an object of the problem";
        if (!m_names.belongs(object->types, parameters[k - 1].types))
            return "the " + ordinal(k) + " object, " + words[k] + ", is " + a_type(object->types) + ", not " +
                   a_type(parameters[k - 1].types);
    }
    return "";
}

}  // namespace pddl
