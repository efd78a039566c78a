// One node of the initial-state formula, and the one walk over such trees.
//
// The parser makes the nodes in the reader's node pool (reader.h), which
// owns them; operands are plain pointers into that pool. A formula tree is
// as deep as its longest "," or "|" chain, hundreds of thousands of levels
// for large inputs, so nothing walks it by recursion: every reader of a tree
// goes through walk(), which keeps its own stack on the heap.
#pragma once

#include <string>
#include <vector>

namespace dnf {

// "&" and "|" are operators with two operands; any other label is a literal
// (a fluent name, with a leading "-" when negated) whose operands are null.
class Node {
public:
    std::string label;
    const Node* left = nullptr;
    const Node* right = nullptr;

    bool is_operator() const { return label == "&" || label == "|"; }
    bool is_or() const { return label == "|"; }
};

// What walk() does with an operator once its left operand is done.
enum class AfterLeft { VISIT_RIGHT, SKIP_RIGHT, STOP };

// Visits the tree below root operands first, left before right. The visitor
// keeps the values of finished operands itself (usually on a stack of its
// own) and provides:
//   bool literal(const Node&)          a literal; false stops the walk
//   AfterLeft left_done(const Node&)   an operator whose left operand is done;
//                                      SKIP_RIGHT leaves the right one unvisited
//   bool right_done(const Node&)       an operator whose right operand is done
//                                      (not called after SKIP_RIGHT); false stops
// Returns false when the visitor stopped the walk.
template <class Visitor>
bool walk(const Node* root, Visitor& visitor)
{
    enum class Step : unsigned char { START, LEFT_DONE, RIGHT_DONE };
    struct Frame {
        const Node* node;
        Step step;
    };
    std::vector<Frame> stack{{root, Step::START}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const Node* node = top.node;
        switch (top.step) {
        case Step::START:
            if (!node->is_operator()) {
                if (!visitor.literal(*node))
                    return false;
                stack.pop_back();
            } else {
                top.step = Step::LEFT_DONE;
                stack.push_back({node->left, Step::START});
            }
            break;
        case Step::LEFT_DONE:
            switch (visitor.left_done(*node)) {
            case AfterLeft::STOP:
                return false;
            case AfterLeft::SKIP_RIGHT:
                stack.pop_back();
                break;
            case AfterLeft::VISIT_RIGHT:
                top.step = Step::RIGHT_DONE;
                stack.push_back({node->right, Step::START});
                break;
            }
            break;
        case Step::RIGHT_DONE:
            if (!visitor.right_done(*node))
                return false;
            stack.pop_back();
            break;
        }
    }
    return true;
}

}  // namespace dnf
