// A weight-painting stroke: loading the painted-weight buffers, applying them, and undoing that.
#include "MeshBoneData.h"

#include "SubdivisionLevel.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

// Runs a weight stroke through two per-vertex float buffers, one for the selected bone and one for
// its mirror partner. Loading fills them with the current weights, so a vertex whose value is left
// alone later yields no change. Applying compares the buffers with the vertex records, saves the
// records about to change, paints the differences and clears the buffers. Undo takes the same
// record, refills the buffers with the painted values and puts the saved records back.
static_assert(sizeof(MeshBoneData::SavedRecord) == 24, "a saved record is 24 bytes");

namespace {

/// Above this a painted value differs from the weight.
constexpr float s_fPaintedChange = 1e-6f;

} // namespace

void MeshBoneData::InitializePaintedWeight(bool bHasMirror, bool bWithMirror)
{
    const Bone *pSelected = m_pSkeleton ? m_pSkeleton->m_pSelectedBone : nullptr;
    // Returning when painted weights are already present keeps a repeated call from overwriting
    // them with the stored weights.
    if (!pSelected || !dynamic_cast<const SubdivisionLevel *>(Parent()) || HasPaintedWeights())
        return;
    const unsigned n = VertexCount();
    const auto Load = [&](QVector<float> &aBuffer, int iBone) {
        aBuffer.resize(qsizetype(n));
        for (unsigned v = 0; v < n; ++v)
            aBuffer[v] = VertexWeight(v, uint8_t(iBone), true, false);
    };
    Load(m_aPaintedWeights[0], pSelected->m_iIndex);
    if (bHasMirror && bWithMirror)
        Load(m_aPaintedWeights[1], pSelected->m_iMirrorIndex);
    else
        m_aPaintedWeights[1].clear();
}

// The joints come from the current selection and are not written to cRecord, so undo needs the
// same bone selected as when the record was made. With no selection, cRecord is left as passed in.
void MeshBoneData::FinalizePaintedWeightsAndInvert(PaintedWeights &cRecord, bool bUndo)
{
    Bone *pSelected = m_pSkeleton ? m_pSkeleton->m_pSelectedBone : nullptr;
    if (!pSelected)
        return;
    // Without a mirror partner the second buffer is empty; its joint is only a stand-in.
    const bool bHasMirror = pSelected->m_iMirrorIndex >= 0;
    const uint8_t aJoints[2] = {uint8_t(pSelected->m_iIndex),
                                bHasMirror ? uint8_t(pSelected->m_iMirrorIndex) : s_iNoBone};
    const unsigned n = VertexCount();
    if (!bUndo)
    {
        cRecord = PaintedWeights();
        // One flag per vertex across both buffers, so a vertex changed in both is saved once.
        QVector<bool> aChanged(qsizetype(n), false);
        for (int k = 0; k < 2; ++k)
        {
            const QVector<float> &aBuffer = m_aPaintedWeights[k];
            for (unsigned v = 0; v < n && v < unsigned(aBuffer.size()); ++v)
                if (std::fabs(aBuffer[v] - VertexWeight(v, aJoints[k], true, false)) > s_fPaintedChange)
                {
                    cRecord.m_aChanges[k].append({int32_t(v), aBuffer[v]});
                    aChanged[v] = true;
                }
        }
        // Has to run before the painting loop below, which alters the records being saved.
        for (unsigned v = 0; v < n; ++v)
            if (aChanged[v])
            {
                SavedRecord cSaved;
                cSaved.m_iVertex = int32_t(v);
                std::copy(m_aVertexData[v].m_aWeights, m_aVertexData[v].m_aWeights + 4, cSaved.m_aWeights);
                std::copy(m_aVertexData[v].m_aBones, m_aVertexData[v].m_aBones + 4, cSaved.m_aBones);
                cRecord.m_aSaved.append(cSaved);
            }
        for (int k = 0; k < 2; ++k)
        {
            const QVector<float> aBuffer = m_aPaintedWeights[k];
            // The difference is taken afresh against the present weight: a buffer value of 0.7
            // over a weight of 0.4 paints +0.3. For the second joint this includes whatever
            // painting the first did to it.
            for (unsigned v = 0; v < n && v < unsigned(aBuffer.size()); ++v)
                PaintWeight(v, aJoints[k], aBuffer[v] - VertexWeight(v, aJoints[k], true, false));
            m_aPaintedWeights[k].clear();
        }
        for (const Bone *pBone : std::as_const(m_pSkeleton->m_aBones))
            if (pBone)
                UpdateParentWeights(pBone);
    }
    else
    {
        for (int k = 0; k < 2; ++k)
        {
            if (cRecord.m_aChanges[k].isEmpty())
                continue;
            QVector<float> &aBuffer = m_aPaintedWeights[k];
            aBuffer.resize(qsizetype(n));
            // Filled while the records still hold the applied weights; the saved records go back
            // only afterwards.
            for (unsigned v = 0; v < n; ++v)
                aBuffer[v] = VertexWeight(v, aJoints[k], true, false);
            for (const PaintedChange &c : std::as_const(cRecord.m_aChanges[k]))
                if (c.m_iVertex >= 0 && unsigned(c.m_iVertex) < n)
                    aBuffer[c.m_iVertex] = c.m_fValue;
        }
        for (const SavedRecord &c : std::as_const(cRecord.m_aSaved))
            if (c.m_iVertex >= 0 && unsigned(c.m_iVertex) < n)
            {
                VertexData &r = m_aVertexData[c.m_iVertex];
                std::copy(c.m_aWeights, c.m_aWeights + 4, r.m_aWeights);
                std::copy(c.m_aBones, c.m_aBones + 4, r.m_aBones);
            }
    }
    for (int k = 0; k < (bHasMirror ? 2 : 1); ++k)
    {
        // Slot 255 may hold a joint, so the stand-in is told by the missing partner.
        const uint8_t iJoint = aJoints[k];
        // Joint 0 gets no stored parent weights, nor does a joint whose parent is not a Bone.
        if (iJoint == 0)
            continue;
        const Bone *pJoint = m_pSkeleton->Bone(iJoint);
        if (const auto *pParent = pJoint ? dynamic_cast<const Bone *>(pJoint->Parent()) : nullptr)
            StoreParentWeights(iJoint, uint8_t(pParent->m_iIndex));
    }
    pSelected->CheckEmpty();
}

} // namespace kalvex
