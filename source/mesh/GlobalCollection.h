#pragma once
// The work list of the face enumerations, one for the whole process.

#include "Store.h"

#include <cstdint>

namespace kalvex::detail {

/// One face on the work list and the next of its sides to look across.
struct CollectedItem
{
    uint32_t m_iFace;
    uint32_t m_iNextSide;
};
static_assert(sizeof(CollectedItem) == 8);

/// "mesh global collection": the face enumerations' work list. It only grows, so an
/// enumeration allocates only when it goes deeper or wider than any before it. A load-time
/// object of the library (registration order).
extern Store<CollectedItem> s_aGlobalCollection;

} // namespace kalvex::detail
