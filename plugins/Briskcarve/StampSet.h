#pragma once
// A set of small indices that empties in constant time: an index is in the set while its
// stamp is the set's current one, so starting again only advances the stamp (the stamps are
// cleared once every 2^32 starts).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvex {

/// Thread-safety: one thread at a time.
class StampSet
{
public:
    /// Empties the set and makes room for the indices below iCount.
    void Begin(size_t iCount)
    {
        if (++m_iStamp == 0)
        {
            std::fill(m_aStamps.begin(), m_aStamps.end(), 0u);
            m_iStamp = 1;
        }
        if (m_aStamps.size() < iCount)
            m_aStamps.resize(iCount, 0u);
    }
    /// The indices there is room for.
    size_t Room() const { return m_aStamps.size(); }
    /// True for an index in the set (false for one beyond the room).
    bool Contains(size_t i) const { return i < m_aStamps.size() && m_aStamps[i] == m_iStamp; }
    /// Adds an index within the room; true if it was not in the set.
    bool Insert(size_t i)
    {
        if (m_aStamps[i] == m_iStamp)
            return false;
        m_aStamps[i] = m_iStamp;
        return true;
    }

private:
    std::vector<uint32_t> m_aStamps;
    uint32_t m_iStamp = 0;
};

} // namespace kalvex
