#pragma once
/// \file KPqxDeformers.h
/// Skins, blend shapes, vertex-cache deformers and their parts.

#include "core/math/KPqxAffineMatrix.h"
#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"
#include "geometry/KPqxBlendShape.h"
#include "scene/KPqxVertexCacheDeformer.h"

namespace pqxsdk_2012_0 {

class KPqxCluster;
class KPqxGeometry;
class KPqxNode;

/// Binds a geometry's control points to link nodes through its clusters (its sources of the
/// cluster class, in connection order); the skin is a source of the geometry it deforms. It also
/// keeps blend weights in [0, 1] per control point for the blended skinning type.
class KPqxSkin : public KPqxObjectOf<KPqxSkin, KPqxDeformer>
{
public:
    enum ESkinningType
    {
        eDefault = 0,
        eLinear = 1,
        eDualQuaternion = 2,
        eBlend = 3
    };

    using KPqxObjectOf::KPqxObjectOf;

    EDeformerType GetDeformerType() const override { return eSkin; }
    KStringList GetTypeFlags() const override;
    /// From another skin: the object's copy, the accuracy, skinning type and blend lists, then a
    /// new cluster copied from each of the other's, added after this skin's own clusters.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    void SetDeformAccuracy(double pAccuracy) { mDeformAccuracy = pAccuracy; }
    double GetDeformAccuracy() const { return mDeformAccuracy; }
    void SetSkinningType(ESkinningType pType) { mSkinningType = pType; }
    ESkinningType GetSkinningType() const { return mSkinningType; }

    /// Connects the cluster as a source; false when refused.
    bool AddCluster(KPqxCluster *pCluster);
    /// The cluster when it was connected and now is not, else null.
    KPqxCluster *RemoveCluster(KPqxCluster *pCluster);
    int GetClusterCount() const;
    /// Null out of range.
    KPqxCluster *GetCluster(int pIndex) const;

    /// The first geometry the skin is a source of, or null.
    KPqxGeometry *GetGeometry() const;
    /// The skin leaves its current geometry and joins the new one (null only leaves); true at
    /// once for the current one.
    bool SetGeometry(KPqxGeometry *pGeometry);

    /// Both blend lists to the count (new entries 0).
    void SetControlPointIWCount(int pCount);
    /// Appends the control point with its weight clamped to [0, 1]; a negative index is ignored.
    void AddControlPointIndex(int pIndex, double pBlendWeight);
    int GetControlPointIndicesCount() const { return mBlendIndices.GetCount(); }
    /// Null while empty.
    int *GetControlPointIndices() const { return mBlendIndices.GetArray(); }
    double *GetControlPointBlendWeights() const { return mBlendWeights.GetArray(); }

private:
    double mDeformAccuracy = 50.0;
    ESkinningType mSkinningType = eDefault;
    KPqxArray<int> mBlendIndices;
    KPqxArray<double> mBlendWeights;
};

/// Ties one link node (a source of its root property) to the control points it moves, one
/// weight each, with the bind matrices of the geometry and the link; a source of its skin. The
/// associate model is the source of "SrcModelReference".
class KPqxCluster : public KPqxObjectOf<KPqxCluster, KPqxSubDeformer>
{
public:
    enum ELinkMode
    {
        eNormal = 0,
        eAdditive = 1,
        eTotal1 = 2
    };

    using KPqxObjectOf::KPqxObjectOf;

