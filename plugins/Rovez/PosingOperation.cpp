#include "PosingOperation.h"

#include "Displayer.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "Pose.h"
#include "SkeletonReference.h"
#include "SubdivisionLevel.h"

namespace kalvex {

namespace {

void DeleteLevelWeights(const Geometry &cGeometry)
{
    for (unsigned l = 0; l < cGeometry.LevelCount(); ++l)
        if (SubdivisionLevel *pLevel = cGeometry.Level(l))
            pLevel->DeleteChildByClass(MeshBoneData::StaticClass());
}

SkeletonReference *ReferenceChild(const Geometry &cGeometry)
{
    return dynamic_cast<SkeletonReference *>(cGeometry.ChildByClass(SkeletonReference::StaticClass(), 0u));
}

} // namespace

PosingOperation::PosingOperation() : m_pSkeleton(this, QStringLiteral("skeleton")) {}

PosingOperation::~PosingOperation()
{
    delete m_pPose;
}

bool PosingOperation::ExecuteAndInvert()
{
    Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton && m_eType != typeCreateJoint && m_eType != typeRestoreSkeleton)
        return false;
    switch (m_eType)
    {
    case typeTransformJoint:
        return TransformJointAndInvert(*pSkeleton);
    case typeSelectJoint:
        return SelectJointAndInvert(*pSkeleton);
    case typeMovePivot:
        return MovePivotAndInvert(*pSkeleton);
    case typeBakePose:
        // Made permanent without an inverse: nothing is recorded.
        pSkeleton->Finalize();
        return false;
    case typeDeleteSkeleton:
        DeleteSkeleton(pSkeleton, m_sReferenceID);
        return false;
    case typeDetachMesh:
        DetachMesh(*pSkeleton, DetachedGeometry());
        return false;
    case typeCommitWeights:
        return CommitWeightsAndInvert(*pSkeleton);
    case typeRevertWeights:
        return RevertWeightsAndInvert(*pSkeleton);
    case typeNormalizeWeights:
        return NormalizeWeightsAndInvert(*pSkeleton);
    case typeDeletePose:
        return DeletePoseAndInvert(*pSkeleton);
    case typeReinsertPose:
        return ReinsertPoseAndInvert(*pSkeleton);
    case typeDeleteJoint:
    case typeCreateJoint:
    case typeUnbakePose:
    case typeRestoreSkeleton:
    case typeReattachMesh:
        // Not carried out: nothing changes and nothing is recorded.
        return false;
    default:
        throw (new Error(QString(), Error::ecGeneral, "PosingOperation::ExecuteAndInvert", "PosingOperation", __LINE__))
            ->Format(QStringLiteral("Wrong posing operation type."));
    }
}

bool PosingOperation::Run(PosingOperation &cOperation, Skeleton *pSkeleton, int32_t eType, bool bGrouped)
{
    cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    cOperation.m_eType = eType;
    return Kernel()->DoOperation(&cOperation, bGrouped);
}

int PosingOperation::DoCreateJoint(Mesh *, const QVector<float> &, const Vector &, bool)
{
    return -1;
}

void PosingOperation::DoDeleteJoint(Skeleton *, int, bool, bool) {}

void PosingOperation::DoTransformJoint(Skeleton *pSkeleton, int iJoint, const Matrix &cMatrix, bool bAlreadyApplied,
                                       bool bGrouped)
{
    PosingOperation cOperation;
    cOperation.m_iJoint = iJoint;
    cOperation.m_mTransformation = cMatrix;
    cOperation.m_bApplied = bAlreadyApplied;
    Run(cOperation, pSkeleton, typeTransformJoint, bGrouped);
}

void PosingOperation::DoMovePivot(Skeleton *pSkeleton, int iJoint, const Vector &cNewPivot, const Vector &cOldPivot,
                                  bool bGrouped)
{
    PosingOperation cOperation;
    cOperation.m_iJoint = iJoint;
    cOperation.m_vPivot = cNewPivot;
    cOperation.m_vOldPivot = cOldPivot;
    Run(cOperation, pSkeleton, typeMovePivot, bGrouped);
}

