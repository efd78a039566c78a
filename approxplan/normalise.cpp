// Normalisation of parsed formulas: quantifier expansion over the objects,
// the type test that selects those objects, and conversion to disjunctive
// normal form. Every walk keeps its own stack, so formulas of any depth (long
// init chains, deep quantifier expansions) are safe.
#include <cctype>
#include <utility>
#include <vector>

#include "planner.h"

namespace {

// Frees a tree made by copy_formula; predicate names stay (they are shared).
void free_formula(Formula* f)
{
    std::vector<Formula*> stack;
    if (f != nullptr)
        stack.push_back(f);
    while (!stack.empty()) {
        Formula* n = stack.back();
        stack.pop_back();
        if (n->m_left != nullptr)
            stack.push_back(n->m_left);
        if (n->m_right != nullptr)
            stack.push_back(n->m_right);
        delete n;
    }
}

Formula* copy_of(const Formula* f)
{
    if (f == nullptr)
        return nullptr;
    Formula* c = new Formula();
    ::copy_formula(f, c);
    return c;
}


bool is_object_type(const std::string& name)
{
    if (name.size() != 6)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "OBJECT"[i])
            return false;
    return true;
}

// The ground literal name of an atom node: predicate, then "_" and the bound
// value of each argument; "-" in front when negated.
std::string literal_name(const Formula* f)
{
    std::string name;
    if (f->m_negated)
        name += '-';
    name += *f->m_pred;
    for (const Term& t : f->m_args) {
        name += '_';
        name += t.m_value;
    }
    return name;
}

bool is_equality(const Formula* f) { return f->m_pred != nullptr && *f->m_pred == "equal"; }

bool same_terms(const TermList& a, const TermList& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->m_name != j->m_name || i->m_value != j->m_value)
            return false;
    return true;
}

// Structural equality of two formula trees.
bool same_formula(const Formula* a, const Formula* b)
{
    std::vector<std::pair<const Formula*, const Formula*>> stack{{a, b}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (x == nullptr || y == nullptr) {
            if (x != y)
                return false;
            continue;
        }
        if (x->m_type != y->m_type)
            return false;
        if (x->m_type == OP_ATOM) {
            if (x->m_negated != y->m_negated || *x->m_pred != *y->m_pred || !same_terms(x->m_args, y->m_args))
                return false;
        }
        else if (!same_terms(x->m_vars, y->m_vars)) {
            return false;
        }
        stack.push_back({x->m_left, y->m_left});
        stack.push_back({x->m_right, y->m_right});
    }
    return true;
}


}  // namespace

// The alternatives of a one-of: the right operands along the or-chain under
// it, in order. An "unknown" is stored as the chain of its formulas followed
// by their negation; it is one formula or its negation, so it has exactly
// those two alternatives.
std::vector<const Formula*> Planner::oneof_alternatives(const Formula* oneof)
{
    std::vector<const Formula*> alts;
    const Formula* chain = oneof->m_left;
    if (chain != nullptr && chain->m_type == OP_OR && chain->m_left != nullptr &&
        chain->m_left->m_type == OP_OR && chain->m_left->m_left != nullptr) {
        Formula* negated = copy_of(chain->m_left);
        negated->negation();
        const bool is_unknown = same_formula(negated, chain->m_right);
        free_formula(negated);
        if (is_unknown)
            return {chain->m_left, chain->m_right};
    }
    const Formula* link = chain;
    while (link != nullptr && link->m_type == OP_OR) {
        if (link->m_right != nullptr)
            alts.push_back(link->m_right);
        link = link->m_left;
    }
    if (link != nullptr)
        alts.push_back(link);
    return {alts.rbegin(), alts.rend()};
}

void Planner::qterm_grounding(Formula* f, const Term& var, const Term& obj)
{
    std::vector<Formula*> stack;
    if (f != nullptr)
        stack.push_back(f);
    while (!stack.empty()) {
        Formula* n = stack.back();
        stack.pop_back();
        if (n->m_type == OP_ATOM) {
            for (Term& t : n->m_args) {
                if (t.m_name == var.m_name) {
                    t.m_value = obj.m_name;
                    t.m_is_const = true;
                }
            }
        }
        if (n->m_left != nullptr)
            stack.push_back(n->m_left);
        if (n->m_right != nullptr)
            stack.push_back(n->m_right);
    }
}

Formula* Planner::flattening(Formula* tail, Formula* tmpl, const Term& var, const Term& obj, OperatorType op)
{
    qterm_grounding(tmpl, var, obj);
    Formula* instance = copy_of(tmpl);
    if (tail->m_type == OP_FORALL || tail->m_type == OP_EXIST) {
        // The quantifier node itself becomes the first link.
        tail->m_type = op;
        tail->m_vars.clear();
        tail->m_left = instance;
        tail->m_right = nullptr;
        return tail;
    }
    tail->m_right = new Formula(op, TermList(), instance, nullptr);
    return tail->m_right;
}

