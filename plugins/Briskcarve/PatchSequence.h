#pragma once
// The patches of a dab's order of work run by a team of threads, each patch in the state it
// would have on one thread. Patches that share a vertex share a corner of the patch level, so
// a patch needs only the patches before it in the order that share one of its corners to be
// done; of those it waits for the latest per corner, since that one itself began only after
// the earlier ones ended. The threads take the patches in the order of work from one counter,
// so the earliest patch not yet done is always running or free to run, and a thread the
// system holds back delays only the patches that share its patch's corners.
// Waiting is an acquire load of the earlier patch's done flag, briefly spinning and then
// sleeping on it; a patch's end stores its flag (sequentially consistent) and wakes the
// sleepers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

/// The schedule and the done flags of one order of work, kept from dab to dab.
/// Thread-safety: `Prepare` on one thread before the team starts; `Work` on every thread of
/// the team at once.
class PatchSequence
{
public:
    /// Sets up a run over iCount patches; pSlots holds each patch's four corner slots (a
    /// patch may repeat one), every slot below iSlotCount.
    void Prepare(const uint32_t *pSlots, size_t iCount, uint32_t iSlotCount);

    /// Takes patches in the order of work until none is left; fRun(i, iThread) runs patch i
    /// once its earlier neighbours are done and must not throw.
    template <class Run>
    void Work(Run &&fRun, int iThread)
    {
        for (;;)
        {
            const size_t i = m_iNext.fetch_add(1, std::memory_order_relaxed);
            if (i >= m_iCount)
                return;
            for (unsigned c = 0; c < 4; ++c)
                if (const uint32_t iEarlier = m_aEarlier[4 * i + c]; iEarlier != s_iNone)
                    WaitFor(iEarlier);
            fRun(i, iThread);
            // Sequentially consistent, so that the notify's look for sleepers comes after the
            // store (DabTeam::Publish says why).
            m_pDone[i].store(1u, std::memory_order_seq_cst);
            m_pDone[i].notify_all();
        }
    }

private:
    static constexpr uint32_t s_iNone = ~uint32_t(0);

    /// Returns once patch i is done.
    void WaitFor(uint32_t i) const;

    /// Per patch and corner: the latest earlier patch with that corner, or s_iNone.
    std::vector<uint32_t> m_aEarlier;
    /// Per slot: the latest patch so far with that corner (used while preparing).
    std::vector<uint32_t> m_aLatest;
    std::unique_ptr<std::atomic<uint32_t>[]> m_pDone;
    size_t m_iDoneRoom = 0;
    size_t m_iCount = 0;
    std::atomic<size_t> m_iNext{0};
};

} // namespace kalvex
