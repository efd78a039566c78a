/*
 * Searches the problem's :init section for statements that cannot hold together. The statements
 * are read into a shared store of nodes with numbered atoms, then grouped so that statements
 * linked by common atoms are examined together. Each group goes through a backtracking search over
 * truth values, and a group found to have no assignment is narrowed and reported. The search has
 * three outcomes, and running into a limit counts as unknown, which is not reported.
 */
#include "pddl/initial_state_check.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace pddl {

namespace {

// Search nodes for one group of statements; beyond them it counts as consistent.
constexpr long BUDGET = 200000;
// Groups larger than these are taken as consistent without a search, and
// conflicts among more statements are named without narrowing them.
constexpr std::size_t MAX_GROUP_ATOMS = 2000;
constexpr std::size_t MAX_NARROWED = 64;
// Bounds the recursion of read_node, and with it that of value, which follows the same tree.
constexpr int MAX_DEPTH = 200;

// Union-find lookup that shortens the path as it goes: each visited entry is pointed at its
// grandparent. With 3 -> 2 -> 1 -> 0, a lookup of 3 sets parent[3] to 1, steps there and ends at
// 0. A root is its own parent.
std::size_t find_root(std::vector<std::size_t>& parent, std::size_t x)
{
    while (parent[x] != x)
        x = parent[x] = parent[parent[x]];
    return x;
}

}  // namespace

void InitialStateCheck::run()
{
    std::size_t init = 0;
    for (std::size_t item : m_text.items(m_problem))
        if (m_text.head(item) == ":init")
            init = item;
    // Index 0 stands for "no :init found"; if there are several, the last one is used.
    if (!init)
        return;
    std::vector<std::size_t> items = m_text.items(init);
    items.erase(items.begin());
    // A lone "and" around everything is unwrapped, so that its operands become separate statements
    // that can be grouped and named one by one.
    if (items.size() == 1 && m_text.head(items[0]) == "and") {
        items = m_text.items(items[0]);
        items.erase(items.begin());
    }
    for (std::size_t item : items) {
        Statement statement{item, read_node(item, 0), {}};
        collect_atoms(statement.node, statement.atoms);
        // Records the index this statement is about to get, so it must run before the push_back
        // below.
        for (int atom : statement.atoms)
            m_uses[static_cast<std::size_t>(atom)].push_back(m_statements.size());
        m_statements.push_back(std::move(statement));
    }
    // Groups of statements that share atoms, by their first atom's root.
    std::vector<std::size_t> parent(m_atom_index.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const Statement& s : m_statements)
        for (int atom : s.atoms)
            parent[find_root(parent, static_cast<std::size_t>(atom))] =
                find_root(parent, static_cast<std::size_t>(s.atoms[0]));
    // One slot more than there are atoms: statements without atoms have no root and are collected
    // in the last one. Statements over {a, b} and {b, c} share a slot, as b links them.
    std::vector<std::vector<std::size_t>> groups(parent.size() + 1);
    for (std::size_t s = 0; s < m_statements.size(); ++s) {
        const std::vector<int>& atoms = m_statements[s].atoms;
        groups[atoms.empty() ? parent.size() : find_root(parent, static_cast<std::size_t>(atoms[0]))].push_back(s);
    }
    m_values.assign(m_atom_index.size(), -1);
    m_in_search.assign(m_statements.size(), 0);
    for (const std::vector<std::size_t>& group : groups)
        if (!group.empty() && satisfiable(group) == 0)
            report(group);
}

// Atoms are identified by their text, and numbers are given in order of first appearance. m_uses
// grows in step, so an atom's number is valid as an index there at once.
int InitialStateCheck::atom_index(std::size_t i)
{
    const auto [found, added] = m_atom_index.try_emplace(m_text.item_text(i), static_cast<int>(m_atom_index.size()));
    if (added)
        m_uses.emplace_back();
    return found->second;
}

// Stores operands before their parent and returns the parent's index. The node is built locally
// and stored last because the recursive calls append to m_nodes meanwhile.
int InitialStateCheck::read_node(std::size_t i, int depth)
{
    Node node;
    const std::string& head = m_text.head(i);
    const bool connective = head == "and" || head == "or" || head == "oneof" || head == "not";
    if (!m_text.is_open(i) || depth > MAX_DEPTH || head.empty() || head == "=") {
        node.kind = Node::FREE;
    } else if (connective) {
        node.kind = head == "and" ? Node::AND : head == "or" ? Node::OR : head == "oneof" ? Node::ONEOF : Node::NOT;
        std::set<std::string> seen;
        for (std::size_t operand : m_text.items(i)) {
            if (operand == i + 1)
                continue;
            if (node.kind == Node::ONEOF) {
                std::string written = m_text.item_text(operand);
                // Only the first copy is read: in (oneof a a b) a true a would otherwise count as
                // two holding alternatives and be ruled out.
                if (seen.contains(written)) {
                    m_diagnostics.push_back({m_text.where_column(operand),
                                             "the oneof repeats the alternative " + written, true, "it is read once"});
                    m_repeated.push_back(operand);
                    continue;
                }
                seen.insert(std::move(written));
            }
            const int child = read_node(operand, depth + 1);
            node.operands.push_back(child);
        }
        if (node.kind == Node::NOT && node.operands.size() != 1)
            node = Node{};
    } else {
        // An atom: ground arguments only; anything else constrains nothing here.
        node.kind = Node::ATOM;
        // Token i is the opening parenthesis and i + 1 the predicate, so the arguments run from i
        // + 2 up to the closing partner.
        for (std::size_t arg = i + 2; arg < m_text[i].partner; ++arg)
            if (!m_text.is_atom(arg) || m_text[arg].text[0] == '?')
                node.kind = Node::FREE;
        if (node.kind == Node::ATOM)
            node.atom = atom_index(i);
    }
    m_nodes.push_back(std::move(node));
    return static_cast<int>(m_nodes.size()) - 1;
}

