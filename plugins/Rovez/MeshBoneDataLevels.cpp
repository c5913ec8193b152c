// Carrying joint weights from one subdivision level to another.
#include "MeshBoneData.h"

#include "Displayer.h"
#include "Geometry.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kalvex {

bool MeshBoneData::s_bSmoothTransfers = true;

namespace {

/// Marks a parent weight or a weight sum not computed yet; values from this on count as marked.
constexpr float s_fUncomputed = 5.0f;
constexpr float s_fMarked = 4.98f;
/// Above this an interpolated weight is kept.
constexpr float s_fKept = 1e-6f;

/// Every destination face made from one source quad over L levels, with the cell of the
/// face in the source face's frame of 2^L × 2^L cells: the base-4 digits of the face's offset,
/// most significant first, name the quadrant per level (1 and 3: the larger first
/// coordinate, 2 and 3: the larger second one).
template <class F>
void ForEachDescendantCorner(unsigned f, unsigned L, const SubdivisionLevel &cDestination, F fCall)
{
    const unsigned iFaces = 1u << (2 * L), c = 1u << L;
    static constexpr unsigned s_aDU[4] = {0, 1, 1, 0}, s_aDV[4] = {0, 0, 1, 1};
    for (unsigned h = 0; h < iFaces; ++h)
    {
        const unsigned g = f * iFaces + h;
        if (g >= cDestination.FaceCount())
            return;
        unsigned u = 0, v = 0;
        for (int p = int(L) - 1; p >= 0; --p)
        {
            const unsigned iDigit = (h >> (2 * p)) & 3u;
            u += (iDigit & 1u) ? (1u << p) : 0u;
            v += (iDigit & 2u) ? (1u << p) : 0u;
        }
        for (unsigned k = 0; k < 4; ++k)
            fCall(k, cDestination.QuadIndex(g, k), float(u + s_aDU[k]) / float(c), float(v + s_aDV[k]) / float(c));
    }
}

float Bilinear(const float w[4], float m, float o)
{
    return (1.0f - o) * ((1.0f - m) * w[0] + m * w[1]) + o * ((1.0f - m) * w[3] + m * w[2]);
}

bool IsReset(const MeshBoneData::VertexData &r)
{
    return r.m_aBones[0] == 0 && r.m_aBones[1] == 0 && r.m_aBones[2] == 0 && r.m_aBones[3] == 0 && r.m_aWeights[0] == 1.0f &&
           r.m_aWeights[1] == 0.0f && r.m_aWeights[2] == 0.0f && r.m_aWeights[3] == 0.0f;
}

/// The first slot whose weight is not strictly between 1e-6 and 1 takes the joint (the reset
/// slot first); with all four taken the joint is dropped.
void PlaceJoint(MeshBoneData::VertexData &r, uint8_t iBone, float fValue)
{
    for (int s = 0; s < 4; ++s)
        if (!(r.m_aWeights[s] > s_fKept && r.m_aWeights[s] < 1.0f))
        {
            r.m_aBones[s] = iBone;
            r.m_aWeights[s] = fValue;
            return;
        }
}

/// The distinct joints met on one source face and their weights at each corner; sized per
/// face, so any number of joints fits.
struct FaceJoints
{
    void Add(uint8_t iBone, unsigned iCorner, float fWeight)
    {
        auto it = std::find(m_aBones.begin(), m_aBones.end(), iBone);
        if (it == m_aBones.end())
        {
            m_aBones.push_back(iBone);
            m_aWeights.push_back({0.0f, 0.0f, 0.0f, 0.0f});
            it = m_aBones.end() - 1;
        }
        m_aWeights[size_t(it - m_aBones.begin())][iCorner] = fWeight;
    }
    /// Table order for four joints or fewer; with more, by falling weight at the corner (an
    /// ascending exchange sort visited from the last position).
    std::vector<size_t> Order(unsigned iCorner) const
    {
        std::vector<size_t> aOrder(m_aBones.size());
        for (size_t i = 0; i < aOrder.size(); ++i)
            aOrder[i] = i;
        if (aOrder.size() <= 4)
            return aOrder;
        for (size_t i = 0; i + 1 < aOrder.size(); ++i)
            for (size_t j = i + 1; j < aOrder.size(); ++j)
                if (m_aWeights[aOrder[i]][iCorner] > m_aWeights[aOrder[j]][iCorner])
                    std::swap(aOrder[i], aOrder[j]);
        std::reverse(aOrder.begin(), aOrder.end());
        return aOrder;
    }

    std::vector<uint8_t> m_aBones;
    std::vector<std::array<float, 4>> m_aWeights;
};

} // namespace

