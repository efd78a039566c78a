// The names a PDDL domain and problem declare, read from their tokens: types
// and their parents, constants and objects with their types, predicates with
// the types of their arguments, and action schemas with their parameters.
// The semantic check reads them first and then checks every use against them;
// the front door's plan reader checks a plan's actions against them too.
//
// Each declaration keeps the token where it stands, so that a message can
// point at it. Type names are kept as written ("object" included).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "pddl/pddl_text.h"

namespace pddl {

// One name of a typed list: "p1 - package", "?t - (either toilet sink)".
struct TypedName {
    std::string name;
    std::vector<std::string> types;  // empty: untyped (object)
    std::size_t token = 0;           // the name's token
};

// An error or warning of the input at a place of it.
struct Diagnostic {
    std::string where;  // "FILE:LINE:COLUMN"
    std::string message;  // what the file does
    bool warning = false;
    std::string reading;  // a warning's: how the file is read ("read once")

    // "WHERE: error: MESSAGE", or "WHERE: warning: MESSAGE; READING".
    std::string text() const;
};

class Declarations {
public:
    struct Predicate {
        std::vector<TypedName> parameters;
        std::size_t token = 0;
    };
    struct Schema {
        std::vector<TypedName> parameters;
        std::size_t token = 0;
    };

    // Whether the names are typed: the domain declares types or some typed
    // list writes "- type".
    bool m_typed = false;
    std::map<std::string, std::vector<std::string>> m_types;  // declared type -> its parents
    std::map<std::string, std::size_t> m_type_tokens;         // declared type -> where
    std::map<std::string, TypedName> m_constants;
    std::map<std::string, TypedName> m_objects;  // the problem's objects
    std::map<std::string, Predicate> m_predicates;
    std::map<std::string, Schema> m_schemas;

    // Whether every type of the list is declared (or object); terms of an
    // undeclared type are not checked further (the check declares each type
    // it finds undeclared, under object, once it has warned of it).
    bool known(const std::vector<std::string>& types) const;
    // Whether type `sub` is `super` or descends from it; object is above all.
    bool is_subtype(const std::string& sub, const std::string& super) const;
    // Whether a term of the types `have` may stand where `want` is asked:
    // true unless typed and no type of `have` is related to any of `want`
    // (above or below it). Untyped terms and parameters are of type object.
    bool related(const std::vector<std::string>& have, const std::vector<std::string>& want) const;
    // Whether an object of the types `have` belongs to the types `want`.
    bool belongs(const std::vector<std::string>& have, const std::vector<std::string>& want) const;
    // The object or constant of that name; null when none.
    const TypedName* object(const std::string& name) const;
    // The PDDL form of a ground atom's name: "in_p1_b0" -> "(in p1 b0)", read
    // with the declared predicates and objects (names may hold "_"); the name
    // itself when it is no atom over them.
    std::string atom_form(const std::string& ground_name) const;

private:
    // Splits rest into n object names joined by "_", appended in reverse order.
    bool split_objects(const std::string& rest, std::size_t n, std::vector<std::string>& objects) const;
};

// Reads a typed list: the items [first, end) of a list. Names are atoms;
// "- T" or "- (either T ...)" types the names before it. Items it cannot read
// (a list in place of a name) are skipped; `type_tokens` gets every type token.
std::vector<TypedName> read_typed_list(const PddlText& text, const std::vector<std::size_t>& items, std::size_t first,
                                       std::vector<std::size_t>* type_tokens = nullptr);

// The closest of `candidates` to `word` within a small edit distance; "".
std::string closest_word(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace pddl
