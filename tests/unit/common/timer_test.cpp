/*
 * Checks that timer slots start at zero, add up over several intervals and subtract times
 * correctly.
 */
#include "common/timer.h"

#include <gtest/gtest.h>

using common::Timer;

TEST(Timer, SlotNeverStartedReadsZeroAndIgnoresEnd)
{
    Timer t;
    t.end(3);
    EXPECT_EQ(t.time(3), 0.0);
}

TEST(Timer, StartEndPairsAccumulate)
{
    Timer t;
    t.start(0);
    t.end(0);
    double first = t.time(0);
    EXPECT_GE(first, 0.0);
    t.start(0);
    t.end(0);
    EXPECT_GE(t.time(0), first);
}

TEST(Timer, IntervalAcrossSecondBoundary)
{
    // From 1.9 s to 2.1 s: the microseconds differ by -800000, which the full second has to offset
    // to give 0.2.
    timeval s{1, 900000};
    timeval e{2, 100000};
    EXPECT_NEAR(Timer::time(s, e), 0.2, 1e-9);
}
