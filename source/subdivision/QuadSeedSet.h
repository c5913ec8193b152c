#pragma once
// A set of vertex numbers with a cyclic successor query: the next member at or after a
// number, wrapping around to the lowest. Unsubdivision searches it for the next seed vertex
// the way a cursor walking the vertices in order would find it, without walking the vertices
// that do not qualify: bits in 64-bit words, with summary words above them (a bit per word
// that has any bit set), so each query and change costs a few words per level.
// Thread-safety: one thread at a time.

#include "Store.h"

#include <array>
#include <cstdint>

namespace kalvex::detail {

class QuadSeedSet
{
public:
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;

    /// An empty set for the numbers below iCount; false when the words cannot be had.
    bool Reset(uint32_t iCount);
    void Insert(uint32_t v);
    void Erase(uint32_t v);
    bool Contains(uint32_t v) const { return (m_aWords[v >> 6] >> (v & 63)) & 1u; }
    /// The smallest member at or after v, else the smallest member; s_iNone when empty.
    uint32_t NextFrom(uint32_t v) const;

private:
    /// The smallest member at or after v on the level, s_iNone when there is none.
    uint64_t NextOnLevel(unsigned iLevel, uint64_t v) const;

    /// The words of one level.
    uint64_t *Level(unsigned iLevel) { return &m_aWords[m_aFirstWord[iLevel]]; }
    const uint64_t *Level(unsigned iLevel) const { return &m_aWords[m_aFirstWord[iLevel]]; }

    /// Six levels cover every 32-bit number.
    static constexpr unsigned s_iMaxLevels = 6;

    uint32_t m_iCount = 0;
    unsigned m_iLevels = 0;
    /// The levels one after another: level 0 has one bit per number, each level above one bit per
    /// word of the level below.
    Store<uint64_t> m_aWords{"subdiv unsubdividefaces seeds"};
    std::array<uint32_t, s_iMaxLevels> m_aFirstWord{}; ///< where each level's words start
    std::array<uint32_t, s_iMaxLevels> m_aWordCount{}; ///< how many words each level has
};

} // namespace kalvex::detail
