#pragma once
// The importer of a blend-shape channel of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxBlendShape.h"

namespace kalvex {

/// Turns a blend-shape channel into its shapes on the geometry that the owning SDK geometry
/// became.
class ShapeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxBlendShapeChannel>
{
public:
    /// The SDK geometry that owns the channel; set before `Get`.
    void SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry) { m_pGeometry = pGeometry; }
    pqxsdk_2012_0::KPqxGeometry *Geometry() const { return m_pGeometry; }

protected:
    pqxsdk_2012_0::KPqxGeometry *m_pGeometry = nullptr;
};

} // namespace kalvex
