/*
 * Reads milliseconds from a replaceable source, or from the steady clock when none is installed.
 */
#include "foundation/ElapsedClock.h"

#include <chrono>

namespace kalvex::detail {
namespace {

int64_t ElapsedClockSteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constinit ElapsedClock::Source s_pElapsedClockSource = nullptr;

} // namespace

int64_t ElapsedClock::Now()
{
    return s_pElapsedClockSource ? s_pElapsedClockSource() : ElapsedClockSteadyMilliseconds();
}

// Clocks already started keep a start time from the old source, so restart them after a switch.
ElapsedClock::Source ElapsedClock::SetSource(Source pSource)
{
    const Source pOld = s_pElapsedClockSource;
    s_pElapsedClockSource = pSource;
    return pOld;
}

} // namespace kalvex::detail
