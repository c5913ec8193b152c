#pragma once
/// \file MirrorConfiguration.h
/// The mirror settings of a brush.

#include "Store.h"
#include "Vector.h"

namespace kalvex {

class Stream;

/// Where a brush mirrors its strokes: locally to the object or in world space, across no
/// plane, one plane, or the special all-axes mode. Copies are complete and independent.
struct MirrorConfiguration
{
    MirrorConfiguration();
    MirrorConfiguration(const MirrorConfiguration &cOther);
    MirrorConfiguration &operator=(const MirrorConfiguration &cOther);

    /// 0 none; 1–3 x, y, z; 4–6 the same, local to the object; 7 the special mode.
    int MirrorMode() const;
    void SetMirrorMode(int iMode);

    void Serialize(Stream &cStream);

    bool m_bLocal = true;
    int m_iPlaneCount = 0; ///< 0 none, 1 one plane, -1 for mode 7
    Store<Vector> m_aNormals;
    Store<Vector> m_aPositions;
};

} // namespace kalvex
