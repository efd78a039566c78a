// Records of parsed PDDL terms and formulas: types, terms, atoms and formula
// trees, with the operations that belong to the tree itself (deep copy,
// negation in place, moving negations inward) and the Prolog writers.
//
// Ownership: formula nodes, parameter lists and predicate name strings are
// allocated during the parse and never freed; copies of a record share them.
// Shapes every reader relies on: an n-ary and/or is a left-deep chain of
// two-operand nodes whose innermost left operand is null; quantifiers and
// negations keep their operand in m_left; a one-of keeps the or-chain of its
// alternatives in m_left; an atom node has no operands.
#pragma once

#include <list>
#include <string>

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
    bool m_is_const = false;
    bool m_is_var = false;
    // The type names exactly as written (before the type map's rewrite), in
    // the order of m_types; grounding tests object types against these.
    std::list<std::string> m_written_types;
};

using TermList = std::list<Term>;

// One atom or one predicate declaration.
class Atom {
public:
    std::string* m_pred = nullptr;  // shared by every copy; "equal" for "="
    TermList m_params;

    // Prolog text of the atom: vek_pred(args).
    std::string print_pl() const;
};

using AtomList = std::list<Atom>;

enum OperatorType {
    OP_AND = 0,
    OP_OR = 1,
    OP_IMPLY = 2,
    OP_NOT = 3,
    OP_FORALL = 4,
    OP_EXIST = 5,
    OP_WHEN = 6,
    OP_ATOM = 7,
    OP_UNKNOWN = 8,
    OP_ONEOF = 9,
};

// One node of a formula tree.
class Formula {
public:
    // Kind, predicate and negation flag are left for the builder to set.
    Formula() = default;
    Formula(OperatorType op, const TermList& vars, Formula* left, Formula* right);

    // Negates the formula in place (and/or and forall/exists swap, atoms flip,
    // a double negation disappears; imply, when, unknown and oneof stay).
    void negation();

    // Prolog writers; each appends to out. print_init and print_goal write a
    // root conjunction as its conjuncts joined by the fact separator.
    void print_pl(std::string& out) const;
    void print_init(std::string& out) const;
    void print_goal(std::string& out) const;
    void print_oneof(std::string& out) const;
    void print_oneof_and(std::string& out) const;

    OperatorType m_type = OP_AND;
    TermList m_vars;
    std::string* m_pred = nullptr;
    TermList m_args;
    bool m_negated = false;
    Formula* m_left = nullptr;
    Formula* m_right = nullptr;

    // Prolog text of an atom node: the atom, wrapped in neg(...) when negated.
    std::string literal_pl() const;
};

// Makes `to` a deep copy of `from`; predicate name strings stay shared.
void copy_formula(const Formula* from, Formula* to);

// Pushes every negation met on each path one level into its operand and stops there.
void negation_movein(Formula* f);
