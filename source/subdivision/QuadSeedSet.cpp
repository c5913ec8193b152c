/*
 * Keeps a set of numbers as levels of 64-bit words in one store. Reset lays out and zeroes the
 * levels and must succeed before numbers go in. Insert and Erase change level 0 and climb only
 * while a word turns from empty to non-empty or back, so a summary bit is set exactly when its
 * word below has a member. NextFrom relies on this to jump over empty words.
 */
#include "subdivision/QuadSeedSet.h"

#include "Error.h"

#include <algorithm>
#include <bit>

namespace kalvex::detail {

bool QuadSeedSet::Reset(uint32_t iCount)
{
    m_iCount = iCount;
    m_iLevels = 0;
    uint32_t iTotal = 0;
    uint64_t iBits = std::max<uint64_t>(iCount, 1);
    do
    {
        // For iCount 10000 the levels take 157, 3 and 1 words, starting at 0, 157 and 160. The
        // loop stops at the level that fits in one word.
        const uint32_t iWords = uint32_t((iBits + 63) / 64);
        m_aFirstWord[m_iLevels] = iTotal;
        m_aWordCount[m_iLevels] = iWords;
        ++m_iLevels;
        iTotal += iWords;
        iBits = iWords;
    } while (iBits > 1);
    try
    {
        if (!m_aWords.SetItemCount(iTotal, false))
        {
            // With no levels, Insert and Erase do nothing and NextFrom answers s_iNone.
            m_iLevels = 0;
            return false;
        }
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        m_iLevels = 0;
        return false;
    }
    std::fill(m_aWords.begin(), m_aWords.end(), uint64_t(0));
    return true;
}

void QuadSeedSet::Insert(uint32_t v)
{
    uint64_t i = v;
    for (unsigned iLevel = 0; iLevel < m_iLevels; ++iLevel)
    {
        uint64_t &iWord = Level(iLevel)[i >> 6];
        const bool bWasEmpty = iWord == 0;
        iWord |= uint64_t(1) << (i & 63);
        // A word that already had a member has its summary bit set on the level above.
        if (!bWasEmpty)
            break;
        i >>= 6;
    }
}

void QuadSeedSet::Erase(uint32_t v)
{
    uint64_t i = v;
    for (unsigned iLevel = 0; iLevel < m_iLevels; ++iLevel)
    {
        uint64_t &iWord = Level(iLevel)[i >> 6];
        iWord &= ~(uint64_t(1) << (i & 63));
        if (iWord != 0)
            break;
        i >>= 6;
    }
}

uint64_t QuadSeedSet::NextOnLevel(unsigned iLevel, uint64_t v) const
{
    const uint64_t *pWords = Level(iLevel);
    const uint64_t iWord = v >> 6;
    if (iWord >= m_aWordCount[iLevel])
        return s_iNone;
    // In the word of v itself, at or after v.
    const uint64_t iHere = pWords[iWord] & (~uint64_t(0) << (v & 63));
    if (iHere != 0)
        return (iWord << 6) + uint64_t(std::countr_zero(iHere));
    // The next word that has a member, found one level up.
    if (iLevel + 1 >= m_iLevels)
        return s_iNone;
    // The rest of this word is exhausted, so the search above starts at the next word's bit. A hit
    // there is a non-empty word, which countr_zero needs below.
    const uint64_t iNextWord = NextOnLevel(iLevel + 1, iWord + 1);
    if (iNextWord == s_iNone)
        return s_iNone;
    return (iNextWord << 6) + uint64_t(std::countr_zero(pWords[iNextWord]));
}

uint32_t QuadSeedSet::NextFrom(uint32_t v) const
{
    if (m_iLevels == 0 || m_iCount == 0)
        return s_iNone;
    uint64_t iNext = v < m_iCount ? NextOnLevel(0, v) : s_iNone;
    // Wraps to the lowest member; a search that began at 0 has already seen everything.
    if (iNext == s_iNone && v != 0)
        iNext = NextOnLevel(0, 0);
    return iNext < m_iCount ? uint32_t(iNext) : s_iNone;
}

} // namespace kalvex::detail
