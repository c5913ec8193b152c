#pragma once
// The times of this process as the session counters account them: the current time, the
// process's start and the processor time it used (kernel plus user), all in 100-nanosecond
// units, the first two counted from the Unix epoch (UTC).
// Thread-safety: any thread.

#include <cstdint>

namespace kalvex::detail {

struct ProcessTimes
{
    int64_t m_iNow = 0;
    int64_t m_iCreation = 0;
    int64_t m_iProcessor = 0;
};

/// The times of this process (`getrusage` and the start in "/proc/self/stat"); false when
/// they cannot be read, and then outTimes is left alone.
bool ReadProcessTimes(ProcessTimes &outTimes);

/// The process start from a "/proc/<pid>/stat" line, in clock ticks since the machine started;
/// -1 when the line holds no such field.
int64_t StartTicksFromStatLine(const char *pLine);

} // namespace kalvex::detail
