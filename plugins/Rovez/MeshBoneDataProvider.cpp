// The joint weights as the renderer reads them, and the weight display's colours.
#include "MeshBoneData.h"

#include "Error.h"

#include <algorithm>

namespace kalvex {

// Outside posing the count is 0, so the mesh offers no joint components at all.
int MeshBoneData::ComponentCount() const
{
    return m_pSkeleton && m_pSkeleton->m_bPosingActive ? 3 : 0;
}

VertexDataProvider::ComponentDescription MeshBoneData::Component(int iComponent) const
{
    // Each description has to agree with what VertexComponent returns for the same index: four
    // 16-bit joint indices, four float weights, or the vertex's colour entry.
    switch (iComponent)
    {
    case 0:
        return {3, 4, 4};
    case 1:
        return {0, 4, 5};
    case 2:
        return {2, 1, 3};
    default:
        throw (new Error(QString(), Error::ecGeneral, "MeshBoneData::Component", __FILE__, __LINE__))
            ->Format(QStringLiteral("Wrong parameter for MeshBoneData::Component"));
    }
}

// The result may point into a buffer of the calling thread, which the next call for the same
// component overwrites. Use or copy it before asking for another vertex.
const void *MeshBoneData::VertexComponent(unsigned iVertex, int iComponent) const
{
    if (iVertex >= VertexCount())
        return nullptr;
    const VertexData &r = m_aVertexData.at(iVertex);
    if (iComponent == 0)
    {
        // The records hold the joints in another width than the 16 bits handed out, so they are
        // converted into a buffer.
        thread_local uint16_t s_aJoints[4];
        std::copy(r.m_aBones, r.m_aBones + 4, s_aJoints);
        return s_aJoints;
    }
    if (iComponent == 1)
    {
        if (!m_pSkeleton || !m_pSkeleton->m_bNormalizeWeights)
            return r.m_aWeights;
        // Normalizing works on a copy; the stored weights keep their sum.
        thread_local float s_aWeights[4];
        std::copy(r.m_aWeights, r.m_aWeights + 4, s_aWeights);
        Normalize(s_aWeights[0], s_aWeights[1], s_aWeights[2], s_aWeights[3]);
        return s_aWeights;
    }
    // Colours take four elements per vertex, so vertex 10 starts at element 40; null when the
    // array does not reach that far.
    return 4 * qsizetype(iVertex) < m_aColors.size() ? m_aColors.data() + 4 * qsizetype(iVertex) : nullptr;
}

void MeshBoneData::SetVertexData(unsigned iVertex, int iComponent, unsigned iElement, const void *pValue)
{
    if (!pValue || iVertex >= VertexCount())
        return;
    VertexData &r = m_aVertexData[iVertex];
    // A joint index is read as one byte here, although VertexComponent hands it out as 16 bits.
    if (iComponent == 0 && iElement < 4)
        r.m_aBones[iElement] = *static_cast<const uint8_t *>(pValue);
    else if (iComponent == 1 && iElement < 4)
        r.SetWeight(r.m_aBones[iElement], *static_cast<const float *>(pValue));
    else if (iComponent == 2 && iElement < 3 && 4 * qsizetype(iVertex) < m_aColors.size())
        m_aColors[4 * qsizetype(iVertex) + iElement] = *static_cast<const uint8_t *>(pValue);
}

void MeshBoneData::UpdateColor(unsigned iVertex, bool bFromWeights, const kalvex::Color &cJoint)
{
    const kalvex::Color cNone(0.0f, 0.0f, 0.0f, 0.0f);
    const Bone *pSelected = m_pSkeleton ? m_pSkeleton->m_pSelectedBone : nullptr;
    const int iMirror = pSelected ? pSelected->m_iMirrorIndex : -1;
    float t = 0.0f;
    if (bFromWeights)
    {
        // A mirror index of 0 or below means no partner. With one, both weights are added and
        // capped: 0.7 and 0.5 show as 1.0.
        if (pSelected && iMirror > 0)
            t = std::min(1.0f, VertexWeight(iVertex, uint8_t(pSelected->m_iIndex), true, true) +
                                   VertexWeight(iVertex, uint8_t(iMirror), true, true));
        else if (pSelected && pSelected->m_iIndex != 0)
            t = VertexWeight(iVertex, uint8_t(pSelected->m_iIndex), true, true);
        else
        {
            // With nothing selected, or just the skeleton at index 0, there is no weight to show.
            SetVertexColor(iVertex, cNone);
            return;
        }
    }
    else
    {
        // A painted buffer may be shorter than the mesh; vertices past its end count as unpainted.
        const auto Painted = [&](int iBuffer) {
            return qsizetype(iVertex) < m_aPaintedWeights[iBuffer].size() ? m_aPaintedWeights[iBuffer].at(iVertex) : 0.0f;
        };
        t = std::clamp(pSelected && iMirror > 0 ? Painted(1) + Painted(0) : Painted(0), 0.0f, 1.0f);
    }
    SetVertexColor(iVertex, cJoint.Mix(cNone, t));
}

} // namespace kalvex
