#pragma once
/// \file MirrorConfiguration.h
/// The mirror settings of a brush.

#include "Matrix.h"
#include "Store.h"
#include "Vector.h"

namespace kalvex {

class Stream;
class SurfacePoint;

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

    int MirrorPlanes() const { return m_iPlaneCount; }
    bool IsMirrorLocal() const { return m_bLocal; }
    const Store<Vector> &MirrorPlaneNormals() const { return m_aNormals; }
    const Store<Vector> &MirrorPlanePositions() const { return m_aPositions; }

    /// The matrix (row vectors) that carries a world point to its mirror image: the axis
    /// reflection for one plane, the mesh's topological mirror of the point's face for mode 7
    /// (bFlag is passed to the mesh), else the identity. The plane positions are not used.
    Matrix TransformationMatrix(const SurfacePoint *pPoint, bool bFlag) const;
    /// (v, w) through `TransformationMatrix`(pPoint, false): w 1 mirrors a point, w 0 a direction.
    Vector Transform(const Vector &cV, float fW, const SurfacePoint *pPoint) const;

    bool m_bLocal = true;
    int m_iPlaneCount = 0; ///< 0 none, 1 one plane, -1 for mode 7
    Store<Vector> m_aNormals;
    Store<Vector> m_aPositions;

private:
    /// The reflection diag(1 − 2n) by the first normal; for a local plane and a point on a mesh
    /// with a geometry, taken into that geometry's space: W2L × R × L2W.
    Matrix AxisTransformationMatrix(const SurfacePoint *pPoint) const;
    /// W2L × T × L2W with T the concrete mesh's tangent mirror of the point's face; the
    /// identity for any other mesh.
    Matrix TangentTransformationMatrix(const SurfacePoint *pPoint, bool bFlag) const;
};

} // namespace kalvex
