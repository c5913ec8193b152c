#pragma once
// The clocks behind the timers, replaceable so that tests can drive them.

#include <cstdint>

namespace kalvex::detail {

struct TimerClock
{
    int64_t (*m_pTicks)();              ///< the high-resolution counter, monotonic
    int64_t m_iFrequency;               ///< counter ticks per second
    int64_t (*m_pWallMilliseconds)();   ///< milliseconds since 1970-01-01 00:00 UTC
};

/// The steady clock in nanoseconds and the system clock.
TimerClock SystemTimerClock();
/// The clock the timers use now.
TimerClock CurrentTimerClock();
/// Installs a clock and returns the one it replaces. Main thread only, while no timer runs.
TimerClock SetTimerClock(const TimerClock &cClock);

} // namespace kalvex::detail