void PosingOperation::DoSelectJoint(Skeleton *pSkeleton, int iJoint, bool bGrouped, bool bWithPartner)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    cOperation.m_iJoint = iJoint;
    if (iJoint > 0)
    {
        const kalvex::Bone *pBone = iJoint < pSkeleton->BoneCount() ? pSkeleton->m_aBones[iJoint] : nullptr;
        if (!pBone)
            return;
        cOperation.m_iPartner = bWithPartner ? pBone->m_iMirrorIndex : -1;
    }
    cOperation.m_bPartnerColoring = Skeleton::s_pDisplayer && Skeleton::s_pDisplayer->m_bMirror;
    Run(cOperation, pSkeleton, typeSelectJoint, bGrouped);
}

bool PosingOperation::DoBakePose(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton || !pSkeleton->IsPosed())
        return false;
    PosingOperation cOperation;
    Run(cOperation, pSkeleton, typeBakePose, bGrouped);
    return true;
}

void PosingOperation::DoDeleteSkeleton(Skeleton *pSkeleton, Node *pReference, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    if (pReference)
        cOperation.m_sReferenceID = pReference->StringID();
    Run(cOperation, pSkeleton, typeDeleteSkeleton, bGrouped);
}

void PosingOperation::DoDetachMesh(Skeleton *pSkeleton, Node *pMesh, Node *pReference, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    if (pMesh)
        cOperation.m_sMeshID = pMesh->StringID();
    if (pReference)
        cOperation.m_sReferenceID = pReference->StringID();
    Run(cOperation, pSkeleton, typeDetachMesh, bGrouped);
}

void PosingOperation::DoCommitWeights(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    Run(cOperation, pSkeleton, typeCommitWeights, bGrouped);
}

void PosingOperation::DoNormalizeWeights(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    Run(cOperation, pSkeleton, typeNormalizeWeights, bGrouped);
}

void PosingOperation::DoDeletePose(Skeleton *pSkeleton, int iPose)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    cOperation.m_iPose = iPose;
    Run(cOperation, pSkeleton, typeDeletePose, false);
}

Geometry *PosingOperation::DetachedGeometry() const
{
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton)
        return nullptr;
    for (Geometry *pGeometry : pSkeleton->m_aSkeletonGeometries)
        if (pGeometry && !m_sMeshID.isEmpty() && pGeometry->StringID() == m_sMeshID)
            return pGeometry;
    for (Geometry *pGeometry : pSkeleton->m_aSkeletonGeometries)
        if (pGeometry && !ReferenceChild(*pGeometry))
            return pGeometry;
    return nullptr;
}

void PosingOperation::DetachMesh(Skeleton &cSkeleton, Geometry *pGeometry)
{
    if (!pGeometry)
        return;
    cSkeleton.m_aSkeletonGeometries.removeAll(pGeometry);
    for (kalvex::Bone *pBone : std::as_const(cSkeleton.m_aBones))
        if (pBone)
            pBone->m_aGeometries.removeAll(pGeometry);
    DeleteLevelWeights(*pGeometry);
}

void PosingOperation::DeleteSkeleton(Skeleton *pSkeleton, const QString &sReferenceID)
{
    if (!pSkeleton)
        return;
    const QVector<Geometry *> aGeometries = pSkeleton->m_aSkeletonGeometries;
    pSkeleton->m_aSkeletonGeometries.clear();
    for (Geometry *pGeometry : aGeometries)
    {
        if (!pGeometry)
            continue;
        SkeletonReference *pReference = ReferenceChild(*pGeometry);
        if (pReference && pReference->StringID() != sReferenceID)
        {
            // Without its skeleton the reference leaves quietly.
            pReference->m_pSkeleton.SetValue(nullptr, Attribute::tfSilent);
            pGeometry->RemoveChild(pReference);
            delete pReference;
        }
        DeleteLevelWeights(*pGeometry);
    }
    TreeNode *pNode = pSkeleton->TransformationNode();
    if (!pNode)
        pNode = pSkeleton;
    if (TreeNode *pParent = pNode->Parent())
        pParent->RemoveChild(pNode);
    delete pNode;
}

} // namespace kalvex
