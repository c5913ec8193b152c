// The joint creation tool's changes of the skeleton: the influence limit, creating a joint
// (on a fresh skeleton with "One joint at a time"), mirror pairs, merged joints and deletion.
#include "BoneCreator.h"

#include "Bone.h"
#include "Displayer.h"
#include "Kernel.h"
#include "Mesh.h"
#include "MeshBoneData.h"
#include "PosingOperation.h"
#include "Skeleton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvex {
namespace {

MeshBoneData *CreatorWeightData(Mesh *pMesh)
{
    return dynamic_cast<MeshBoneData *>(pMesh->ChildByClass(MeshBoneData::StaticClass(), true));
}

/// A joint index the record does not name, so that the influence check counts the new joint as
/// a joint of its own. Every slot of the table may hold a joint, so no one index serves for all
/// records; of five indices at least one is free of the record's four slots.
uint8_t IndexNamedByNoSlot(const MeshBoneData::VertexData &cRecord)
{
    for (int i = 255; i > 250; --i)
        if (std::find(cRecord.m_aBones, cRecord.m_aBones + 4, uint8_t(i)) == cRecord.m_aBones + 4)
            return uint8_t(i);
    return 250;
}

/// The deepest joint whose region holds the weights, descending from the root.
Bone *NewJointParent(Skeleton *pSkeleton, const QVector<float> &aWeights, MeshBoneData *pData)
{
    Bone *pParent = pSkeleton;
    for (bool bDeeper = true; bDeeper;)
    {
        bDeeper = false;
        for (TreeNode *pChild = pParent->FirstChild(); pChild; pChild = pChild->NextSibling())
        {
            auto *pBone = dynamic_cast<Bone *>(pChild);
            if (pBone && pBone->IsParentOf(aWeights, pData) && !pBone->IsChildOf(aWeights, pData))
            {
                pParent = pBone;
                bDeeper = true;
                break;
            }
        }
    }
    return pParent;
}

} // namespace

bool BoneCreator::CheckInfluenceLimit(Mesh *pMesh, const QVector<float> &aWeights)
{
    if (m_bOneJoint.Value())
        return true;
    if (!pMesh)
        return false;
    if (aWeights.isEmpty())
        return true;
    // A weight vector for another mesh would be read past its end.
    if (aWeights.size() != qsizetype(pMesh->VertexCount()))
    {
        Kernel()->Log(QStringLiteral("BoneCreator: %1 joint weights do not fit a mesh of %2 vertices; no joint created\n")
                          .arg(aWeights.size())
                          .arg(pMesh->VertexCount()));
        return false;
    }
    Skeleton *pSkeleton = Skeleton::ByMesh(pMesh, true);
    MeshBoneData *pData = CreatorWeightData(pMesh);
    if (!pSkeleton || !pData)
        return false;
    pData->m_pSkeleton = pSkeleton;
    Bone *pParent = NewJointParent(pSkeleton, aWeights, pData);
    QVector<Bone *> aChildren, aOverlapped;
    for (TreeNode *pChild = pParent->FirstChild(); pChild; pChild = pChild->NextSibling())
        if (auto *pBone = dynamic_cast<Bone *>(pChild))
        {
            aChildren.append(pBone);
            if (pBone->IsOverlappedOf(aWeights, pData))
                aOverlapped.append(pBone);
        }
    if (aWeights.size() != qsizetype(pData->VertexCount()))
        return true;
    const auto iParent = uint8_t(pParent->m_iIndex);
    // The subtree sums of each joint asked, marked once: asking the weights node joint after
    // joint would rebuild its one cached marking at every call.
    auto Marked = [](const QVector<Bone *> &aBones) {
        std::vector<MeshBoneData::SubtreeMarks> aMarks(size_t(aBones.size()));
        for (qsizetype i = 0; i < aBones.size(); ++i)
            aMarks[size_t(i)].Mark(aBones[i]);
        return aMarks;
    };
    const std::vector<MeshBoneData::SubtreeMarks> aChildMarks = Marked(aChildren), aOverlapMarks = Marked(aOverlapped);
    MeshBoneData::SubtreeMarks cParentMarks;
    cParentMarks.Mark(pParent);
    for (unsigned j = 0; j < pData->VertexCount(); ++j)
    {
        const MeshBoneData::VertexData &cRecord = pData->m_aVertexData[int(j)];
        const float w = aWeights[int(j)];
        float fParent = 0.0f, fNew = 0.0f;
        auto AsWithoutOverlap = [&] {
            float sC = 0.0f;
            for (const MeshBoneData::SubtreeMarks &m : aChildMarks)
                sC += m.Sum(cRecord, true);
            sC = std::min(sC, 1.0f);
            fNew = std::max(w - sC, 0.0f);
            fParent = std::max(cRecord.Weight(iParent) - fNew - sC, 0.0f);
        };
        if (aOverlapped.isEmpty())
            AsWithoutOverlap();
        else
        {
            if (!(w > 1e-6f))
                continue;
            if (std::fabs(cParentMarks.Sum(cRecord, true) - cRecord.Weight(iParent)) < 1e-6f)
                AsWithoutOverlap();
            else
            {
                float e = std::min(1000.0f, 1.0f - w);
                for (const MeshBoneData::SubtreeMarks &m : aOverlapMarks)
                    e = std::min(e, 1.0f - m.Sum(cRecord, true));
                fParent = e;
                fNew = w;
            }
        }
        MeshBoneData::VertexData cTrial = cRecord;
        if (!cTrial.SetWeight(iParent, fParent) || !cTrial.SetWeight(IndexNamedByNoSlot(cTrial), fNew))
        {
            Kernel()->MessageBox(Kernel::mtWarning, tr("Create Joint"),
                                 tr("Kalvex could not create the specified joint. No more than 4 joints can influence "
                                    "any one area of the model."));
            return false;
        }
    }
    return true;
}

