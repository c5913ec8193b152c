#pragma once
// The importer of a skin of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxDeformers.h"

namespace kalvex {

class Mesh;

/// Turns a skin into the skeleton of the posing plug-in that deforms the skin's geometry.
class SkinImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSkin>
{
public:
    /// The SDK geometry the skin deforms; set before `Get`.
    virtual void SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry);

    pqxsdk_2012_0::KPqxGeometry *Geometry() const { return m_pGeometry; }

    /// Smooths the joint weights the mesh already has ("Smooth Joint Weights" passes, 0 to 100)
    /// over its edge neighbours. Nothing for a null mesh, a mesh without joint weights (none
    /// are made) or weights that do not hold one record per vertex.
    static void SmoothImportedWeights(Mesh *pMesh);

protected:
    pqxsdk_2012_0::KPqxGeometry *m_pGeometry = nullptr;
};

} // namespace kalvex
