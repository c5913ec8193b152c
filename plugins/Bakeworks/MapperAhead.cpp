// Batches processed ahead: while the layout goes on handing over locations on the run's
// thread, the batch before is located and computed by a team the thread ahead leads. Every
// phase is still announced on the run's thread, between the batch's loops, so components and
// utilizers see the same sequence as without it.
#include "Mapper.h"
#include "MapperLoopFailure.h"

#include "Component.h"

#include "Error.h"
#include "Kernel.h"

#include <omp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kalvex {

/// The thread ahead: it waits for a loop to run, runs it on its team, and says when it ended.
class Mapper::BatchAhead
{
public:
    enum class State
    {
        Idle,
        Locating,
        Located,
        Computing,
        Computed
    };

    explicit BatchAhead(Mapper &cMapper) : m_cMapper(cMapper), m_cThread([this] { Work(); }) {}
    ~BatchAhead()
    {
        {
            const std::lock_guard<std::mutex> cLock(m_cMutex);
            m_bQuit = true;
        }
        m_cChanged.notify_all();
        m_cThread.join();
    }
    bool OnItsThread() const { return std::this_thread::get_id() == m_cThread.get_id(); }
    State Current()
    {
        const std::lock_guard<std::mutex> cLock(m_cMutex);
        return m_eState;
    }
    void Set(State eState)
    {
        {
            const std::lock_guard<std::mutex> cLock(m_cMutex);
            m_eState = eState;
        }
        m_cChanged.notify_all();
    }
    /// Waits at most the time for the running loop to end.
    void WaitFor(std::chrono::milliseconds iTime)
    {
        std::unique_lock<std::mutex> cLock(m_cMutex);
        m_cChanged.wait_for(cLock, iTime, [&] { return !Running(); });
    }
    /// Waits for the running loop to end.
    void Wait()
    {
        std::unique_lock<std::mutex> cLock(m_cMutex);
        m_cChanged.wait(cLock, [&] { return !Running(); });
    }

    /// Only while no loop runs: the team's size, the components the batch stores and the
    /// seconds of the batch's loops so far.
    int m_iThreads = 1;
    std::vector<Component *> m_aActive;
    double m_fLoopSeconds = 0.0;
    LoopFailure m_cFailure;

private:
    bool Running() const { return m_eState == State::Locating || m_eState == State::Computing; }
    void Work()
    {
        std::unique_lock<std::mutex> cLock(m_cMutex);
        for (;;)
        {
            m_cChanged.wait(cLock, [&] { return m_bQuit || Running(); });
            if (m_bQuit)
                return;
            const State eLoop = m_eState;
            cLock.unlock();
            const auto t0 = std::chrono::steady_clock::now();
            if (eLoop == State::Locating)
                m_cMapper.LocateRecords(m_iThreads, m_cFailure);
            else
                m_cMapper.ComputeRecords(m_iThreads, m_aActive, m_cFailure);
            const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            cLock.lock();
            m_fLoopSeconds = eLoop == State::Locating ? fSeconds : m_fLoopSeconds + fSeconds;
            m_eState = eLoop == State::Locating ? State::Located : State::Computed;
            m_cChanged.notify_all();
        }
    }

    Mapper &m_cMapper;
    std::mutex m_cMutex;
    std::condition_variable m_cChanged;
    State m_eState = State::Idle;
    bool m_bQuit = false;
    std::thread m_cThread;
};

void Mapper::SetBatchesAhead(bool bOn)
{
    if (!m_bRunning || m_aBatch.ItemCount() < 2 || bOn == m_bBatchesAhead)
        return;
    if (!bOn)
        FinishBatchAhead();
    // The queue must fit in the half it is in before the other half can take a batch.
    else if (m_iQueued > m_aBatch.ItemCount() / 2)
        ProcessBatch();
    m_bBatchesAhead = bOn;
    PlaceQueue(m_pQueue);
}

bool Mapper::StartBatchAhead()
{
    const int iThreads = omp_get_max_threads();
    if (!m_bBatchesAhead || iThreads < 2 || omp_in_parallel())
        return false;
    m_fQueueSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tQueueStart).count();
    FinishBatchAhead();
    // A team one thread smaller that takes longer than the next queue's filling loses more
    // than the overlap gains (the first batch, with nothing measured, runs here too).
    if (!(m_fBatchSeconds > 0.0 && m_fBatchSeconds / double(iThreads - 1) < m_fQueueSeconds))
        return false;
    if (!m_pAhead)
        m_pAhead = new BatchAhead(*this);
    AddAddedUnits();
    TakeQueue(true);
    AnnouncePhase(PhaseLocateStart);
    // The run's thread hands over the next batch meanwhile: the team takes the other threads.
    m_pAhead->m_iThreads = iThreads - 1;
    m_pAhead->Set(BatchAhead::State::Locating);
    return true;
}

void Mapper::PollBatchAhead()
{
    if (!m_pAhead)
        return;
    const BatchAhead::State eState = m_pAhead->Current();
    if (eState != BatchAhead::State::Located && eState != BatchAhead::State::Computed)
        return;
    if (m_pAhead->m_cFailure.Failed() || m_bCancelRequested.load())
    {
        m_pAhead->Set(BatchAhead::State::Idle);
        m_iBatchSize = 0;
        m_pAhead->m_cFailure.Rethrow();
        StopWhenCancelled();
    }
    if (eState == BatchAhead::State::Located)
    {
        // Idle first: a phase that raises leaves no loop to wait for.
        m_pAhead->Set(BatchAhead::State::Idle);
        AnnouncePhase(PhaseProcessStart);
        m_pAhead->m_aActive = ActiveComponents();
        m_pAhead->Set(BatchAhead::State::Computing);
        return;
    }
    m_pAhead->Set(BatchAhead::State::Idle);
    // As if on all threads, for the next batch's choice.
    m_fBatchSeconds = m_pAhead->m_fLoopSeconds * double(m_pAhead->m_iThreads) / double(m_pAhead->m_iThreads + 1);
    AnnouncePhase(PhaseProcessEnd);
    m_iBatchSize = 0;
}

bool Mapper::BatchAheadRunning()
{
    if (!m_pAhead)
        return false;
    const BatchAhead::State eState = m_pAhead->Current();
    return eState == BatchAhead::State::Locating || eState == BatchAhead::State::Computing;
}

void Mapper::FinishBatchAhead()
{
    if (!m_pAhead || m_pAhead->Current() == BatchAhead::State::Idle)
        return;
    const TimedPhase cWait(&m_cTimes, RunPhase::ComputeAndStore);
    for (;;)
    {
        PollBatchAhead();
        if (m_pAhead->Current() == BatchAhead::State::Idle)
            return;
        m_pAhead->WaitFor(std::chrono::milliseconds(s_iEventMilliseconds));
        // Shows the share done and lets events through, so a cancel reaches the loops.
        AddProgress(0);
    }
}

void Mapper::EndBatchesAhead() noexcept
{
    if (m_pAhead)
    {
        m_bStopAhead = true;
        m_pAhead->Wait();
        try
        {
            m_pAhead->m_cFailure.Rethrow();
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
        delete m_pAhead;
        m_pAhead = nullptr;
        m_bStopAhead = false;
    }
    m_bBatchesAhead = false;
}

} // namespace kalvex
