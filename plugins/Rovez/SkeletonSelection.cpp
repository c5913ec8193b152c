// Choosing the joint whose weights are shown, and the skeleton's ways into the posing operation.
#include "Skeleton.h"

#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "PosingOperation.h"
#include "SubdivisionLevel.h"

namespace kalvex {

// A null joint is allowed: it deselects and clears the colours. A joint of another skeleton
// changes nothing. Only the active level of each geometry is coloured, which is why
// SkeletonReference calls this again when that level changes.
void Skeleton::SelectBone(kalvex::Bone *pBone, bool bWithMirror)
{
    if (pBone && pBone->m_pSkeleton != this)
        return;
    m_pSelectedBone = pBone;
    const kalvex::Color cNone(0.0f, 0.0f, 0.0f, 0.0f);
    for (const Geometry *pGeometry : std::as_const(m_aSkeletonGeometries))
    {
        SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        auto *pData = pLevel ? dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u)) : nullptr;
        if (!pData)
            continue;
        // The member is reset here while bWithMirror is a copy, so a caller may pass
        // m_bMirrorColoring itself.
        m_bMirrorColoring = false;
        const unsigned n = pData->VertexCount();
        const kalvex::Color cJoint = kalvex::Bone::BoneColor();
        if (pBone && bWithMirror && pBone->m_iMirrorIndex >= 1)
        {
            for (unsigned v = 0; v < n; ++v)
                pData->UpdateColor(v, true, cJoint);
            m_bMirrorColoring = true;
        }
        else if (!pBone || pBone->m_iIndex <= 0)
            for (unsigned v = 0; v < n; ++v)
                pData->SetVertexColor(v, cNone);
        else
        {
            // Weights name a joint by one byte, which holds the indices 1 to 255.
            const auto iIndex = uint8_t(pBone->m_iIndex);
            for (unsigned v = 0; v < n; ++v)
                pData->SetVertexColor(v, cJoint.Mix(cNone, pData->VertexWeight(v, iIndex, true, true)));
        }
        pData->ContentChanged();
        pLevel->ContentChanged();
    }
    // Set even when no joint is selected; RecallPose goes no further than the joints for a
    // skeleton that is not this one.
    s_pActiveSkeleton = this;
    Kernel()->m_pActiveSkeleton.SetValue(this, Attribute::tfSilent);
    Kernel()->Redraw();
}

// This and the four Do methods below go through PosingOperation, whereas SelectBone changes the
// skeleton directly.
void Skeleton::DoSelectBone(Skeleton *pSkeleton, int iIndex, bool bGrouped, bool bWithMirror)
{
    PosingOperation::DoSelectJoint(pSkeleton, iIndex, bGrouped, bWithMirror);
}

bool Skeleton::DoFinalize(Skeleton *pSkeleton, bool bGrouped)
{
    return PosingOperation::DoBakePose(pSkeleton, bGrouped);
}

void Skeleton::DoDelete(Skeleton *pSkeleton, Node *pNode, bool bGrouped)
{
    PosingOperation::DoDeleteSkeleton(pSkeleton, pNode, bGrouped);
}

void Skeleton::DoFinalizePaintedWeights(Skeleton *pSkeleton, bool bGrouped)
{
    PosingOperation::DoCommitWeights(pSkeleton, bGrouped);
}

void Skeleton::DoDeletePose(Skeleton *pSkeleton, int iPose)
{
    PosingOperation::DoDeletePose(pSkeleton, iPose);
}

} // namespace kalvex