    ESubDeformerType GetSubDeformerType() const override { return eCluster; }
    KStringList GetTypeFlags() const override;
    /// The object's properties, then "SrcModel" and "SrcModelReference" (data type "object").
    bool ConstructProperties(bool pForceSet) override;
    /// The base step, then the reset.
    bool Construct(const KPqxObject *pFrom) override;
    /// From another cluster: the reset, the object's copy, the same link and associate model
    /// nodes, then the user data, link mode, matrices as stored, parent flag and both lists.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The node becomes the cluster's link in place of the former one, and names it; null is
    /// ignored (false), as is a refused connection.
    bool SetLink(KPqxNode *pNode);
    /// The first source node, or null.
    KPqxNode *GetLink() const;
    /// The name of the node last given to `SetLink`, or the name a legacy link record gives
    /// before its node is known.
    const KString &GetLinkName() const { return mLinkName; }
    void SetLinkName(const KString &pName) { mLinkName = pName; }
    /// The node becomes the source of "SrcModelReference" in place of the former one, and names
    /// it; ignored for null.
    void SetAssociateModel(KPqxNode *pNode);
    KPqxNode *GetAssociateModel() const;
    const KString &GetAssociateModelName() const { return mAssociateModelName; }
    void SetAssociateModelName(const KString &pName) { mAssociateModelName = pName; }

    void SetLinkMode(ELinkMode pMode) { mLinkMode = pMode; }
    ELinkMode GetLinkMode() const { return mLinkMode; }

    void SetUserData(const KString &pUserDataID, const KString &pUserData);
    const KString &GetUserDataID() const { return mUserDataID; }
    const KString &GetUserData() const { return mUserData; }
    /// The data when the id matches the stored one ignoring case, else empty.
    KString GetUserData(const KString &pUserDataID) const;

    /// The deformed geometry's matrix at binding time (identity for a new cluster).
    void SetTransformMatrix(const KPqxAffineMatrix &pMatrix) { mTransform = pMatrix; }
    /// The link node's matrix at binding time.
    void SetTransformLinkMatrix(const KPqxAffineMatrix &pMatrix) { mTransformLink = pMatrix; }
    void SetTransformAssociateModelMatrix(const KPqxAffineMatrix &pMatrix) { mTransformAssociateModel = pMatrix; }
    /// Also marks the parent matrix as set.
    void SetTransformParentMatrix(const KPqxAffineMatrix &pMatrix);
    bool IsTransformParentSet() const { return mTransformParentSet; }
    /// Each getter answers the stored matrix rebuilt from its translation, rotation and scaling
    /// (a shear does not survive).
    KPqxAffineMatrix &GetTransformMatrix(KPqxAffineMatrix &outMatrix) const;
    KPqxAffineMatrix &GetTransformLinkMatrix(KPqxAffineMatrix &outMatrix) const;
    KPqxAffineMatrix &GetTransformAssociateModelMatrix(KPqxAffineMatrix &outMatrix) const;
    KPqxAffineMatrix &GetTransformParentMatrix(KPqxAffineMatrix &outMatrix) const;

    /// Both lists to the count (new entries 0).
    void SetControlPointIWCount(int pCount);
    /// Appends the control point and its weight as given (the same point may come twice); a
    /// negative index is ignored.
    void AddControlPointIndex(int pIndex, double pWeight);
    int GetControlPointIndicesCount() const { return mIndices.GetCount(); }
    /// Null while empty.
    int *GetControlPointIndices() const { return mIndices.GetArray(); }
    double *GetControlPointWeights() const { return mWeights.GetArray(); }

    KPqxProperty SrcModel;
    KPqxProperty SrcModelReference;

private:
    /// Empty user data and names, link mode 1, identity matrices, no parent flag, empty lists,
    /// and neither the link nor the associate model connected.
    void Reset();

    KString mUserDataID;
    KString mUserData;
    ELinkMode mLinkMode = eAdditive;
    KPqxArray<int> mIndices;
    KPqxArray<double> mWeights;
    KPqxAffineMatrix mTransform;
    KPqxAffineMatrix mTransformLink;
    KPqxAffineMatrix mTransformAssociateModel;
    KPqxAffineMatrix mTransformParent;
    bool mTransformParentSet = false;
    KString mLinkName;
    KString mAssociateModelName;
};

} // namespace pqxsdk_2012_0
