/*
 * Accumulates wall-clock seconds per slot from pairs of start and end calls; a second start before
 * end replaces the first start time.
 */
#include "common/timer.h"

namespace common {

void Timer::start(int k)
{
    gettimeofday(&m_timer[k].m_start, nullptr);
}

void Timer::end(int k)
{
    auto it = m_timer.find(k);
    if (it == m_timer.end())
        return;
    TimeValue& v = it->second;
    gettimeofday(&v.m_end, nullptr);
    v.m_value += time(v.m_start, v.m_end);
}

double Timer::time(int k) const
{
    auto it = m_timer.find(k);
    return it == m_timer.end() ? 0.0 : it->second.m_value;
}

double Timer::time(const timeval& s, const timeval& e)
{
    // The microsecond part may be negative: from 1.9 s to 3.1 s gives 2 - 0.8 = 1.2.
    return static_cast<double>(e.tv_sec - s.tv_sec) +
           static_cast<double>(e.tv_usec - s.tv_usec) / 1000000.0;
}

}  // namespace common
