#pragma once
// The importer of a skin of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxDeformers.h"

namespace kalvex {

class Mesh;
class Skeleton;

/// Turns a skin into the skeleton of the posing plug-in that deforms the skin's geometry.
class SkinImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSkin>
{
public:
    /// The mesh's skeleton (the active one when the mesh has none yet) after the clusters'
    /// weights were stored on the mesh (`ImportWeights`), smoothed, and the skin's pose baked
    /// in (`SetBindMatrices`); the joint displayer then shows the mesh and the geometry's
    /// skeleton reference takes the mesh's level. Null, the mesh left as it was, for a skin
    /// with a cluster whose link is missing or holds no skeleton, or without a mesh.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// Every vertex weighted 0 to the skeleton's own joint, then at most the four strongest
    /// cluster weights of each vertex, normalised. More influences are reported once per
    /// skin. A cluster whose joint has no slot in a skeleton, and control points the mesh does
    /// not have, are reported once per cluster and once per skin and left out.
    static void ImportWeights(pqxsdk_2012_0::KPqxSkin &cSkin, Skeleton &cSkeleton, Mesh &cMesh, PqxImportData &cData);
    /// Moves each cluster's joint from its bind placement to the link node's placement now and
    /// bakes that pose into the mesh's vertices; afterwards the joints rest untransformed and
    /// list the mesh's geometry.
    void SetBindMatrices(pqxsdk_2012_0::KPqxSkin &cSkin, Mesh &cMesh, PqxImportData &cData) const;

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