// Uses its own stack and pushes operands in reverse, so atoms come out once each in written order.
void InitialStateCheck::collect_atoms(int node, std::vector<int>& atoms) const
{
    std::vector<int> todo{node};
    while (!todo.empty()) {
        const Node& n = m_nodes[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        if (n.kind == Node::ATOM && std::find(atoms.begin(), atoms.end(), n.atom) == atoms.end())
            atoms.push_back(n.atom);
        todo.insert(todo.end(), n.operands.rbegin(), n.operands.rend());
    }
}

// Evaluates a node under a partial assignment: 1 holds, 0 fails, -1 still undecided. A 0 is given
// as soon as no completion can help, which is what lets the search cut branches early.
int InitialStateCheck::value(int index) const
{
    const Node& node = m_nodes[static_cast<std::size_t>(index)];
    switch (node.kind) {
    case Node::FREE: return 1;
    case Node::ATOM: return m_values[static_cast<std::size_t>(node.atom)];
    case Node::NOT: {
        const int v = value(node.operands[0]);
        return v < 0 ? v : 1 - v;
    }
    default: break;
    }
    int holding = 0;
    int open = 0;
    for (int operand : node.operands) {
        const int v = value(operand);
        holding += v == 1;
        open += v < 0;
    }
    // With three operands, one holding and one open, 1 + 1 < 3 shows that one has failed. An "and"
    // without operands holds.
    if (node.kind == Node::AND)
        return holding == static_cast<int>(node.operands.size()) ? 1 : holding + open < static_cast<int>(node.operands.size()) ? 0 : -1;
    if (node.kind == Node::OR)
        return holding > 0 ? 1 : open > 0 ? -1 : 0;
    // ONEOF: exactly one.
    if (holding > 1)
        return 0;
    // One holding alternative is not enough while another is open, since that one may still become
    // true. Without operands the result is 0.
    return open > 0 ? -1 : holding;
}

// Returns 1 for satisfiable, 0 for contradictory and -1 for not determined. It restores
// m_in_search and m_values before returning, so report can call it again on subsets.
int InitialStateCheck::satisfiable(const std::vector<std::size_t>& statements)
{
    std::vector<int> atoms;
    // Atoms of single facts first: they are decided at once.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t s : statements) {
            const Statement& statement = m_statements[s];
            const bool fact = statement.atoms.size() == 1;
            if ((pass == 0) == fact)
                for (int atom : statement.atoms)
                    if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
                        atoms.push_back(atom);
        }
    if (atoms.size() > MAX_GROUP_ATOMS)
        return -1;
    for (std::size_t s : statements) {
        m_in_search[s] = 1;
        // The search reaches statements only through their atoms, so one without atoms, such as
        // (or), has to be judged here.
        if (m_statements[s].atoms.empty() && value(m_statements[s].node) == 0) {
            for (std::size_t t : statements)
                m_in_search[t] = 0;
            return 0;
        }
    }
    m_budget = BUDGET;
    const bool found = search(0, atoms);
    for (std::size_t s : statements)
        m_in_search[s] = 0;
    for (int atom : atoms)
        m_values[static_cast<std::size_t>(atom)] = -1;
    // A spent budget overrides the result, because search then returns true merely to unwind.
    return m_budget <= 0 ? -1 : found;
}

bool InitialStateCheck::search(std::size_t next, const std::vector<int>& atoms)
{
    if (next == atoms.size() || --m_budget <= 0)
        return true;
    const auto atom = static_cast<std::size_t>(atoms[next]);
    for (const int v : {1, 0}) {
        m_values[atom] = v;
        bool holds = true;
        // Only statements using this atom can have changed, and m_in_search leaves out those not
        // under examination.
        for (std::size_t s : m_uses[atom])
            if (m_in_search[s] && value(m_statements[s].node) == 0) {
                holds = false;
                break;
            }
        if (holds && search(next + 1, atoms))
            return true;
    }
    // The atom must be undecided again before the caller tries its other value, or the statements
    // would be judged by a stale choice.
    m_values[atom] = -1;
    return false;
}

void InitialStateCheck::report(const std::vector<std::size_t>& group)
{
    std::vector<std::size_t> conflict = group;
    if (conflict.size() <= MAX_NARROWED) {
        // Drops a statement for good if the rest still contradict: from a, (not a), (or a b) only
        // the last goes. Running backwards keeps k valid after a removal, and an undetermined
        // search keeps the statement.
        for (std::size_t k = conflict.size(); k-- > 0;) {
            std::vector<std::size_t> without = conflict;
            without.erase(without.begin() + static_cast<long>(k));
            if (!without.empty() && satisfiable(without) == 0)
                conflict = std::move(without);
        }
    }
    std::string message = "the initial state admits no state; ";
    message += conflict.size() == 1 ? "this statement cannot hold: " : "these statements contradict each other: ";
    for (std::size_t k = 0; k < conflict.size() && k < 8; ++k) {
        const Token& t = m_text[m_statements[conflict[k]].token];
        std::string written = m_text.item_text(m_statements[conflict[k]].token);
        // Cuts long statements to 60 characters, 56 of text and 4 of ellipsis.
        if (written.size() > 60)
            written = written.substr(0, 56) + " ...";
        message += (k == 0 ? "" : ", ") + written + " (" + std::to_string(t.line) + ":" + std::to_string(t.column) + ")";
    }
    if (conflict.size() > 8)
        message += " and " + std::to_string(conflict.size() - 8) + " more";
    m_diagnostics.push_back({m_text.where_column(m_statements[conflict[0]].token), message, false, {}});
}

}  // namespace pddl