int BoneCreator::CreateJoint(Mesh *pMesh, QVector<float> aWeights, const Vector &cPosition, bool bGrouped)
{
    if (!pMesh)
        return -1;
    Skeleton *pSkeleton = Skeleton::ByMesh(pMesh, true);
    MeshBoneData *pData = CreatorWeightData(pMesh);
    if (!pSkeleton || !pData)
        return -1;
    pData->m_pSkeleton = pSkeleton;
    for (float &w : aWeights)
        if (w == -1.0f)
            w = 1.0f;
    if (m_bOneJoint.Value() && pSkeleton->BoneCount() > 1)
    {
        // One joint at a time: the pose is made permanent and the old skeleton goes, so the
        // new joint starts a skeleton of its own.
        Skeleton *pActive = Skeleton::s_pActiveSkeleton ? Skeleton::s_pActiveSkeleton : pSkeleton;
        PosingOperation::DoSelectJoint(pActive, -1, bGrouped, false);
        PosingOperation::DoBakePose(pActive, true);
        PosingOperation::DoDeleteSkeleton(pSkeleton, nullptr, true);
        bGrouped = true;
        pSkeleton = Skeleton::ByMesh(pMesh, true);
        pData = CreatorWeightData(pMesh);
        if (!pSkeleton || !pData)
            return -1;
        pData->m_pSkeleton = pSkeleton;
    }
    return PosingOperation::DoCreateJoint(pMesh, aWeights, cPosition, bGrouped);
}

void BoneCreator::PairMirrorJoints(Mesh *pMesh0, int iJoint0, Mesh *pMesh1, int iJoint1)
{
    if (!pMesh0 || iJoint0 == -1)
        return;
    Skeleton *pSkeleton = Skeleton::ByMesh(pMesh0, false);
    Bone *pJoint0 = pSkeleton && iJoint0 >= 0 && iJoint0 < pSkeleton->BoneCount() ? pSkeleton->Bone(uint8_t(iJoint0)) : nullptr;
    if (!pJoint0)
        return;
    if (iJoint1 == -1)
    {
        pJoint0->m_iMirrorIndex = -1;
        PosingOperation::DoSelectJoint(pSkeleton, iJoint0, true, false);
        return;
    }
    if (!pMesh1 || Skeleton::ByMesh(pMesh1, false) != pSkeleton || iJoint1 < 0 || iJoint1 >= pSkeleton->BoneCount())
        return;
    Bone *pJoint1 = pSkeleton->Bone(uint8_t(iJoint1));
    if (!pJoint1)
        return;
    pJoint0->m_iMirrorIndex = iJoint1;
    pJoint1->m_iMirrorIndex = iJoint0;
    PosingOperation::DoSelectJoint(pSkeleton, iJoint0, true, true);
}

int BoneCreator::CreateMergedJoint(Mesh *pMesh0, Mesh *pMesh1, QVector<float> aWeights0, const QVector<float> &aWeights1,
                                   const Vector &cPosition0, const Vector &cPosition1, bool bGrouped)
{
    if (!pMesh0 || pMesh0 != pMesh1 || aWeights0.size() != aWeights1.size())
        return -1;
    for (qsizetype i = 0; i < aWeights0.size(); ++i)
        aWeights0[i] = std::max(aWeights0[i], aWeights1[i]);
    const Vector cMiddle = (cPosition0 + cPosition1) * 0.5f;
    if (!CheckInfluenceLimit(pMesh0, aWeights0))
        return -1;
    return CreateJoint(pMesh0, aWeights0, cMiddle, bGrouped);
}

void BoneCreator::DeleteJointUnderCursor()
{
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    const Displayer *pDisplay = Skeleton::s_pDisplayer;
    const Bone *pUnder = pDisplay ? pDisplay->BoneUnderCursor(false) : nullptr;
    if (!pSkeleton || !pUnder || pUnder->m_iIndex <= 0)
        return;
    const int iJoint = pUnder->m_iIndex;
    bool bDeselected = false;
    if (pSkeleton->m_pSelectedBone == pUnder)
    {
        PosingOperation::DoSelectJoint(pSkeleton, -1, false, false);
        bDeselected = true;
    }
    if (pSkeleton->IsPosed())
    {
        PosingOperation::DoBakePose(pSkeleton, bDeselected);
        PosingOperation::DoDeleteJoint(pSkeleton, iJoint, true, MirrorOn());
    }
    else
        PosingOperation::DoDeleteJoint(pSkeleton, iJoint, bDeselected, MirrorOn());
}

} // namespace kalvex
