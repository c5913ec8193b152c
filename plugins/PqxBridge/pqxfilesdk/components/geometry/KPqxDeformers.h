#pragma once
/// \file KPqxDeformers.h
/// Skins, blend shapes, vertex-cache deformers and their parts.

#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxBlendShape.h"
#include "scene/KPqxVertexCacheDeformer.h"

namespace pqxsdk_2012_0 {

class KPqxCluster;
class KPqxNode;

class KPqxSkin : public KPqxObjectOf<KPqxSkin, KPqxDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    EDeformerType GetDeformerType() const override { return eSkin; }

    /// The clusters are the skin's sources of the cluster class, in connection order.
    bool AddCluster(KPqxCluster *pCluster);
    int GetClusterCount() const;
    /// Null out of range.
    KPqxCluster *GetCluster(int pIndex) const;
};

class KPqxCluster : public KPqxObjectOf<KPqxCluster, KPqxSubDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    ESubDeformerType GetSubDeformerType() const override { return eCluster; }

    /// The node whose movement the cluster follows (its source node), or null.
    KPqxNode *GetLink() const;
    /// Makes the node the cluster's only link (null removes it); false when refused.
    bool SetLink(KPqxNode *pNode);

    /// The deformed geometry's global matrix at binding time (identity for a new cluster).
    void SetTransformMatrix(const KPqxAffineMatrix &pMatrix) { mTransform = pMatrix; }
    KPqxAffineMatrix &GetTransformMatrix(KPqxAffineMatrix &pMatrix) const { return pMatrix = mTransform; }
    /// The link node's global matrix at binding time (identity for a new cluster).
    void SetTransformLinkMatrix(const KPqxAffineMatrix &pMatrix) { mTransformLink = pMatrix; }
    KPqxAffineMatrix &GetTransformLinkMatrix(KPqxAffineMatrix &pMatrix) const { return pMatrix = mTransformLink; }

private:
    KPqxAffineMatrix mTransform;
    KPqxAffineMatrix mTransformLink;
};

} // namespace pqxsdk_2012_0