void MeshBoneData::CopyDataFrom(unsigned iSource)
{
    auto *pDestination = dynamic_cast<SubdivisionLevel *>(Parent());
    const Geometry *pGeometry = pDestination ? pDestination->Geometry() : nullptr;
    SubdivisionLevel *pSource = pGeometry ? pGeometry->Level(iSource) : nullptr;
    auto *pSourceData = pSource ? dynamic_cast<MeshBoneData *>(pSource->ChildByClass(StaticClass(), 0u)) : nullptr;
    if (!pSourceData || pSourceData == this)
        return;
    if (!Displayer::s_bInteractive && pSourceData->HasPaintedWeights())
    {
        PaintedWeights cRecord;
        pSourceData->FinalizePaintedWeightsAndInvert(cRecord, false);
    }
    const unsigned a = iSource, b = pDestination->Index();
    const bool bCoarser = b < a;
    if (!bCoarser && pSource->Type() != Topology::typeQuad)
        return;
    const unsigned n = VertexCount();
    if (bCoarser)
        for (unsigned v = 0; v < n && v < pSourceData->VertexCount(); ++v)
            m_aVertexData[v] = pSourceData->m_aVertexData[v];
    else
        CopyDataFromQuadSrc(*pSource, *pDestination, a, b, pSourceData->m_aVertexData, m_aVertexData);

    QVector<ParentWeights> aParents;
    for (const ParentWeights &cEntry : std::as_const(pSourceData->m_aParentWeights))
    {
        ParentWeights cCopy;
        cCopy.m_iBone = cEntry.m_iBone;
        if (!cEntry.m_aWeights.isEmpty())
        {
            cCopy.m_aWeights = QVector<float>(qsizetype(n), s_fUncomputed);
            if (bCoarser)
                for (unsigned v = 0; v < n && v < unsigned(cEntry.m_aWeights.size()); ++v)
                    cCopy.m_aWeights[v] = cEntry.m_aWeights[v];
            else
                CopyParentWeightsFromQuadSrc(*pSource, *pDestination, a, b, cEntry.m_aWeights, cCopy.m_aWeights);
        }
        aParents.append(cCopy);
    }
    m_aParentWeights = aParents;
}

void MeshBoneData::CopyDataFromQuadSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination, unsigned iSource,
                                       unsigned iDestination, QVector<VertexData> aSource, QVector<VertexData> &aDestination)
{
    if (iDestination <= iSource)
        return;
    const unsigned L = iDestination - iSource;
    // Weights adding up to more than 1 are carried at a sum of 1 and scaled back afterwards by
    // their interpolated sum. The source records are a copy: the source stays as it was.
    QVector<float> aSums(aSource.size(), 1.0f);
    bool bRescale = false;
    for (qsizetype v = 0; v < aSource.size(); ++v)
    {
        float *w = aSource[v].m_aWeights;
        aSums[v] = Normalize(w[0], w[1], w[2], w[3]);
        bRescale = bRescale || std::fabs(aSums[v] - 1.0f) > 1e-5f;
    }
    QVector<float> aDestinationSums(aDestination.size(), s_fUncomputed);
    if (bRescale)
        CopyParentWeightsFromQuadSrc(cSource, cDestination, iSource, iDestination, aSums, aDestinationSums);

    const unsigned iSourceVertices = unsigned(aSource.size());
    for (unsigned f = 0; f < cSource.FaceCount(); ++f)
    {
        FaceJoints cTable;
        unsigned aCorners[4];
        bool bInside = true;
        for (unsigned l = 0; l < 4; ++l)
        {
            aCorners[l] = cSource.QuadIndex(f, l);
            bInside = bInside && aCorners[l] < iSourceVertices;
        }
        if (!bInside)
            continue;
        for (unsigned l = 0; l < 4; ++l)
            for (int s = 0; s < 4; ++s)
                if (aSource[aCorners[l]].m_aWeights[s] != 0.0f)
                    cTable.Add(aSource[aCorners[l]].m_aBones[s], l, aSource[aCorners[l]].m_aWeights[s]);
        ForEachDescendantCorner(f, L, cDestination, [&](unsigned k, unsigned t, float m, float o) {
            if (t >= unsigned(aDestination.size()) || !IsReset(aDestination[t]))
                return;
            VertexData &r = aDestination[t];
            for (const size_t j : cTable.Order(k))
                if (const float fValue = Bilinear(cTable.m_aWeights[j].data(), m, o); fValue > s_fKept)
                    PlaceJoint(r, cTable.m_aBones[j], fValue);
        });
    }
    if (s_bSmoothTransfers)
        SmoothWeights(10, &cDestination, aDestination);
    if (bRescale)
        for (qsizetype t = 0; t < aDestination.size(); ++t)
            if (aDestinationSums[t] < s_fMarked)
                for (float &w : aDestination[t].m_aWeights)
                    w *= aDestinationSums[t];
}

void MeshBoneData::CopyParentWeightsFromQuadSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                                unsigned iSource, unsigned iDestination, const QVector<float> &aSource,
                                                QVector<float> &aDestination)
{
    if (iDestination <= iSource)
        return;
    const unsigned L = iDestination - iSource;
    for (unsigned f = 0; f < cSource.FaceCount(); ++f)
    {
        float s[4];
        bool bInside = true;
        for (unsigned l = 0; l < 4; ++l)
        {
            const unsigned c = cSource.QuadIndex(f, l);
            bInside = bInside && c < unsigned(aSource.size());
            s[l] = bInside ? aSource[c] : 0.0f;
        }
        if (!bInside)
            continue;
        ForEachDescendantCorner(f, L, cDestination, [&](unsigned, unsigned t, float m, float o) {
            if (t < unsigned(aDestination.size()) && aDestination[t] >= s_fMarked)
                aDestination[t] = Bilinear(s, m, o);
        });
    }
}

} // namespace kalvex
