// Preparing and waiting for the patches of an order of work run by a team.
#include "PatchSequence.h"

#include <algorithm>

namespace kalvex {

namespace {

/// Acquire loads of a done flag before the thread sleeps on it: a neighbour's patch usually
/// ends within a few microseconds, and a sleep and wake-up cost about as much again.
constexpr int s_iSpins = 2000;

} // namespace

void PatchSequence::Prepare(const uint32_t *pSlots, size_t iCount, uint32_t iSlotCount)
{
    m_aEarlier.resize(4 * iCount);
    m_aLatest.assign(iSlotCount, s_iNone);
    for (size_t i = 0; i < iCount; ++i)
    {
        // All four first, then the patch becomes the latest of each: a repeated corner names
        // the same earlier patch twice, never the patch itself.
        for (unsigned c = 0; c < 4; ++c)
            m_aEarlier[4 * i + c] = m_aLatest[pSlots[4 * i + c]];
        for (unsigned c = 0; c < 4; ++c)
            m_aLatest[pSlots[4 * i + c]] = uint32_t(i);
    }
    if (m_iDoneRoom < iCount)
    {
        m_iDoneRoom = std::max(iCount, 2 * m_iDoneRoom);
        m_pDone = std::make_unique<std::atomic<uint32_t>[]>(m_iDoneRoom);
    }
    for (size_t i = 0; i < iCount; ++i)
        m_pDone[i].store(0u, std::memory_order_relaxed);
    m_iCount = iCount;
    m_iNext.store(0, std::memory_order_relaxed);
}

void PatchSequence::WaitFor(uint32_t i) const
{
    const std::atomic<uint32_t> &bDone = m_pDone[i];
    for (int s = 0; s < s_iSpins; ++s)
    {
        if (bDone.load(std::memory_order_acquire))
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    while (!bDone.load(std::memory_order_acquire))
        bDone.wait(0u, std::memory_order_acquire);
}

} // namespace kalvex
