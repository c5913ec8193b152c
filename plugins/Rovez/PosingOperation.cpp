#include "PosingOperation.h"

#include "Error.h"
#include "Geometry.h"
#include "MeshBoneData.h"
#include "SkeletonReference.h"
#include "Stream.h"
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

PosingOperation::~PosingOperation() = default;

void PosingOperation::Serialize(Stream &cStream)
{
    cStream == m_eType;
    cStream == m_iJoint;
    cStream == m_bPartnerColoring;
    cStream == m_sReferenceID;
    cStream == m_sMeshID;
    m_pSkeleton.Serialize(cStream);
}

bool PosingOperation::ExecuteAndInvert()
{
    Skeleton *pSkeleton = m_pSkeleton.Value();
    switch (m_eType)
    {
    case typeSelectJoint:
        if (pSkeleton)
        {
            kalvex::Bone *pBone = m_iJoint >= 0 && m_iJoint < pSkeleton->BoneCount() ? pSkeleton->Bone(uint8_t(m_iJoint)) : nullptr;
            if (m_iJoint < 0 || pBone)
                pSkeleton->SelectBone(pBone, m_bPartnerColoring);
        }
        return false;
    case typeBakePose:
        if (pSkeleton)
            pSkeleton->Finalize();
        return false;
    case typeDeleteSkeleton:
        DeleteSkeleton(pSkeleton, m_sReferenceID);
        return false;
    case typeDetachMesh:
        if (pSkeleton)
            DetachMesh(*pSkeleton, DetachedGeometry());
        return false;
    case typeCommitWeights:
        for (const Geometry *pGeometry : pSkeleton ? pSkeleton->m_aSkeletonGeometries : QVector<Geometry *>())
            for (unsigned l = 0; pGeometry && l < pGeometry->LevelCount(); ++l)
            {
                SubdivisionLevel *pLevel = pGeometry->Level(l);
                auto *pData = pLevel ? dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u)) : nullptr;
                if (pData && pData->HasPaintedWeights())
                {
                    MeshBoneData::PaintedWeights cRecord;
                    pData->FinalizePaintedWeightsAndInvert(cRecord, false);
                }
            }
        return false;
    default:
        throw (new Error(QString(), Error::ecGeneral, "PosingOperation::ExecuteAndInvert", __FILE__, __LINE__))
            ->Format(QStringLiteral("Wrong posing operation type."));
    }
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
