/*
 * Carries joint weights from a source mesh to the vertices of a target mesh. Preprocess finds the
 * source weights and skeleton and sizes m_aWeights to the target's highest level; Sample then
 * fills one entry per call by blending the four corners of a source face; Finish replaces the
 * target's old weight data with the collected entries. They have to run in that order, since
 * Sample ignores vertices beyond the prepared size and Finish writes just what the array holds. In
 * the per-vertex data, channel 0 holds 16-bit joint numbers and channel 1 the matching float
 * weights.
 */
#include "BoneSampler.h"

#include "AttributeTransfer.h"

#include "Error.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "TransformationPalette.h"
#include "VertexDataProvider.h"

#include <algorithm>

namespace kalvex {

namespace {

// The function name in the error is fixed, so only Preprocess should raise through this; the line
// passed in tells its checks apart.
[[noreturn]] void RaiseBoneError(const char *pText, uint32_t iLine)
{
    throw new Error(QString::fromLatin1(pText), Error::ecGeneral, "BoneSampler::Preprocess",
                    "plugins/Bakeworks/AttributeTransfer", iLine);
}

VertexDataProvider *WeightData(SubdivisionLevel &cLevel, bool bCreate)
{
    return dynamic_cast<VertexDataProvider *>(cLevel.ChildByClass(VertexDataProvider::StaticClass(), bCreate));
}

} // namespace

BoneSampler::Weights BoneSampler::CornerWeights(unsigned iVertex) const
{
    Weights w;
    const auto *pJoints = static_cast<const uint16_t *>(m_pSourceData->VertexData(iVertex, 0));
    const auto *pWeights = static_cast<const float *>(m_pSourceData->VertexData(iVertex, 1));
    if (!pJoints || !pWeights)
        return w;
    // A weight of 0 ends the list: weights 0.6, 0.4, 0, 0.3 yield two joints, and the fourth is
    // not looked at.
    for (unsigned k = 0; k < 4 && pWeights[k] != 0.0f; ++k)
    {
        w.m_aJoints[k] = pJoints[k];
        w.m_aWeights[k] = pWeights[k];
        w.m_iCount = uint8_t(k + 1);
    }
    return w;
}

BoneSampler::Weights BoneSampler::Interpolate(const Weights (&aCorners)[4], float fU, float fV)
{
    // The joints of all corners with their summed weights; the four heaviest are kept.
    struct Candidate
    {
        float m_fWeight;
        uint16_t m_iJoint;
    };
    // Four corners with up to four joints each give at most 16 different joints, so the array
    // cannot overflow below.
    Candidate aCandidates[16];
    unsigned iCount = 0;
    for (const Weights &c : aCorners)
        for (unsigned k = 0; k < c.m_iCount; ++k)
        {
            Candidate *pEnd = aCandidates + iCount;
            Candidate *p = std::find_if(aCandidates, pEnd, [&](const Candidate &x) { return x.m_iJoint == c.m_aJoints[k]; });
            if (p != pEnd)
                p->m_fWeight += c.m_aWeights[k];
            else
                aCandidates[iCount++] = {c.m_aWeights[k], c.m_aJoints[k]};
        }
    Weights r;
    if (iCount == 0)
        return r;
    // Equal weights keep the order met, so that the choice never depends on the sort.
    std::stable_sort(aCandidates, aCandidates + iCount,
                     [](const Candidate &a, const Candidate &b) { return a.m_fWeight > b.m_fWeight; });
    // The choice rests on the corner sums alone and not on fU and fV, so every point of a face is
    // given the same joints to blend; their weights are worked out per point below.
    r.m_iCount = uint8_t(std::min(iCount, 4u));
    float fSum = 0.0f;
    int iJointZero = -1;
    for (unsigned s = 0; s < r.m_iCount; ++s)
    {
        const uint16_t J = aCandidates[s].m_iJoint;
        float aCorner[4];
        for (unsigned j = 0; j < 4; ++j)
        {
            aCorner[j] = 0.0f;
            for (unsigned k = 0; k < aCorners[j].m_iCount; ++k)
                if (aCorners[j].m_aJoints[k] == J)
                    aCorner[j] = aCorners[j].m_aWeights[k];
        }
        r.m_aJoints[s] = J;
        r.m_aWeights[s] = std::clamp(Bilinear(aCorner[0], aCorner[1], aCorner[2], aCorner[3], fU, fV), 0.0f, 1.0f);
        fSum += r.m_aWeights[s];
        if (J == 0)
            iJointZero = int(s);
    }
    // Joint 0 (the skeleton itself) takes what the others leave; what cannot go there, or a sum
    // above 1, is scaled away, so the weights never turn negative and always add up to 1.
    const float fRest = 1.0f - fSum;
    // Example: joints 5 and 7 at 0.5 and 0.3 leave 0.2, which becomes a third slot for joint 0.
    // Four other joints summing to 0.8 leave no free slot, so each is divided by 0.8. A sum of
    // 1.25 makes fRest negative and is likewise divided out.
    if (fRest > 0.0f && iJointZero >= 0)
        r.m_aWeights[iJointZero] += fRest;
    else if (fRest > 0.0f && r.m_iCount < 4)
    {
        r.m_aJoints[r.m_iCount] = 0;
        r.m_aWeights[r.m_iCount] = fRest;
        ++r.m_iCount;
    }
    else if (fRest != 0.0f && fSum > 0.0f)
        for (unsigned s = 0; s < r.m_iCount; ++s)
            r.m_aWeights[s] /= fSum;
    else if (fSum == 0.0f)
    {
        r.m_aJoints[0] = 0;
        r.m_aWeights[0] = 1.0f;
        r.m_iCount = 1;
    }
    // Written slots end at the first weight 0.
    unsigned n = 0;
    while (n < r.m_iCount && r.m_aWeights[n] != 0.0f)
        ++n;
    r.m_iCount = uint8_t(n);
    return r;
}

void BoneSampler::Preprocess()
{
    Geometry &cSource = *m_cTransfer.m_pSource.Value();
    SubdivisionLevel *pWorking = m_cTransfer.WorkingSourceLevel();
    if (pWorking->Geometry() == &cSource)
        m_pSourceData = WeightData(*pWorking, true);
    else
    {
        // The working level is level 1 of a copy of the source base: the base's weights go to
        // the copy's base, and from there up to its level 1.
        VertexDataProvider *pFrom = WeightData(*cSource.LowestLevel(), true);
        VertexDataProvider *pTo = WeightData(*pWorking->Geometry()->LowestLevel(), true);
        // Weights are copied by vertex number, which only makes sense when both base levels have
        // equally many vertices.
        if (pFrom && pTo && cSource.LowestLevel()->VertexCount() == pWorking->Geometry()->LowestLevel()->VertexCount())
        {
            for (unsigned v = 0; v < cSource.LowestLevel()->VertexCount(); ++v)
            {
                const auto *pJoints = static_cast<const uint16_t *>(pFrom->VertexData(v, 0));
                const auto *pWeights = static_cast<const float *>(pFrom->VertexData(v, 1));
                for (unsigned k = 0; pJoints && pWeights && k < 4 && pWeights[k] != 0.0f; ++k)
                {
                    const uint16_t iJoint = pJoints[k];
                    const float fWeight = pWeights[k];
                    pTo->SetVertexData(v, 0, k, &iJoint);
                    pTo->SetVertexData(v, 1, k, &fWeight);
                }
            }
            m_pSourceData = WeightData(*pWorking, true);
        }
    }
    if (!m_pSourceData)
        RaiseBoneError("No source joint weights found", __LINE__);
    // Looked up on the source itself, not on the working copy, and without creating one, so a
    // source that has no palette is reported.
    auto *pPalette = dynamic_cast<TransformationPalette *>(cSource.ChildByClass(TransformationPalette::StaticClass(), false));
    if (!pPalette)
        RaiseBoneError("No transform palette", __LINE__);
    Attribute *pSkeletonLink = pPalette->AttributeByID(QStringLiteral("Skeleton"));
    if (!pSkeletonLink)
        RaiseBoneError("No skeleton attribute", __LINE__);
    m_pSkeleton = pSkeletonLink->PointerValue();
    // The last check here that raises: the active skeleton is changed only after it, so a failed
    // check leaves the kernel's choice as it was.
    if (!m_pSkeleton)
        RaiseBoneError("No skeleton", __LINE__);
    // Set to none first, so that the skeleton hears it become the active one even when it was.
    Kernel()->m_pActiveSkeleton.SetValue(nullptr, 0);
    Kernel()->m_pActiveSkeleton.SetValue(m_pSkeleton, 0);
    m_aWeights.assign(m_cTransfer.m_pTarget->HighestLevel()->VertexCount(), Weights());
}

void BoneSampler::Sample(const SurfacePoint &cPoint, unsigned iVertex)
{
    if (iVertex >= m_aWeights.size())
        return;
    const Mesh &cMesh = *cPoint.Mesh();
    Weights aCorners[4];
    // The face's corner numbers index the source weight data directly, so the point must lie on a
    // mesh numbered like the working source level.
    for (unsigned j = 0; j < 4; ++j)
        aCorners[j] = CornerWeights(cMesh.QuadIndex(cPoint.FaceIndex(), j));
    const Vector c = cPoint.FaceCoordinates();
    m_aWeights[iVertex] = Interpolate(aCorners, c.x, c.y);
}

void BoneSampler::Finish()
{
    Geometry &cTarget = *m_cTransfer.m_pTarget.Value();
    if (auto *pOldBinding = dynamic_cast<TreeNode *>(cTarget.ChildByClass(TransformationPalette::StaticClass(), false)))
    {
        // Detached before deletion so that the target does not keep a child that is gone.
        cTarget.RemoveChild(pOldBinding);
        delete pOldBinding;
    }
    // Old weights are removed from all levels, not just the one written below, so no level keeps
    // data of the former binding.
    for (SubdivisionLevel *pLevel = cTarget.LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
        if (VertexDataProvider *pOld = WeightData(*pLevel, false))
        {
            pLevel->RemoveChild(pOld);
            delete pOld;
        }
    VertexDataProvider *pData = WeightData(*cTarget.HighestLevel(), true);
    if (!pData)
        return;
    // Entry i belongs to vertex i of the highest level, as sized in Preprocess, so that level must
    // not change in between.
    for (unsigned i = 0; i < m_aWeights.size(); ++i)
        for (unsigned s = 0; s < m_aWeights[i].m_iCount; ++s)
        {
            pData->SetVertexData(i, 0, s, &m_aWeights[i].m_aJoints[s]);
            pData->SetVertexData(i, 1, s, &m_aWeights[i].m_aWeights[s]);
        }
}

} // namespace kalvex
