// Handing a dab's passes to the workers and waiting for them: watching a word, then sleeping.
#include "DabTeam.h"

#include "Error.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace kalvex {

namespace {

/// The job word's mark of a wake-up, which names a team but no job.
constexpr uint32_t s_iWakeUp = 0x80u;

uint32_t JobNumber(uint32_t iWord)
{
    return iWord >> 8;
}

int JobTeam(uint32_t iWord)
{
    return int(iWord & 0x7Fu);
}

bool IsWakeUp(uint32_t iWord)
{
    return (iWord & s_iWakeUp) != 0;
}

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

/// Watches fDone for `DabTeam::s_fWatchSeconds`: true as soon as it holds.
template <class Done>
bool Watch(Done &&fDone)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point tEnd =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(DabTeam::s_fWatchSeconds));
    for (;;)
    {
        // The clock between rounds of loads: a load costs far less than a look at the clock.
        for (int i = 0; i < 64; ++i)
        {
            if (fDone())
                return true;
            Pause();
        }
        if (Clock::now() >= tEnd)
            return fDone();
    }
}

} // namespace

DabTeam::DabTeam() = default;

DabTeam::~DabTeam()
{
    m_bStop.store(true, std::memory_order_relaxed);
    Publish(0, false);
    for (std::thread &cWorker : m_aWorkers)
        cWorker.join();
}

void DabTeam::Publish(int iTeam, bool bWakeUp)
{
    // Only the brush's thread writes the word, so the next number follows from its own last.
    const uint32_t iWord =
        ((JobNumber(m_iJob.load(std::memory_order_relaxed)) + 1) << 8) | uint32_t(iTeam) | (bWakeUp ? s_iWakeUp : 0u);
    // A sequentially consistent store: the notify below asks whether anyone sleeps on the word
    // with a load that a release store may still be pending behind, and would then wake
    // nobody while a worker that read the old word goes to sleep.
    m_iJob.store(iWord, std::memory_order_seq_cst);
    m_iJob.notify_all();
}

void DabTeam::WaitAtLeast(const std::atomic<uint32_t> &cWord, uint32_t iTarget)
{
    if (Watch([&] { return cWord.load(std::memory_order_acquire) >= iTarget; }))
        return;
    for (uint32_t iNow = cWord.load(std::memory_order_acquire); iNow < iTarget; iNow = cWord.load(std::memory_order_acquire))
        cWord.wait(iNow, std::memory_order_acquire);
}

uint32_t DabTeam::WaitChange(const std::atomic<uint32_t> &cWord, uint32_t iOld, bool bWatch)
{
    uint32_t iNow = iOld;
    if (bWatch && Watch([&] { return (iNow = cWord.load(std::memory_order_acquire)) != iOld; }))
        return iNow;
    while ((iNow = cWord.load(std::memory_order_acquire)) == iOld)
        cWord.wait(iOld, std::memory_order_acquire);
    return iNow;
}

void DabTeam::Grow(int iWorkers)
{
    iWorkers = std::min(iWorkers, s_iLargestTeam - 1);
    try
    {
        m_aWorkers.reserve(size_t(std::max(iWorkers, 0)));
        while (int(m_aWorkers.size()) < iWorkers)
        {
            // The worker starts from the word as it is now: a job published before the new
            // thread first looks is still news to it.
            const int iWorker = int(m_aWorkers.size()) + 1;
            const uint32_t iSeen = m_iJob.load(std::memory_order_relaxed);
            m_aWorkers.emplace_back([this, iWorker, iSeen] { WorkerLoop(iWorker, iSeen); });
        }
    }
    catch (const std::system_error &)
    {
        // No more threads to be had: the team is the workers there are.
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
}

void DabTeam::Wake(int iTeam)
{
    if (iTeam <= 1)
        return;
    Grow(iTeam - 1);
    // A wake-up without a job: the workers of the team start watching for the next job
    // afresh; the others go on sleeping. A worker that sees only a later job's word still
    // finds the dab's team here.
    iTeam = std::min(iTeam, s_iLargestTeam);
    m_iWakeTeam.store(iTeam, std::memory_order_relaxed);
    Publish(iTeam, true);
}

void DabTeam::RunJob(int iTeam, Job pJob, void *pArgument)
{
    iTeam = std::clamp(iTeam, 1, s_iLargestTeam);
    if (iTeam > 1)
    {
        Grow(iTeam - 1);
        iTeam = std::min(iTeam, WorkerCount() + 1);
    }
    if (iTeam > m_iPassedRoom)
    {
        m_pPassed = std::make_unique<Passed[]>(size_t(iTeam));
        m_iPassedRoom = iTeam;
    }
    for (int t = 0; t < iTeam; ++t)
        m_pPassed[t].m_iCount = 0;
    m_iTeam = iTeam;
    m_iArrived.store(0, std::memory_order_relaxed);
    if (iTeam == 1)
    {
        pJob(pArgument, 0);
        return;
    }
    m_pJob = pJob;
    m_pArgument = pArgument;
    m_iFinished.store(0, std::memory_order_relaxed);
    Publish(iTeam, false);
    pJob(pArgument, 0);
    WaitAtLeast(m_iFinished, uint32_t(iTeam - 1));
}

void DabTeam::Barrier(int t)
{
    if (m_iTeam <= 1)
        return;
    const uint32_t iTarget = ++m_pPassed[t].m_iCount * uint32_t(m_iTeam);
    if (m_iArrived.fetch_add(1, std::memory_order_acq_rel) + 1 == iTarget)
        m_iArrived.notify_all();
    else
        WaitAtLeast(m_iArrived, iTarget);
}

void DabTeam::WorkerLoop(int iWorker, uint32_t iSeen)
{
    // A worker outside both the last job's team and the team of the last wake-up (the dab's)
    // is not wanted soon: it sleeps without watching, so that the workers a smaller team
    // leaves idle hold no cores. Inside the dab's team it watches, for the dab's next pass.
    bool bWatch = true;
    for (;;)
    {
        iSeen = WaitChange(m_iJob, iSeen, bWatch);
        if (m_bStop.load(std::memory_order_relaxed))
            return;
        bWatch = iWorker < std::max(JobTeam(iSeen), m_iWakeTeam.load(std::memory_order_relaxed));
        if (iWorker >= JobTeam(iSeen) || IsWakeUp(iSeen))
            continue;
        m_pJob(m_pArgument, iWorker);
        if (m_iFinished.fetch_add(1, std::memory_order_acq_rel) + 1 == uint32_t(JobTeam(iSeen) - 1))
            m_iFinished.notify_all();
    }
}

} // namespace kalvex
