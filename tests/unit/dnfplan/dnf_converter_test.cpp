#include "dnfplan/belief/dnf_converter.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

namespace dnf::test {
namespace {

// The terms of a DNF in the state print format.
std::string show(const Terms& terms)
{
    return capture_stdout([&] {
        for (const Bitset& t : terms) {
            std::cout << "{";
            print(t);
            std::cout << "}";
        }
    });
}

TEST(DnfConverter, InitialFormulaToDNF)
{
    struct Case {
        const char* formula;
        bool ok;
        const char* terms;
    };
    // Fluents a, b, c are 0, 1, 2.
    const Case cases[] = {
        {"a", true, "{0}"},
        {"(a | b), -c", true, "{0,-2}{1,-2}"},
        {"a | -a", true, ""},
        {"(a | -a), b", true, "{1}"},
        {"b, (a | -a)", true, "{1}"},
        {"(a | b), a", true, "{0}"},
        {"a, (a | b)", true, "{0}"},
        {"a | a | a", true, "{0}"},
        {"a | b, c | -a", true, ""},
        {"(a | b), (-a | c)", true, "{-0,1}{0,2}{1,2}"},
        {"a, -a", false, ""},
        {"(a, -a) | b", true, "{1}"},
        {"b | (a, -a)", true, "{1}"},
        {"(a, -a) | (b, -b)", false, ""},
        {"(a | b), (-a, -b)", false, ""},
    };
    for (const Case& c : cases) {
        Fixture fx(std::string("fluent a, b, c;\ninitially ") + c.formula + ";\n");
        DnfConverter converter(&fx.domain);
        Terms terms;
        EXPECT_EQ(converter.DNF(fx.reader.get_init(), terms), c.ok) << c.formula;
        EXPECT_EQ(show(terms), c.terms) << c.formula;
    }
}

TEST(DnfConverter, AFailedConjunctNeedsNoMoreNames)
{
    // The right side of a failed "&" is not converted, so its undeclared
    // name is never looked up: the formula is inconsistent, not in error.
    Fixture fx("fluent a;\ninitially (a, -a), nowhere;\n");
    DnfConverter converter(&fx.domain);
    Terms terms;
    EXPECT_FALSE(converter.DNF(fx.reader.get_init(), terms));
}

TEST(DnfConverter, CostEstimates)
{
    Fixture fx("fluent a, b, c;\ninitially (a | b), -c;\n");
    EXPECT_EQ(DnfConverter::DNF_cost(fx.reader.get_init()), 2);
    EXPECT_EQ(DnfConverter::CNF_cost(fx.reader.get_init()), 2);
    Fixture wide("fluent a, b, c;\ninitially (a | b | c), (a | b), c;\n");
    EXPECT_EQ(DnfConverter::DNF_cost(wide.reader.get_init()), 6);
    EXPECT_EQ(DnfConverter::CNF_cost(wide.reader.get_init()), 3);
}

}  // namespace
}  // namespace dnf::test
