#pragma once
// Where the dab step writes what is not the mesh: the patch grids, the touched box and the
// renderer notices.

#include "HWVector.h"
#include "Store.h"

#include <cstdint>

namespace kalvex {

struct DirtyNormal;

/// The outputs of the dab step besides the vertex and its change entry. The brush's own
/// target points at its grids and at dab record entries 2 and 3 and tells the renderers at
/// once; a worker that runs patches beside others points it at its own grids and box and
/// collects the notices to hand them on in a fixed order. Plain pointers; owns nothing.
struct DabTarget
{
    HWVector *m_pGridPositions = nullptr; ///< (2^k + 3)² cells, row length m_iGridStride
    HWVector *m_pGridDeltas = nullptr;    ///< as above, sculpt-layer offsets; Smooth on a layer only
    int m_iGridStride = 0;
    HWVector *m_pBoxMin = nullptr;        ///< lane-wise minimum of every position before and after a move
    HWVector *m_pBoxMax = nullptr;
    /// Null: each moved vertex is told to the renderers at once. Else its (face, vertex) is
    /// appended here for the caller to tell them later.
    Store<DirtyNormal> *m_pNotices = nullptr;
    /// Null: the patch loop steps every vertex of the patch. Else one entry per patch vertex
    /// (row-major); a nonzero entry names a vertex another patch of the dab moves, which the
    /// loop leaves alone.
    const uint8_t *m_pSkipped = nullptr;
};

} // namespace kalvex
