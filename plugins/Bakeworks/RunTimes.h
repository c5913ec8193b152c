#pragma once
// Where the time of an extraction run goes: the run's parts switch the phase being timed, and
// each stretch of time counts to the phase that was current, so nested parts (a batch located
// while the layout rasterises) count only once.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace kalvex {

/// The phases of a run as a person reads them; everything outside the timed parts counts as
/// preparation.
enum class RunPhase : int
{
    Prepare = 0,
    Rasterise,
    Locate,
    ComputeAndStore,
    Bleed,
    AntiAlias,
    Write,
    Count
};

/// The seconds per phase of the last run, the locations handed to the locator and those it
/// found. Thread-safety: the phases switch on the run's thread only; the counters are atomic.
class RunTimes
{
public:
    using Clock = std::chrono::steady_clock;

    /// Starts a new run: all figures zero, timing preparation.
    void Start()
    {
        m_aSeconds.fill(0.0);
        m_iQueried = 0;
        m_iLocated = 0;
        m_eCurrent = RunPhase::Prepare;
        m_tSince = Clock::now();
    }
    /// Counts the time since the last switch to the current phase and makes ePhase current;
    /// returns the phase that was current.
    RunPhase Switch(RunPhase ePhase)
    {
        const Clock::time_point t = Clock::now();
        m_aSeconds[size_t(m_eCurrent)] += std::chrono::duration<double>(t - m_tSince).count();
        m_tSince = t;
        const RunPhase ePrevious = m_eCurrent;
        m_eCurrent = ePhase;
        return ePrevious;
    }
    /// Ends the run: the time since the last switch goes to the current phase.
    void Stop() { Switch(RunPhase::Prepare); }

    double Seconds(RunPhase ePhase) const { return m_aSeconds[size_t(ePhase)]; }
    double TotalSeconds() const
    {
        double f = 0.0;
        for (double s : m_aSeconds)
            f += s;
        return f;
    }
    /// The text a person reads for the phase ("compute and store").
    static const char *Name(RunPhase ePhase)
    {
        static const char *const aNames[] = {"prepare", "rasterise", "locate", "compute and store", "bleed", "anti-alias", "write"};
        return aNames[size_t(ePhase)];
    }

    std::atomic<uint64_t> m_iQueried{0}; ///< locations handed to the locator
    std::atomic<uint64_t> m_iLocated{0}; ///< of those, the ones it found a source point for

private:
    std::array<double, size_t(RunPhase::Count)> m_aSeconds{};
    RunPhase m_eCurrent = RunPhase::Prepare;
    Clock::time_point m_tSince = Clock::now();
};

/// Times one part of a run as ePhase and goes back to the phase around it when it ends; does
/// nothing without a record.
class TimedPhase
{
public:
    TimedPhase(RunTimes *pTimes, RunPhase ePhase) : m_pTimes(pTimes)
    {
        if (m_pTimes)
            m_ePrevious = m_pTimes->Switch(ePhase);
    }
    ~TimedPhase()
    {
        if (m_pTimes)
            m_pTimes->Switch(m_ePrevious);
    }
    TimedPhase(const TimedPhase &) = delete;
    TimedPhase &operator=(const TimedPhase &) = delete;

private:
    RunTimes *m_pTimes;
    RunPhase m_ePrevious = RunPhase::Prepare;
};

} // namespace kalvex
