/*
 * Prints literals by number, the low bit giving the sign and the remaining bits the fluent: 4
 * prints as 2, 5 as -2.
 */
#include "dnfplan/belief/literals.h"

#include <iostream>

namespace dnf {

void print(Literal l)
{
    if (l & 1u)
        std::cout << "-";
    std::cout << (l >> 1);
}

void print(const Bitset& literals)
{
    bool first = true;
    for (auto i = literals.find_first(); i != Bitset::npos; i = literals.find_next(i)) {
        if (!first)
            std::cout << ",";
        first = false;
        print(static_cast<Literal>(i));
    }
}

}  // namespace dnf
