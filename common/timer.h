// Wall-clock time accumulated per numbered slot; each program times its phases
// (parsing, building, searching) with one global instance.
#pragma once

#include <map>
#include <sys/time.h>

namespace common {

struct TimeValue {
    timeval m_start{};
    timeval m_end{};
    double m_value = 0.0;  // seconds of all completed start/end pairs
};

class Timer {
public:
    Timer() = default;

    // Begins a measurement in slot k, creating the slot on first use.
    void start(int k);
    // Ends the measurement in slot k and adds its length; ignored for a slot never started.
    void end(int k);
    // Accumulated seconds of slot k, 0.0 for a slot never started.
    double time(int k) const;
    // Length of the interval from s to e in seconds.
    static double time(const timeval& s, const timeval& e);

private:
    std::map<int, TimeValue> m_timer;
};

}  // namespace common
