#include "subdivision/QuadSeedSet.h"

#include "Error.h"

#include <algorithm>
#include <bit>

namespace kalvex::detail {

bool QuadSeedSet::Reset(uint32_t iCount)
{
    m_iCount = iCount;
    m_aLevels.clear();
    // Six levels cover every 32-bit number; reserved so the stores never move.
    m_aLevels.reserve(8);
    uint64_t iBits = std::max<uint64_t>(iCount, 1);
    try
    {
        do
        {
            const uint32_t iWords = uint32_t((iBits + 63) / 64);
            m_aLevels.emplace_back("subdiv unsubdividefaces seeds");
            if (!m_aLevels.back().SetItemCount(iWords, false))
                return false;
            std::fill(m_aLevels.back().begin(), m_aLevels.back().end(), uint64_t(0));
            iBits = iWords;
        } while (iBits > 1);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
    return true;
}

void QuadSeedSet::Insert(uint32_t v)
{
    uint64_t i = v;
    for (Store<uint64_t> &aWords : m_aLevels)
    {
        uint64_t &iWord = aWords[uint32_t(i >> 6)];
        const bool bWasEmpty = iWord == 0;
        iWord |= uint64_t(1) << (i & 63);
        if (!bWasEmpty)
            break;
        i >>= 6;
    }
}

void QuadSeedSet::Erase(uint32_t v)
{
    uint64_t i = v;
    for (Store<uint64_t> &aWords : m_aLevels)
    {
        uint64_t &iWord = aWords[uint32_t(i >> 6)];
        iWord &= ~(uint64_t(1) << (i & 63));
        if (iWord != 0)
            break;
        i >>= 6;
    }
}

uint64_t QuadSeedSet::NextOnLevel(unsigned iLevel, uint64_t v) const
{
    const Store<uint64_t> &aWords = m_aLevels[iLevel];
    const uint64_t iWord = v >> 6;
    if (iWord >= aWords.ItemCount())
        return s_iNone;
    // In the word of v itself, at or after v.
    const uint64_t iHere = aWords[uint32_t(iWord)] & (~uint64_t(0) << (v & 63));
    if (iHere != 0)
        return (iWord << 6) + uint64_t(std::countr_zero(iHere));
    // The next word that has a member, found one level up.
    if (iLevel + 1 >= m_aLevels.size())
        return s_iNone;
    const uint64_t iNextWord = NextOnLevel(iLevel + 1, iWord + 1);
    if (iNextWord == s_iNone)
        return s_iNone;
    return (iNextWord << 6) + uint64_t(std::countr_zero(aWords[uint32_t(iNextWord)]));
}

uint32_t QuadSeedSet::NextFrom(uint32_t v) const
{
    if (m_aLevels.empty() || m_iCount == 0)
        return s_iNone;
    uint64_t iNext = v < m_iCount ? NextOnLevel(0, v) : s_iNone;
    if (iNext == s_iNone && v != 0)
        iNext = NextOnLevel(0, 0);
    return iNext < m_iCount ? uint32_t(iNext) : s_iNone;
}

} // namespace kalvex::detail
