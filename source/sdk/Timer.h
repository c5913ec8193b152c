#pragma once
/// \file Timer.h
/// Named stack timers with one process-wide statistics table.

#include "Store.h"

#include <cstdint>

namespace kalvex {

namespace General {

/// Measures how long a named section of code takes. A timing site declares a timer on the
/// stack with a section name and a static slot that caches the section's record:
/// \code
///     static int s_iSlot = -1;
///     Timer cTimer("Subdivide", s_iSlot);
/// \endcode
/// The constructor starts the section and the destructor stops it, adding the interval to
/// the section's record. A section started while another runs becomes its child, so the
/// report shows a tree.
///
/// Thread-safety: the table and the current section belong to the main (GUI) thread. A
/// timer constructed on any other thread measures nothing and touches nothing, so worker
/// loops may contain timing sites safely.
class Timer
{
public:
    /// The statistics of one named section; fields in this order.
    struct Stat
    {
        const char *m_pName;   ///< name of the first site that used it, not owned (sites pass literals)
        int64_t m_iTotal;      ///< ticks over all completed intervals since the last reset
        int64_t m_iLongest;    ///< the longest completed interval since the last reset, in ticks
        int64_t m_iStart;      ///< counter value at the last start
        int32_t m_iCount;      ///< starts since the last reset
        bool m_bRunning;       ///< between a start and its stop
        bool m_bDoubtful;      ///< shown as "(?)" by the performance dialog; never set
        int32_t m_iParent;     ///< record running at the last start, −1 for none
    };

    /// The statistics table: records are appended on first use, never removed, and only
    /// their numbers are cleared by `ResetAll`. Creating it starts the first measuring period.
    class StatTable : public Store<Stat>
    {
    public:
        explicit StatTable(const char *pName);
    };

    /// Starts the section. When iSlot is −1 the name is looked up (exact text, first match)
    /// and appended when absent; iSlot then keeps the record's index for later runs of the
    /// site. Measures nothing when the table cannot grow, when the section is already
    /// running (a section never becomes its own parent), or off the main thread.
    Timer(const char *pName, int &iSlot);
    /// Stops the section; nothing when `ResetAll` cleared it meanwhile.
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    /// Local time of day in milliseconds since midnight (0 to 86 399 999).
    static uint32_t Current();
    /// Clears every record's total, longest, count and running flag, makes no section the
    /// current one and starts a new measuring period.
    static void ResetAll();
    /// Writes the performance report of the sections started since the last reset to the log:
    /// a rule, "Performance", the tree of `LogLevel(-1, 0, 0)` and the rule again.
    static void LogAll();
    /// Writes one line per record started since the reset whose parent is iParent (−1: the
    /// roots), each followed by its own children one level deeper. Lines are indented by
    /// iDepth steps ("| " every fourth step, else two blanks) and give the record's share of
    /// iTotal ticks (0: the time since the last reset), its finished time, its longest run and
    /// its runs. A record without a name shows an empty one.
    static void LogLevel(int iParent, int iDepth, int64_t iTotal);

    /// The process-wide statistics table, "timer stat".
    static StatTable s_aStats;

private:
    int m_iIndex; ///< the record this timer runs, −1 when it measures nothing
};

} // namespace General

using General::Timer;

} // namespace kalvex
