// The one depth-first traversal of formula trees. It keeps its own stack, so
// trees of any depth are safe: an init of 100,000 facts is a chain that long,
// and a goal may nest thousands of levels.
#pragma once

#include <type_traits>
#include <vector>

namespace pddl {

// What the walk does after entering a node.
enum class Step {
    DESCEND,  // visit the node's operands
    SKIP,     // pass over them
    STOP,     // end the walk
};

// A hook that does nothing; the walk that has no other hooks needs no frames.
struct NoHook {
    template <class Node>
    void operator()(Node*) const
    {
    }
};

// Walks the tree of root (which may be null) depth first, each node before its
// operands and the left operand before the right one. For every node n,
// enter(n) returns a Step; after DESCEND come the left subtree, between(n),
// the right subtree and leave(n), missing operands being passed over. The
// operands are read after enter returns, so enter may rewrite its node.
// Returns false when enter stopped the walk.
template <class Node, class Enter, class Between = NoHook, class Leave = NoHook>
bool walk(Node* root, Enter&& enter, Between&& between = {}, Leave&& leave = {})
{
    if (root == nullptr)
        return true;
    constexpr bool hooks =
        !std::is_same_v<std::decay_t<Between>, NoHook> || !std::is_same_v<std::decay_t<Leave>, NoHook>;
    if constexpr (!hooks) {
        std::vector<Node*> stack{root};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            const Step step = enter(n);
            if (step == Step::STOP)
                return false;
            if (step == Step::SKIP)
                continue;
            if (n->m_right != nullptr)
                stack.push_back(n->m_right);
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
        }
    }
    else {
        // Stage 0: not entered yet; 1: left subtree done; 2: right subtree done.
        struct Frame {
            Node* node;
            int stage;
        };
        std::vector<Frame> stack{{root, 0}};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            Node* n = frame.node;
            if (frame.stage == 0) {
                const Step step = enter(n);
                if (step == Step::STOP)
                    return false;
                if (step == Step::SKIP) {
                    stack.pop_back();
                    continue;
                }
                frame.stage = 1;
                if (n->m_left != nullptr)
                    stack.push_back({n->m_left, 0});  // frame is not used after this
            }
            else if (frame.stage == 1) {
                frame.stage = 2;
                between(n);
                if (n->m_right != nullptr)
                    stack.push_back({n->m_right, 0});
            }
            else {
                stack.pop_back();
                leave(n);
            }
        }
    }
    return true;
}

}  // namespace pddl
