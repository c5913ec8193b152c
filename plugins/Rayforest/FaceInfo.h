#pragma once
// One face record while the tree is built.

#include <cstdint>

namespace kalvex::rayforest {

/// The face index and its sort key along the split axis of the node being built.
struct FaceInfo
{
    uint32_t m_iFace;
    float m_fKey;
};

static_assert(sizeof(FaceInfo) == 8, "a face record is 8 bytes");

} // namespace kalvex::rayforest
