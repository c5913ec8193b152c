#pragma once
// The importer of a blend-shape channel of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxBlendShape.h"

namespace kalvex {

/// Turns a blend-shape channel into a sculpt layer of the mesh that the owning SDK geometry
/// became.
class ShapeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxBlendShapeChannel>
{
public:
    /// Distances per coordinate up to this count as no move.
    static constexpr double s_fMoveTolerance = 1e-6;

    /// A new sculpt layer named after the channel's first target, shown at "DeformPercent" / 100
    /// (0 without the property or for a value that is not finite), holding for every vertex the
    /// target moves (by more than the tolerance in x, y or z) mask 1 and the offset from the
    /// base point. Null without a first target (no layer is added) or a mesh; null, the named
    /// layer left empty, when the target's point count differs from the mesh's vertex count.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;

    /// The SDK geometry that owns the channel; set before `Get`.
    void SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry) { m_pGeometry = pGeometry; }
    pqxsdk_2012_0::KPqxGeometry *Geometry() const { return m_pGeometry; }

protected:
    pqxsdk_2012_0::KPqxGeometry *m_pGeometry = nullptr;
};

} // namespace kalvex
