#pragma once
// The threads that run the passes of a dab. A dab on a large level is a few passes of a few
// hundred microseconds each (records, colours, moves, normals), with a wait for the whole team
// between them. A thread that sleeps as soon as it waits is woken tens of microseconds later
// (more on a loaded or virtual machine), at every pass and every barrier, which ate most of
// what the threads saved. So a waiting thread here first watches its word for a bounded time
// and only then sleeps on it: within a dab the threads stay awake from pass to pass, and
// `Wake` lets the workers come up while the calling thread still does the dab's serial start.
// After the bound an idle worker sleeps, so a pause in the stroke costs no cores, and a
// thread the system holds back keeps the others busy no longer than that.
// Which thread runs which part is the caller's business (TeamShares.h, PatchSequence.h): the
// team changes nothing but who does the work.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace kalvex {

/// A team of worker threads for the passes of a dab.
/// Thread-safety: `Wake` and `Run` on one thread at a time (the brush's); `Barrier` on the
/// threads of a `Run` only.
class DabTeam
{
public:
    DabTeam();
    /// Ends and joins the workers.
    ~DabTeam();
    DabTeam(const DabTeam &) = delete;
    DabTeam &operator=(const DabTeam &) = delete;

    /// Makes sure iTeam − 1 workers exist and are awake, so that a `Run` soon after finds
    /// them watching instead of asleep.
    void Wake(int iTeam);

    /// Runs fRun(t) for t from 0 to iTeam − 1 at once, t = 0 on the calling thread, and
    /// returns when every call has returned. fRun must not throw.
    template <class Pass>
    void Run(int iTeam, Pass &&fRun)
    {
        using Callable = std::remove_reference_t<Pass>;
        RunJob(iTeam, [](void *pRun, int t) noexcept { (*static_cast<Callable *>(pRun))(t); }, &fRun);
    }

    /// Inside `Run` on thread t: returns once every thread of the run has come here as often.
    void Barrier(int t);

    /// The workers made so far.
    int WorkerCount() const { return int(m_aWorkers.size()); }

    /// How long a thread watches its word before it sleeps, in seconds.
    static constexpr double s_fWatchSeconds = 1e-3;

private:
    using Job = void (*)(void *, int) noexcept;

    void RunJob(int iTeam, Job pJob, void *pArgument);
    void Grow(int iWorkers);
    /// A new job word for a team of iTeam (with bWakeUp a wake-up of the team only), and the
    /// sleepers woken.
    void Publish(int iTeam, bool bWakeUp);
    /// A worker's life; iSeen is the job word when it was made.
    void WorkerLoop(int iWorker, uint32_t iSeen);
    /// Returns once cWord holds at least iTarget: watching for `s_fWatchSeconds`, then asleep.
    static void WaitAtLeast(const std::atomic<uint32_t> &cWord, uint32_t iTarget);
    /// Returns once cWord no longer holds iOld, the same way (with bWatch false asleep at
    /// once); returns the new value.
    static uint32_t WaitChange(const std::atomic<uint32_t> &cWord, uint32_t iOld, bool bWatch);

    /// The job word: its number in the upper 24 bits, in the lower 8 its team (low 7 bits) and
    /// whether it is a wake-up only (bit 7).
    alignas(64) std::atomic<uint32_t> m_iJob{0};
    Job m_pJob = nullptr;
    void *m_pArgument = nullptr;
    std::atomic<bool> m_bStop{false};
    /// The most threads one job word can name.
    static constexpr int s_iLargestTeam = 127;
    /// The team of the last wake-up (the dab's): its idle workers watch, the others sleep.
    std::atomic<int> m_iWakeTeam{s_iLargestTeam};
    /// Workers of the current job that have finished it.
    alignas(64) std::atomic<uint32_t> m_iFinished{0};
    /// Arrivals at the current job's barriers, counted over the whole job.
    alignas(64) std::atomic<uint32_t> m_iArrived{0};
    int m_iTeam = 1;
    /// Per thread of the job: the barriers it has passed (each on its own cache line).
    struct alignas(64) Passed
    {
        uint32_t m_iCount = 0;
    };
    std::unique_ptr<Passed[]> m_pPassed;
    int m_iPassedRoom = 0;
    std::vector<std::thread> m_aWorkers;
};

} // namespace kalvex
