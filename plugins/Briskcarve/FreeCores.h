#pragma once
// How many cores the rest of the machine left idle since the last look: the busy time of all
// cores from the system's counters, less this process's own CPU time, over the time between
// two looks. A team larger than that waits for threads the system holds back, and on a
// loaded machine runs slower than one thread would. The load changes while a stroke goes on,
// so the dabs look again, at most once per `s_fPollSeconds`: a look reads the system's
// counters, which costs a few per cent of a dab.

namespace kalvex {

/// Thread-safety: one thread at a time.
class FreeCores
{
public:
    /// The system's counters at one moment, in seconds (cores: the cores online).
    struct Counters
    {
        double m_fBusy = 0.0;  ///< busy time of all cores
        double m_fTotal = 0.0; ///< busy and idle time of all cores
        double m_fOwn = 0.0;   ///< this process's CPU time
        long m_iCores = 0;
    };
    /// Fills the counters; false without them.
    using Reader = bool (*)(Counters &);
    /// A steady clock, in seconds.
    using Clock = double (*)();

    /// Starts the first window; pRead and pClock stand in for the system's in tests.
    explicit FreeCores(Reader pRead = &FreeCores::ReadSystem, Clock pClock = &FreeCores::SteadySeconds);
    /// The cores that other processes left idle since the last call (at least 1), or the
    /// answer of the last call when the window is too short to tell; 0 while the system
    /// gives no counters.
    int Sample();
    /// `Sample` once `s_fPollSeconds` have passed since the last look, else its last answer.
    int Poll();

    /// The shortest time between two looks of `Poll`.
    static constexpr double s_fPollSeconds = 0.05;

    /// The system's counters: /proc/stat and this process's CPU clock.
    static bool ReadSystem(Counters &outCounters);
    static double SteadySeconds();

private:
    Reader m_pRead;
    Clock m_pClock;
    Counters m_cLast;
    double m_fLookedAt = 0.0;
    bool m_bStarted = false;
    int m_iFree = 0;
};

} // namespace kalvex
