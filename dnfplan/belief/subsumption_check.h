// The subsumption check of the successor computation: whether a successor
// state that another successor state subsumes (a subset of its literals) is
// dropped. The test pays only where it often succeeds, so the check counts
// its tests and successes, reports the counts once, and decides once for the
// rest of the run whether to go on testing. One instance per run, owned by
// the Progression.
#pragma once

#include "dnfplan/belief/state.h"

namespace dnf {

struct SubsumptionCheck {
    // Past this many tests the counts are reported once, and the check is
    // switched off for good when no more than EARLY_OFF_MAX_HITS succeeded.
    static constexpr int REPORT_AFTER_TESTS = 500;
    static constexpr int EARLY_OFF_MAX_HITS = 1;
    // Past this many tests with no more than SHORT_SCAN_MAX_HITS successes,
    // and until the decision, each scan stops at its first failed test.
    static constexpr int SHORT_SCAN_AFTER_TESTS = 2000;
    static constexpr int SHORT_SCAN_MAX_HITS = 4;
    // Past this many tests the decision is final: the check stays on when at
    // least one test in HIT_RATIO succeeded.
    static constexpr int DECIDE_AFTER_TESTS = 5000;
    static constexpr int HIT_RATIO = 20;

    bool m_check = true;        // tests are made
    bool m_checkcheck = false;  // the decision is final
    bool m_first = true;        // the counts are yet to be reported
    int m_times = 0;            // tests made
    int m_count = 0;            // tests that found a subsuming state

    // Takes the decisions that are due before the next state is examined,
    // printing the report lines. Called only while m_checkcheck is false.
    void adapt();

    // Whether some state of [first, last) subsumes s, counting every test.
    template <class Iterator>
    bool subsumed_by(const State* s, Iterator first, Iterator last)
    {
        for (; first != last; ++first) {
            ++m_times;
            if (s->includes(*first)) {
                ++m_count;
                return true;
            }
            if (!m_checkcheck && m_times > SHORT_SCAN_AFTER_TESTS && m_count <= SHORT_SCAN_MAX_HITS)
                return false;
        }
        return false;
    }
};

}  // namespace dnf
