// Records of parsed PDDL terms and formulas: types, terms, atoms and formula
// trees, with the operations that belong to the tree itself (deep copy,
// negation in place, moving negations inward) and the names of ground atoms.
//
// Ownership: formula nodes live in a FormulaPool, normally the reader's, and
// go with it; a node does not own its operands, and one node may be left
// behind unreferenced when a rewrite takes over its members. Predicate names
// are interned by the reader: every atom of one predicate points to one string.
//
// Shapes every reader relies on: an n-ary and/or is a left-deep chain of
// two-operand nodes whose innermost left operand is null; quantifiers and
// negations keep their operand in m_left; a one-of keeps the or-chain of its
// alternatives in m_left (in an effect every alternative is the right operand
// of its own link, null for an empty effect, the innermost link's left null);
// an atom node has no operands.
#pragma once

#include <deque>
#include <list>
#include <string>

namespace pddl {

// One declared type, or one type named in the type list of a term.
class Type {
public:
    std::string m_name;
    // Declarations: the parent ("OBJECT" for object in any case, the own name
    // when none is given). Type lists of terms: empty.
    std::string m_parent;
    bool m_has_parent = false;
};

using TypeList = std::list<Type>;

// One constant, object, variable or atom argument.
class Term {
public:
    std::string m_name;   // as written; variables keep their "?"
    TypeList m_types;     // for a typed variable the first name is rewritten through the type map
    std::string m_value;  // the symbol itself, or the object bound by grounding
    // Atom arguments: a name, or a variable that quantifier expansion bound.
    // Declarations: the term has no type.
    bool m_is_const = false;
    // The type names exactly as written (before the type map's rewrite), in
    // the order of m_types; the type test reads these.
    std::list<std::string> m_written_types;
};

using TermList = std::list<Term>;

// One atom or one predicate declaration.
class Atom {
public:
    const std::string* m_pred = nullptr;  // interned; "equal" for "="
    TermList m_params;
};

using AtomList = std::list<Atom>;

enum OperatorType {
    OP_AND,
    OP_OR,
    OP_NOT,
    OP_FORALL,
    OP_EXIST,
    OP_WHEN,
    OP_ATOM,
    OP_ONEOF,
};

// One node of a formula tree.
class Formula {
public:
    Formula() = default;
    Formula(OperatorType op, TermList vars, Formula* left, Formula* right);

    // Negates the formula in place: and/or and forall/exists swap, atoms
    // flip, a double negation disappears; when and oneof stay as they are.
    void negation();

    OperatorType m_type = OP_AND;
    TermList m_vars;
    const std::string* m_pred = nullptr;
    TermList m_args;
    bool m_negated = false;
    Formula* m_left = nullptr;
    Formula* m_right = nullptr;
};

// The owner of formula nodes: a parse and everything grounding makes from it
// allocate their nodes here, and they are freed together with the pool.
// Addresses stay valid as the pool grows.
class FormulaPool {
public:
    FormulaPool() = default;
    FormulaPool(const FormulaPool&) = delete;
    FormulaPool& operator=(const FormulaPool&) = delete;

    Formula* make() { return &m_nodes.emplace_back(); }
    Formula* make(OperatorType op, TermList vars, Formula* left, Formula* right)
    {
        return &m_nodes.emplace_back(op, std::move(vars), left, right);
    }

private:
    std::deque<Formula> m_nodes;
};

// A deep copy of from (null for null) made in pool; predicate names stay shared.
Formula* copy_formula(const Formula* from, FormulaPool& pool);

// Pushes every negation met on each path one level into its operand and stops there.
void negation_movein(Formula* f);
// Moves every negation inward, down to the atoms: also those that
// negation_movein leaves under a negated negation ((not (not (imply a b)))).
// The standard reading normalises with it.
void negation_movein_all(Formula* f);

// Leaves out, in every oneof within the and/or/not/oneof nodes of f, each
// alternative that repeats an earlier one of the same oneof. Returns how
// many were left out.
std::size_t drop_repeated_alternatives(Formula* f);

// Whether two trees have the same shape, kinds, variables, atoms and bindings.
bool same_formula(const Formula* a, const Formula* b);

// The name of a symbol applied to bound arguments: the symbol, then "_" and
// the value of each argument. Ground atoms, fluents and ground actions are
// all named this way.
std::string ground_name(const std::string& symbol, const TermList& args);
// Appends one argument to a ground name.
void append_argument(std::string& name, const std::string& value);
// The literal name of an atom node: its ground name, with "-" in front when negated.
std::string literal_name(const Formula* atom);
// The name of the complement of a literal name ("x" for "-x" and back),
// written into out, whose storage a caller may reuse.
const std::string& complement_name(const std::string& literal, std::string& out);

// Whether an atom node is of the equality predicate (written "=").
bool is_equality(const Formula* atom);
// Whether a bound equality atom holds: its arguments name one object, or,
// when it is negated, they do not.
bool equality_holds(const Formula* atom);

}  // namespace pddl