void Planner::formula_flattening(Formula* f)
{
    std::vector<Formula*> stack;
    if (f != nullptr)
        stack.push_back(f);
    while (!stack.empty()) {
        Formula* n = stack.back();
        stack.pop_back();
        if (n->m_type != OP_FORALL && n->m_type != OP_EXIST) {
            if (n->m_right != nullptr)
                stack.push_back(n->m_right);
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
            continue;
        }
        if (n->m_vars.size() > 1) {
            // (q (?x ?y ...) F) is (q (?x) (q (?y ...) F)).
            TermList rest(std::next(n->m_vars.begin()), n->m_vars.end());
            n->m_vars.erase(std::next(n->m_vars.begin()), n->m_vars.end());
            n->m_left = new Formula(n->m_type, rest, n->m_left, nullptr);
        }
        if (n->m_vars.empty()) {
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
            continue;
        }
        const OperatorType op = n->m_type == OP_FORALL ? OP_AND : OP_OR;
        const Term var = n->m_vars.front();
        Formula* tmpl = copy_of(n->m_left);
        Formula* tail = n;
        for (const Term& obj : m_reader->m_objects)
            if (type_qualifies(obj, var))
                tail = flattening(tail, tmpl, var, obj, op);
        free_formula(tmpl);
        // The instances may hold quantifiers in turn; a quantifier without a
        // qualifying object stays, and only its body is expanded.
        if (n->m_type == OP_FORALL || n->m_type == OP_EXIST) {
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
        }
        else {
            stack.push_back(n);
        }
    }
}

bool Planner::type_qualifies(const Term& obj, const Term& var) const
{
    if (!m_typing)
        return true;
    // The variable's types as written; an untyped variable takes any object.
    const bool written = !var.m_written_types.empty();
    if (!written && var.m_types.empty())
        return true;
    auto wanted = [&](auto&& test) {
        if (written) {
            for (const std::string& t : var.m_written_types)
                if (test(t))
                    return true;
        }
        else {
            for (const Type& t : var.m_types)
                if (test(t.m_name))
                    return true;
        }
        return false;
    };
    if (wanted(is_object_type))
        return true;
    // An object without a type is of type object only.
    for (const Type& own : obj.m_types) {
        auto anc = m_type_ancestors.find(own.m_name);
        const bool hit = wanted([&](const std::string& t) {
            return anc == m_type_ancestors.end() ? t == own.m_name : anc->second.count(t) != 0;
        });
        if (hit)
            return true;
    }
    return false;
}

StringList2 Planner::convertf_to_dnf(const Formula* f) const { return formula_dnf(f, false); }

StringList2 Planner::formula_dnf(const Formula* f, bool split_oneof) const
{
    struct Frame {
        const Formula* f;
        int stage;
    };
    std::vector<Frame> stack{{f, 0}};
    std::vector<StringList2> values;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const Formula* n = frame.f;
        if (n == nullptr) {
            values.emplace_back();
            stack.pop_back();
            continue;
        }
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            if (frame.stage < 2) {
                const Formula* next = frame.stage == 0 ? n->m_left : n->m_right;
                ++frame.stage;
                stack.push_back({next, 0});  // frame is not used after this
            }
            else {
                StringList2 right = std::move(values.back());
                values.pop_back();
                StringList2 left = std::move(values.back());
                values.pop_back();
                values.push_back(n->m_type == OP_AND ? dnf_conjunction(std::move(left), std::move(right))
                                                     : dnf_disjunction(std::move(left), std::move(right)));
                stack.pop_back();
            }
            break;
        case OP_ATOM:
            values.emplace_back();
            if (!is_equality(n))
                values.back().insert(StringList{literal_name(n)});
            stack.pop_back();
            break;
        case OP_ONEOF:
            values.emplace_back();
            if (split_oneof) {
                // Exactly one alternative holds: each alternative together with
                // the negation of every other one.
                const std::vector<const Formula*> alts = oneof_alternatives(n);
                std::vector<StringList2> negated;
                for (const Formula* alt : alts) {
                    Formula* c = copy_of(alt);
                    c->negation();
                    negated.push_back(formula_dnf(c, true));
                    free_formula(c);
                }
                for (std::size_t i = 0; i < alts.size(); ++i) {
                    StringList2 term = formula_dnf(alts[i], true);
                    for (std::size_t j = 0; j < alts.size(); ++j)
                        if (j != i)
                            term = dnf_conjunction(std::move(term), negated[j]);
                    values.back() = dnf_disjunction(std::move(values.back()), std::move(term));
                }
            }
            stack.pop_back();
            break;
        default:
            values.emplace_back();
            stack.pop_back();
            break;
        }
    }
    return std::move(values.back());
}

StringList2 Planner::dnf_disjunction(StringList2 a, StringList2 b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    a.merge(b);
    return a;
}

StringList2 Planner::dnf_conjunction(StringList2 a, StringList2 b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    if (a.size() < b.size())
        std::swap(a, b);  // conjunction is symmetric; fold the smaller side in
    StringList2 result;
    if (b.size() == 1) {
        // The common case of a conjunction chain: extend every term in place.
        const StringList& u = *b.begin();
        while (!a.empty()) {
            auto node = a.extract(a.begin());
            node.value().insert(u.begin(), u.end());
            result.insert(std::move(node));
        }
        return result;
    }
    for (const StringList& t : a) {
        for (const StringList& u : b) {
            StringList product = t;
            product.insert(u.begin(), u.end());
            result.insert(std::move(product));
        }
    }
    return result;
}
