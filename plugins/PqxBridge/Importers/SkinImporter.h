#pragma once
// The importer of a skin of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxDeformers.h"

namespace kalvex {

/// Turns a skin into the skeleton of the posing plug-in that deforms the skin's geometry.
class SkinImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSkin>
{
public:
    /// The SDK geometry the skin deforms; set before `Get`.
    virtual void SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry);

    pqxsdk_2012_0::KPqxGeometry *Geometry() const { return m_pGeometry; }

protected:
    pqxsdk_2012_0::KPqxGeometry *m_pGeometry = nullptr;
};

} // namespace kalvex
