/*
 * Turns the running test and hit counts into at most one final decision, early when hits are
 * almost absent, otherwise by hit rate.
 */
#include "dnfplan/belief/subsumption_check.h"

#include <iostream>

namespace dnf {

void SubsumptionCheck::adapt()
{
    if (m_times > REPORT_AFTER_TESTS && m_count <= EARLY_OFF_MAX_HITS) {
        // The report below finishes this output line: hits never decrease, so this branch is first
        // met while m_first is still set.
        std::cout << "No check, ";
        m_check = false;
        m_checkcheck = true;
    }
    if (m_times > REPORT_AFTER_TESTS && m_first) {
        std::cout << "count = " << m_count << " < times = " << m_times << std::endl;
        m_first = false;
    }
    if (m_times > DECIDE_AFTER_TESTS && !m_checkcheck) {
        // At 5001 tests, 250 hits give 5000 < 5001 and end the checking; 251 give 5020 and keep
        // it.
        if (HIT_RATIO * m_count < m_times) {
            std::cout << "No check, count = " << m_count << " < times = " << m_times << std::endl;
            m_check = false;
        } else {
            std::cout << "Check, count = " << m_count << ", times = " << m_times << std::endl;
        }
        m_checkcheck = true;
    }
}

}  // namespace dnf
