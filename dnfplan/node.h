// One node of the initial-state formula. Nodes are allocated by the parser
// and never freed; a copy shares the operands of the original.
#pragma once

#include <string>

// "&" and "|" are operators with two operands; any other label is a literal
// (a fluent name, with a leading "-" when negated) whose operand pointers are
// null.
class Node {
public:
    std::string label;
    Node* left = nullptr;
    Node* right = nullptr;

    bool is_operator() const { return label == "&" || label == "|"; }
};
