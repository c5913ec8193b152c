// Choosing the joint whose weights are shown, and the entry points of the posing operation.
#include "Skeleton.h"

#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "PosingOperation.h"
#include "SubdivisionLevel.h"

namespace kalvex {

namespace {

void RunPosingOperation(PosingOperation &cOperation, bool bGrouped)
{
    Kernel()->DoOperation(&cOperation, bGrouped);
}

} // namespace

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
            const auto iIndex = uint8_t(pBone->m_iIndex);
            for (unsigned v = 0; v < n; ++v)
                pData->SetVertexColor(v, cJoint.Mix(cNone, pData->VertexWeight(v, iIndex, true, true)));
        }
        pData->ContentChanged();
        pLevel->ContentChanged();
    }
    s_pActiveSkeleton = this;
    Kernel()->m_pActiveSkeleton.SetValue(this, Attribute::tfSilent);
    Kernel()->Redraw();
}

void Skeleton::DoSelectBone(Skeleton *pSkeleton, int iIndex, bool bGrouped, bool bWithMirror)
{
    if (!pSkeleton || (iIndex >= 1 && (iIndex >= pSkeleton->BoneCount() || !pSkeleton->m_aBones[iIndex])))
        return;
    PosingOperation cOperation;
    cOperation.m_eType = PosingOperation::typeSelectJoint;
    cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    cOperation.m_iJoint = iIndex < 0 ? -1 : iIndex;
    cOperation.m_bPartnerColoring = bWithMirror;
    RunPosingOperation(cOperation, bGrouped);
}

bool Skeleton::DoFinalize(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton)
        return false;
    bool bPosed = false;
    for (int i = 1; i < pSkeleton->BoneCount(); ++i)
        bPosed = bPosed || (pSkeleton->m_aBones[i] && pSkeleton->m_aBones[i]->m_iTransformationMode != tmNone);
    if (!bPosed)
        return false;
    PosingOperation cOperation;
    cOperation.m_eType = PosingOperation::typeBakePose;
    cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    RunPosingOperation(cOperation, bGrouped);
    return true;
}

void Skeleton::DoDelete(Skeleton *pSkeleton, Node *pNode, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    cOperation.m_eType = PosingOperation::typeDeleteSkeleton;
    cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    if (pNode)
        cOperation.m_sReferenceID = pNode->StringID();
    RunPosingOperation(cOperation, bGrouped);
}

void Skeleton::DoFinalizePaintedWeights(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    cOperation.m_eType = PosingOperation::typeCommitWeights;
    cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    RunPosingOperation(cOperation, bGrouped);
}

void Skeleton::OnEvent(const EventGate &cGate)
{
    if (cGate == m_eDeleteThis)
    {
        RequestDeferredEvent(m_eDeleteThis);
        return;
    }
    kalvex::Bone::OnEvent(cGate);
}

} // namespace kalvex
