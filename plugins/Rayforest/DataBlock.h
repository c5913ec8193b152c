#pragma once
// One block of the tree's memory pool.

#include "Store.h"

#include <cstdint>

namespace kalvex::rayforest {

/// 100000 bytes registered with the memory-block list, handed out from the front. When the
/// block list refuses the size the block holds no bytes, and every request on it fails.
struct DataBlock
{
    static constexpr uint32_t s_iBytes = 100000;

    DataBlock() { m_aData.SetItemCount(s_iBytes); }

    uint32_t FreeBytes() const { return m_aData.ItemCount() > m_iUsed ? m_aData.ItemCount() - m_iUsed : 0; }

    Store<unsigned char> m_aData{"bt picker - data"};
    uint32_t m_iUsed = 0; ///< bytes already handed out
};

} // namespace kalvex::rayforest
