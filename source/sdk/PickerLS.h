#pragma once
/// \file PickerLS.h
/// The surfaces found under one screen position, nearest first.

#include "LineSelector.h"
#include "PickHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class XMesh;

namespace kalvex {

/// The hits under one screen position: the direct hit (pass 0), the hit through the mirrored
/// camera (pass 1) and the counterparts of hits across the mesh's own symmetry (pass −1), in
/// one list ordered by distance. The interaction controller keeps one for the cursor; tools
/// build their own. A pick clears it, then adds hits; users read the list, usually its first
/// hit or `PrimaryHit`.
///
/// Hits enter in their mesh's local space and are stored in world space, through the
/// transformation of the geometry that owns the mesh. Records are owned by the list.
/// Thread-safety: GUI thread only.
class PickerLS : public Octree::LineSelector
{
    KALVEX_DECLARE_CLASS(PickerLS)

public:
    PickerLS();
    ~PickerLS() override;

    /// Deletes every hit; has-hits becomes false.
    void Clear();
    /// Records one hit (local position and normal of the mesh). Ignored for a null mesh, a
    /// face the mesh does not have, and, while visible-faces-only is set, a hidden face.
    /// While nearest-per-lock-state is set only the nearest hit on unlocked and the nearest
    /// on locked geometry are kept. A hit goes in front of the hits of equal distance.
    void AddHit(XMesh *pMesh, unsigned iFace, const Vector &cLocalPosition, const Vector &cLocalNormal, float fDistance,
                int iTrianglePart);
    /// The hit of the smallest pass number below 2, the first in list order among equals;
    /// null when there is none.
    PickHit *PrimaryHit() const;

    unsigned HitCount() const { return unsigned(m_aHits.size()); }
    PickHit *Hit(unsigned i) const { return m_aHits[i].get(); }

    bool m_bHasHits = false;             ///< set by AddHit, cleared by Clear
    bool m_bVisibleFacesOnly = true;     ///< hidden faces are never recorded
    bool m_bNearestPerLockState = false; ///< keep one unlocked and one locked hit
    int32_t m_iPass = 0;                 ///< copied into every hit added
    std::vector<std::unique_ptr<PickHit>> m_aHits; ///< distance order, smaller first
};

} // namespace kalvex
