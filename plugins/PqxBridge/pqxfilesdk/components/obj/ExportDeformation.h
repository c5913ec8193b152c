#pragma once
/// \file ExportDeformation.h
/// Deforming a mesh's points for writers that store the deformed shape: its blend shapes at
/// their current weights and its skin at the current pose. The points are the caller's own array (a copy of the control points,
/// or of control point plus normal tips), changed in place; the mesh is left as it is.

#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxVector.h"
#include "geometry/KPqxDeformers.h"

#include <functional>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxMesh;
class KPqxNode;

/// A node's global transform as the calling writer computes it.
using KPqxGlobalTransformOf = std::function<KPqxAffineMatrix(KPqxNode *)>;

/// Every channel of every blend shape of the mesh adds (target − initial point) × weight × 0.01
/// to each point, all four components, with the target its "DeformPercent" falls on: target k
/// for a weight above full weight k − 1 and up to full weight k. A weight of 0 or less, or above
/// the last full weight, adds nothing. All deltas are taken against the initial points. The
/// points are the mesh's control point count long; a target with fewer points moves the first
/// ones only.
void ApplyBlendShapes(const KPqxMesh &pMesh, KPqxVector4 *ioPoints);

/// The blend of the mesh's first skin at the current pose, per control point: the mesh's node
/// having the global matrix. The link mode of the first cluster decides: normalise divides each
/// point's blend by the sum of its weights, total one adds the initial point times (1 − sum),
/// additive chains each cluster's blend with the identity by 1 − weight and uses the associate
/// model's transforms when there is one. Clusters without a link node and points without
/// weight change nothing; nothing moves without a skin or clusters. Any point can be moved as
/// the blend of a control point moves it, such as the tip of a normal there.
class KPqxSkinBlend
{
public:
    KPqxSkinBlend(const KPqxMesh &pMesh, const KPqxAffineMatrix &pMeshGlobal, const KPqxGlobalTransformOf &pGlobalOf);
    ~KPqxSkinBlend();
    KPqxSkinBlend(const KPqxSkinBlend &) = delete;
    KPqxSkinBlend &operator=(const KPqxSkinBlend &) = delete;

    /// The point as the blend of the control point moves it; unchanged for a control point
    /// without weight or out of range.
    KPqxVector4 Apply(int pControlPoint, const KPqxVector4 &pPoint) const;

private:
    KPqxCluster::ELinkMode mMode = KPqxCluster::eNormal;
    int mCount = 0;
    KPqxAffineMatrix *mMatrices = nullptr;
    std::vector<double> mWeights;
};

/// Every control point's position in the points moved by the skin blend.
void ApplySkin(const KPqxMesh &pMesh, const KPqxAffineMatrix &pMeshGlobal, const KPqxGlobalTransformOf &pGlobalOf,
               KPqxVector4 *ioPoints);

} // namespace pqxsdk_2012_0
