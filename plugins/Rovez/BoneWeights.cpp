// The operations of a joint that read or move per-vertex joint weights.
#include "Bone.h"

#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "Skeleton.h"
#include "SubdivisionLevel.h"

#include <algorithm>

namespace kalvex {

namespace {

constexpr float s_fNoWeight = MeshBoneData::s_fNoWeight;
/// A subtree weight above this makes a joint non-empty.
constexpr float s_fSomeWeight = 1e-4f;

bool SameLength(const QVector<float> &aWeights, const MeshBoneData *pData)
{
    return pData && aWeights.size() == qsizetype(pData->VertexCount());
}

/// The marks of a joint's subtree, made once for a pass over many vertices.
MeshBoneData::SubtreeMarks MarksOf(const Bone &cBone)
{
    MeshBoneData::SubtreeMarks cMarks;
    cMarks.Mark(&cBone);
    return cMarks;
}

/// The first child joint of the parent that lists the geometry and passes the test; null when
/// none does.
template <class F>
Bone *FirstChildJoint(const Bone &cParent, const Geometry *pGeometry, F fTest)
{
    for (TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (auto *pBone = dynamic_cast<Bone *>(pChild); pBone && pBone->IsGeometryContained(pGeometry) && fTest(*pBone))
            return pBone;
    return nullptr;
}

} // namespace

bool Bone::IsParentOf(const QVector<float> &aWeights, MeshBoneData *pData) const
{
    if (!SameLength(aWeights, pData))
        return false;
    for (unsigned v = 0; v < pData->VertexCount(); ++v)
        if (std::fabs(aWeights[v]) > s_fNoWeight && !(std::fabs(pData->VertexWeight(v, uint8_t(m_iIndex), true, true)) >= s_fNoWeight))
            return false;
    return true;
}

bool Bone::IsChildOf(const QVector<float> &aWeights, MeshBoneData *pData) const
{
    if (!SameLength(aWeights, pData))
        return false;
    for (unsigned v = 0; v < pData->VertexCount(); ++v)
        if (std::fabs(aWeights[v]) < s_fNoWeight && std::fabs(pData->VertexWeight(v, uint8_t(m_iIndex), true, true)) > s_fNoWeight)
            return false;
    return true;
}

bool Bone::IsOverlappedOf(const QVector<float> &aWeights, MeshBoneData *pData) const
{
    if (!SameLength(aWeights, pData) || IsParentOf(aWeights, pData) || IsChildOf(aWeights, pData) ||
        !dynamic_cast<const Bone *>(Parent()))
        return false;
    for (unsigned v = 0; v < pData->VertexCount(); ++v)
        if (std::fabs(aWeights[v]) > s_fNoWeight && std::fabs(pData->VertexWeight(v, uint8_t(m_iIndex), true, true)) > s_fNoWeight)
            return true;
    return false;
}

void Bone::CheckEmpty()
{
    m_bEmpty = false;
    if (m_iIndex <= 0)
        return;
    for (const Geometry *pGeometry : std::as_const(m_aGeometries))
    {
        SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        auto *pData = pLevel ? dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u)) : nullptr;
        if (!pData)
            continue;
        for (unsigned v = 0; v < pData->VertexCount(); ++v)
            if (pData->VertexWeight(v, uint8_t(m_iIndex), true, true) > s_fSomeWeight)
                return;
    }
    m_bEmpty = true;
}

kalvex::Bone *Bone::CreateChildBone(const QVector<float> &aWeights, const Vector &cPivot, MeshBoneData *pData, int iIndex)
{
    const TreeNode *pLevel = pData ? pData->Parent() : nullptr;
    auto *pGeometry = pLevel ? dynamic_cast<Geometry *>(pLevel->Parent()) : nullptr;
    if (!pGeometry)
        return nullptr;
    const bool bWeighted = !aWeights.isEmpty();

    // The new joint's parent: the deepest joint holding the geometry whose region holds w
    // without lying inside it.
    Bone *pParent = this;
    while (bWeighted)
    {
        Bone *pDeeper = FirstChildJoint(*pParent, pGeometry, [&](const Bone &cChild) {
            return cChild.IsParentOf(aWeights, pData) && !cChild.IsChildOf(aWeights, pData);
        });
        if (!pDeeper)
            break;
        pParent = pDeeper;
    }

    auto *pNew = new Bone(pParent->m_pSkeleton, iIndex);
    pNew->m_vPivot = cPivot;
    pNew->AddGeometry(pGeometry);
    pNew->m_bEmpty = !bWeighted;
    const auto iNew = uint8_t(pNew->m_iIndex), iParent = uint8_t(pParent->m_iIndex);

    if (bWeighted)
    {
        pData->StoreParentWeights(iNew, iParent);
        // The parent's joints that lie inside w move under the new joint, one at a time from
        // the front of the changed child list until none is left.
        while (Bone *pInside = FirstChildJoint(*pParent, pGeometry, [&](const Bone &cChild) {
                   return cChild.IsChildOf(aWeights, pData) && !cChild.IsParentOf(aWeights, pData);
               }))
            pNew->AddChild(pInside);

        if (SameLength(aWeights, pData))
        {
            QVector<MeshBoneData::SubtreeMarks> aOverlaps;
            pParent->ForEachChildBone([&](const Bone &cChild) {
                if (cChild.IsOverlappedOf(aWeights, pData))
                    aOverlaps.append(MarksOf(cChild));
            });
            const MeshBoneData::SubtreeMarks cNewMarks = MarksOf(*pNew), cParentMarks = MarksOf(*pParent);
            MeshBoneData::VertexData *pRecords = pData->m_aVertexData.data();
            for (unsigned v = 0; v < pData->VertexCount(); ++v)
            {
                MeshBoneData::VertexData &cRecord = pRecords[v];
                const float w = aWeights[v];
                if (!aOverlaps.isEmpty() && !(w > s_fNoWeight))
                    continue;
                const float n = cNewMarks.Sum(cRecord, true);
                const float p = cRecord.Weight(iParent);
                const float d = std::max(w - n, 0.0f);
                float fParent = 0.0f;
                if (aOverlaps.isEmpty() || std::fabs(cParentMarks.Sum(cRecord, true) - p) < s_fNoWeight)
                    fParent = std::max(p - d - n, 0.0f);
                else
                {
                    // Where the parent's children carry weight, the parent keeps no more than
                    // the overlapping joints and w leave.
                    float h = 1000.0f;
                    for (const MeshBoneData::SubtreeMarks &cMarks : std::as_const(aOverlaps))
                        h = std::min(h, 1.0f - cMarks.Sum(cRecord, true));
                    fParent = std::max(std::min(h, 1.0f - w), 0.0f);
                }
                pData->ValidateVertex(v);
                // A joint set below 1e-6 frees its slot: that write goes first.
                if (d >= s_fNoWeight)
                {
                    cRecord.SetWeight(iParent, fParent);
                    cRecord.SetWeight(iNew, d);
                }
                else
                {
                    cRecord.SetWeight(iNew, d);
                    cRecord.SetWeight(iParent, fParent);
                }
                pData->ValidateVertex(v);
            }
        }
    }

    pParent->AddChild(pNew);
    pData->ForgetSubtreeMarks();
    if (bWeighted)
        pData->UpdateParentWeights(pNew);
    pData->ContentChanged();
    Kernel()->RefreshUI();
    return pNew;
}

} // namespace kalvex
