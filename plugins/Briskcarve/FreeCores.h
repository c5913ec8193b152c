#pragma once
// How many cores the rest of the machine left idle since the last look: the busy time of all
// cores from the system's counters, less this process's own CPU time, over the time between
// two looks. A team larger than that waits for threads the system holds back, and on a
// loaded machine runs slower than one thread would.

namespace kalvex {

/// Thread-safety: one thread at a time.
class FreeCores
{
public:
    /// Starts the first window.
    FreeCores();
    /// The cores that other processes left idle since the last call (at least 1), or the
    /// answer of the last call when the window is too short to tell; 0 while the system
    /// gives no counters.
    int Sample();

private:
    /// The system's busy and total times of all cores and this process's CPU time, in
    /// seconds; false without the system's counters.
    static bool Read(double &outBusy, double &outTotal, double &outOwn);

    double m_fBusy = 0.0;
    double m_fTotal = 0.0;
    double m_fOwn = 0.0;
    bool m_bStarted = false;
    int m_iFree = 0;
};

} // namespace kalvex
