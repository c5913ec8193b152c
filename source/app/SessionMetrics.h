#pragma once
// The session counters of this build: processor time and elapsed time of the accounted
// sessions (100-ns units), crashes, starts and clean closes. Kept per user in the settings
// group "FaultrepMetrics" together with the build identifier; counters of another build start
// again at 0. Accounting adds the time since the previous accounting of this process, so no
// part of a session is counted twice. No counting operation saves: callers call `Save`.
// Thread-safety: GUI thread only; the crash handler only reads the accounting marks.

#include "app/ProcessTimes.h"

#include <cstdint>

namespace kalvex {

class SessionMetrics
{
public:
    /// Where the accounting takes its times; the built-in source reads this process's.
    using TimesSource = bool (*)(detail::ProcessTimes &outTimes);

    /// Zeroed; `Instance` loads the stored counters into the one object of the process.
    SessionMetrics() = default;
    SessionMetrics(const SessionMetrics &) = delete;
    SessionMetrics &operator=(const SessionMetrics &) = delete;

    static SessionMetrics &Instance();

    /// Reads the counters of this build from the settings; all 0 when the stored build
    /// identifier is missing or another.
    void Load();
    /// Writes the build identifier and the five counters and syncs at once; false when the
    /// settings could not be written.
    bool Save() const;
    /// Adds processor and elapsed time since the previous accounting of this process and sets
    /// the session length. Unreadable times change nothing.
    void Account();

    void CountSessionStart() { ++m_iSessionStartCount; }
    void CountCleanClose();
    void CountCrash();
    /// A crash of an earlier run of this build, with the times its report gave.
    void CountReportedCrash(int64_t iUptime, int64_t iCalendarUptime);

    int64_t Uptime() const { return m_iUptime; }
    int64_t CalendarUptime() const { return m_iCalendarUptime; }
    uint32_t CrashCount() const { return m_iCrashCount; }
    uint32_t SessionStartCount() const { return m_iSessionStartCount; }
    uint32_t CleanCloseCount() const { return m_iCleanCloseCount; }
    int32_t CurrentSessionLength() const { return m_iCurrentSessionLength; }

    /// Processor time and elapsed time of this process at its last accounting (0 before).
    int64_t AccountedProcessorTime() const { return m_iAccountedProcessor; }
    int64_t AccountedElapsedTime() const { return m_iAccountedElapsed; }

    /// Replaces the times source (null: the built-in one) and returns the previous one.
    static TimesSource SetTimesSource(TimesSource pSource);

private:
    int64_t m_iUptime = 0;
    int64_t m_iCalendarUptime = 0;
    uint32_t m_iCrashCount = 0;
    uint32_t m_iSessionStartCount = 0;
    uint32_t m_iCleanCloseCount = 0;
    int32_t m_iCurrentSessionLength = 0;
    int64_t m_iAccountedProcessor = 0;
    int64_t m_iAccountedElapsed = 0;
};

} // namespace kalvex
