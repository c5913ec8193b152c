#pragma once
// The items of one pass of a dab handed out to a team of threads. Each thread owns one
// contiguous share of the items, the same part of the list in every pass of the dab, so the
// vertices, records and flags an earlier pass left in a thread's cache are what the same
// thread reads in the next pass; taken by one counter for all, every pass would send each
// part of the list to another core. A thread that has finished its own share takes what is
// left of the others', so a thread the system holds back delays the pass by no more than the
// step it is working on. Which thread runs an item does not change what the item does.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

namespace kalvex {

/// One pass over iCount items by a team.
/// Thread-safety: `Prepare` on one thread before the team starts the pass; `Work` on the
/// team's threads at once; a new `Prepare` only once every thread has left `Work`.
class TeamShares
{
public:
    /// Cuts iCount items into iTeam shares taken iStep items at a time (at least one).
    void Prepare(size_t iCount, int iTeam, size_t iStep)
    {
        m_iTeam = std::max(1, iTeam);
        m_iStep = std::max<size_t>(1, iStep);
        if (m_iRoom < size_t(m_iTeam))
        {
            m_pShares = std::make_unique<Share[]>(size_t(m_iTeam));
            m_iRoom = size_t(m_iTeam);
        }
        for (int t = 0; t < m_iTeam; ++t)
        {
            m_pShares[size_t(t)].m_iNext.store(iCount * size_t(t) / size_t(m_iTeam), std::memory_order_relaxed);
            m_pShares[size_t(t)].m_iEnd = iCount * size_t(t + 1) / size_t(m_iTeam);
        }
    }

    /// Runs fRun(i) for items of thread iThread's share, then for what is left of the other
    /// shares, until no item is left. Every item runs once, on whichever thread takes it. A
    /// thread takes the items of one share in ascending order; fOtherShare() runs before the
    /// first item it takes from another share than the one before, where the order starts
    /// again lower down the list.
    template <class Run, class OtherShare>
    void Work(int iThread, Run &&fRun, OtherShare &&fOtherShare)
    {
        for (int k = 0; k < m_iTeam; ++k)
        {
            Share &cShare = m_pShares[size_t((iThread + k) % m_iTeam)];
            bool bTaken = false;
            for (;;)
            {
                // A share's counter is not read first: the last takes would race anyway.
                const size_t iFirst = cShare.m_iNext.fetch_add(m_iStep, std::memory_order_relaxed);
                if (iFirst >= cShare.m_iEnd)
                    break;
                if (k > 0 && !bTaken)
                    fOtherShare();
                bTaken = true;
                const size_t iLast = std::min(cShare.m_iEnd, iFirst + m_iStep);
                for (size_t i = iFirst; i < iLast; ++i)
                    fRun(i);
            }
        }
    }
    template <class Run>
    void Work(int iThread, Run &&fRun)
    {
        Work(iThread, std::forward<Run>(fRun), [] {});
    }

private:
    /// Own cache lines: the owner's takes do not slow the neighbours' own.
    struct alignas(64) Share
    {
        std::atomic<size_t> m_iNext{0};
        size_t m_iEnd = 0;
    };

    std::unique_ptr<Share[]> m_pShares;
    size_t m_iRoom = 0;
    int m_iTeam = 1;
    size_t m_iStep = 1;
};

} // namespace kalvex
