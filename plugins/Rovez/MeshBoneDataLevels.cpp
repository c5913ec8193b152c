// Carrying joint weights from one subdivision level to another.
#include "MeshBoneData.h"

#include "Displayer.h"
#include "Geometry.h"
#include "SkeletonReference.h"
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
            m_aWeights.push_back(std::vector<float>(m_iCorners, 0.0f));
            it = m_aBones.end() - 1;
        }
        m_aWeights[size_t(it - m_aBones.begin())][iCorner] = fWeight;
    }
    /// Table order for four joints or fewer; with more, by falling weight at the corner (an
    /// ascending exchange sort visited from the last position).
    std::vector<size_t> Order(unsigned iCorner) const
    {
        return OrderBy([&](size_t j) { return m_aWeights[j][iCorner]; });
    }
    /// The same by any value per joint.
    template <class V>
    std::vector<size_t> OrderBy(V fValue) const
    {
        std::vector<size_t> aOrder(m_aBones.size());
        for (size_t i = 0; i < aOrder.size(); ++i)
            aOrder[i] = i;
        if (aOrder.size() <= 4)
            return aOrder;
        for (size_t i = 0; i + 1 < aOrder.size(); ++i)
            for (size_t j = i + 1; j < aOrder.size(); ++j)
                if (fValue(aOrder[i]) > fValue(aOrder[j]))
                    std::swap(aOrder[i], aOrder[j]);
        std::reverse(aOrder.begin(), aOrder.end());
        return aOrder;
    }

    size_t m_iCorners = 4;
    std::vector<uint8_t> m_aBones;
    std::vector<std::vector<float>> m_aWeights;
};

/// The corners of the three quads a triangle makes, as barycentric points over its corners.
constexpr float s_fThird = 0.333333f;
const float s_aTriangleQuads[3][4][3] = {
    {{1, 0, 0}, {0.5f, 0.5f, 0}, {s_fThird, s_fThird, s_fThird}, {0.5f, 0, 0.5f}},
    {{0.5f, 0.5f, 0}, {0, 1, 0}, {0, 0.5f, 0.5f}, {s_fThird, s_fThird, s_fThird}},
    {{0.5f, 0, 0.5f}, {s_fThird, s_fThird, s_fThird}, {0, 0.5f, 0.5f}, {0, 0, 1}},
};

/// Below this a weight counts as none when a triangle corner's record is compacted.
constexpr float s_fCompact = 1e-5f;

/// Moves the empty and nearly empty slots of a record carried from a triangle behind the
/// others, and gives joint 0 what a lone joint leaves (or everything when nothing is left).
void Compact(MeshBoneData::VertexData &r)
{
    const auto Shift = [&](int iFrom) {
        for (int s = iFrom; s < 3; ++s)
        {
            r.m_aBones[s] = r.m_aBones[s + 1];
            r.m_aWeights[s] = r.m_aWeights[s + 1];
        }
        r.m_aBones[3] = 0;
        r.m_aWeights[3] = 0.0f;
    };
    for (int i = 0; i < 3 && r.m_aWeights[0] < s_fCompact; ++i)
        Shift(0);
    for (int i = 0; i < 2 && std::fabs(r.m_aWeights[1]) < s_fCompact; ++i)
        Shift(1);
    if (std::fabs(r.m_aWeights[2]) < s_fCompact)
        Shift(2);
    const auto Small = [&](int s) { return r.m_aWeights[s] < s_fCompact; };
    if (Small(0) && Small(1) && Small(2) && Small(3))
    {
        r.m_aBones[0] = 0;
        r.m_aWeights[0] = 1.0f;
    }
    else if (r.m_aWeights[0] > s_fCompact && Small(1) && Small(2) && Small(3))
    {
        r.m_aBones[1] = 0;
        r.m_aWeights[1] = 1.0f - r.m_aWeights[0];
    }
}

/// Normalises the source records where they add up to more than 1, keeping each sum; true
/// when some sum differs from 1.
bool TakeSums(QVector<MeshBoneData::VertexData> &aSource, QVector<float> &outSums)
{
    outSums = QVector<float>(aSource.size(), 1.0f);
    bool bRescale = false;
    for (qsizetype v = 0; v < aSource.size(); ++v)
    {
        float *w = aSource[v].m_aWeights;
        outSums[v] = MeshBoneData::Normalize(w[0], w[1], w[2], w[3]);
        bRescale = bRescale || std::fabs(outSums[v] - 1.0f) > 1e-5f;
    }
    return bRescale;
}

/// Smooths the destination (unless switched off) and scales it back by the carried sums.
void Finish(const SubdivisionLevel &cDestination, QVector<MeshBoneData::VertexData> &aDestination, bool bRescale,
            const QVector<float> &aSums)
{
    if (MeshBoneData::s_bSmoothTransfers)
        MeshBoneData::SmoothWeights(10, &cDestination, aDestination);
    if (bRescale)
        for (qsizetype t = 0; t < aDestination.size(); ++t)
            if (aSums[t] < s_fMarked)
                for (float &w : aDestination[t].m_aWeights)
                    w *= aSums[t];
}

/// The polygons of a level stored as fans: each runs from a real triangle to the next real one;
/// fCall(corners, first destination quad) for each, in face order.
template <class F>
void ForEachPolygon(const SubdivisionLevel &cLevel, F fCall)
{
    unsigned iQuad = 0;
    for (unsigned f = 0; f < cLevel.FaceCount();)
    {
        std::vector<unsigned> aCorners = {cLevel.TriangleIndex(f, 0), cLevel.TriangleIndex(f, 1), cLevel.TriangleIndex(f, 2)};
        unsigned g = f + 1;
        for (; g < cLevel.FaceCount() && cLevel.IsFakeTriangle(g); ++g)
            aCorners.push_back(cLevel.TriangleIndex(g, 2));
        fCall(aCorners, iQuad);
        iQuad += unsigned(aCorners.size());
        f = g;
    }
}

/// The new vertices of every polygon whose corners lie among the first iSourceVertices and
/// whose quads exist, each once (the first polygon to reach it): fPolygon(corners) starts a
/// polygon, then fPoint(vertex, value) is called for its face point, its corner points and its
/// edge points, value(corner values) giving the point's value from the polygon's values at its
/// corners: their mean, one corner's, or the mean of an edge's two.
template <class S, class P>
void ForEachPolygonPoint(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination, unsigned iSourceVertices,
                         unsigned iDestinationVertices, S fPolygon, P fPoint)
{
    std::vector<bool> aVisited(iDestinationVertices, false);
    ForEachPolygon(cSource, [&](const std::vector<unsigned> &aCorners, unsigned e) {
        const size_t n = aCorners.size();
        if (std::any_of(aCorners.begin(), aCorners.end(), [&](unsigned c) { return c >= iSourceVertices; }) ||
            e + n > cDestination.FaceCount())
            return;
        fPolygon(aCorners);
        const auto Visit = [&](unsigned t, auto fValue) {
            if (t >= aVisited.size() || aVisited[t])
                return;
            fPoint(t, fValue);
            aVisited[t] = true;
        };
        Visit(cDestination.QuadIndex(e, 2), [n](const auto &w) {
            float fSum = 0.0f;
            for (size_t i = 0; i < n; ++i)
                fSum += w[i];
            return fSum / float(n);
        });
        for (size_t i = 0; i < n; ++i)
            Visit(cDestination.QuadIndex(e + unsigned(i), 0), [i](const auto &w) { return float(w[i]); });
        for (size_t i = 1; i <= n; ++i)
            Visit(cDestination.QuadIndex(e + unsigned(i) - 1, 1),
                  [i, n](const auto &w) { return 0.5f * w[i - 1] + 0.5f * w[i % n]; });
    });
}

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
    const bool bQuads = pSource->Type() == Topology::typeQuad;
    // A triangle or polygon level 0 reaches a level above 1 through level 1's quads.
    const SubdivisionLevel *pFirst = !bCoarser && !bQuads && a == 0 ? (b == 1 ? pDestination : pGeometry->Level(1)) : nullptr;
    if (!bCoarser && !bQuads && !pFirst)
        return;
    // The polygon rule where level 1 was made from the polygons; a level the subdivision took
    // as its triangles follows the triangle rule. Level 1 shows which: from polygons, quad i of
    // a polygon starts at its corner i; from triangles, the second quad starts at an edge point.
    // (A level read from a file says it has polygons also when every one is a triangle.)
    bool bPolygons = pFirst && pSource->IsNSided();
    unsigned iPolygonQuads = 0;
    if (bPolygons)
        ForEachPolygon(*pSource, [&](const std::vector<unsigned> &aCorners, unsigned e) {
            for (unsigned i = 0; bPolygons && i < aCorners.size(); ++i)
                bPolygons = e + i < pFirst->FaceCount() && pFirst->QuadIndex(e + i, 0) == aCorners[i];
            iPolygonQuads += unsigned(aCorners.size());
        });
    bPolygons = bPolygons && iPolygonQuads == pFirst->FaceCount();
    const unsigned n = VertexCount();
    if (bCoarser)
        for (unsigned v = 0; v < n && v < pSourceData->VertexCount(); ++v)
            m_aVertexData[v] = pSourceData->m_aVertexData[v];
    else if (bQuads)
        CopyDataFromQuadSrc(*pSource, *pDestination, a, b, pSourceData->m_aVertexData, m_aVertexData);
    else
    {
        QVector<VertexData> aFirst(qsizetype(pFirst->VertexCount()), VertexData());
        if (bPolygons)
            CopyDataFromNSidedSrc(*pSource, *pFirst, 0, 1, pSourceData->m_aVertexData, aFirst);
        else
            CopyDataFromTriSrc(*pSource, *pFirst, 0, 1, pSourceData->m_aVertexData, aFirst);
        if (b == 1)
            m_aVertexData = aFirst;
        else
            CopyDataFromQuadSrc(*pFirst, *pDestination, 1, b, aFirst, m_aVertexData);
        if (auto *pReference = dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u)))
            pReference->SetLastModifiedLevelIndex(int(b));
    }
    // One value per vertex, the same way.
    const auto CarryValues = [&](const QVector<float> &aFrom, QVector<float> &aTo) {
        if (bQuads)
        {
            CopyParentWeightsFromQuadSrc(*pSource, *pDestination, a, b, aFrom, aTo);
            return;
        }
        QVector<float> aFirst(qsizetype(pFirst->VertexCount()), s_fUncomputed);
        if (bPolygons)
            CopyParentWeightsFromNSidedSrc(*pSource, *pFirst, 0, 1, aFrom, aFirst);
        else
            CopyParentWeightsFromTriSrc(*pSource, *pFirst, 0, 1, aFrom, aFirst);
        if (b == 1)
            aTo = aFirst;
        else
            CopyParentWeightsFromQuadSrc(*pFirst, *pDestination, 1, b, aFirst, aTo);
    };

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
                CarryValues(cEntry.m_aWeights, cCopy.m_aWeights);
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
    QVector<float> aSums;
    const bool bRescale = TakeSums(aSource, aSums);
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
    Finish(cDestination, aDestination, bRescale, aDestinationSums);
}

void MeshBoneData::CopyDataFromTriSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination, unsigned iSource,
                                      unsigned iDestination, QVector<VertexData> aSource, QVector<VertexData> &aDestination)
{
    if (iSource != 0 || iDestination != 1)
        return;
    QVector<float> aSums;
    const bool bRescale = TakeSums(aSource, aSums);
    QVector<float> aDestinationSums(aDestination.size(), s_fUncomputed);
    if (bRescale)
        CopyParentWeightsFromTriSrc(cSource, cDestination, iSource, iDestination, aSums, aDestinationSums);
    for (unsigned e = 0; e < cSource.FaceCount(); ++e)
    {
        const unsigned aCorners[3] = {cSource.TriangleIndex(e, 0), cSource.TriangleIndex(e, 1), cSource.TriangleIndex(e, 2)};
        if (aCorners[0] >= unsigned(aSource.size()) || aCorners[1] >= unsigned(aSource.size()) ||
            aCorners[2] >= unsigned(aSource.size()))
            continue;
        FaceJoints cTable;
        cTable.m_iCorners = 3;
        for (unsigned l = 0; l < 3; ++l)
            for (int s = 0; s < 4; ++s)
                if (std::fabs(aSource[aCorners[l]].m_aWeights[s]) >= s_fKept)
                    cTable.Add(aSource[aCorners[l]].m_aBones[s], l, aSource[aCorners[l]].m_aWeights[s]);
        for (unsigned q = 0; q < 3; ++q)
        {
            const unsigned g = 3 * e + q;
            if (g >= cDestination.FaceCount())
                continue;
            for (unsigned k = 0; k < 4; ++k)
            {
                const unsigned t = cDestination.QuadIndex(g, k);
                if (t >= unsigned(aDestination.size()) || !IsReset(aDestination[t]))
                    continue;
                const float *p = s_aTriangleQuads[q][k];
                const auto Value = [&](size_t j) {
                    const std::vector<float> &w = cTable.m_aWeights[j];
                    return p[0] * w[0] + p[1] * w[1] + p[2] * w[2];
                };
                // Corner 3 has no source corner of its number: the joints go by their value there.
                const std::vector<size_t> aOrder = k < 3 ? cTable.Order(k) : cTable.OrderBy(Value);
                VertexData &r = aDestination[t];
                for (const size_t j : aOrder)
                    if (const float fValue = Value(j); fValue > s_fKept)
                        PlaceJoint(r, cTable.m_aBones[j], fValue);
                Compact(r);
            }
        }
    }
    Finish(cDestination, aDestination, bRescale, aDestinationSums);
}

void MeshBoneData::CopyDataFromNSidedSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                         unsigned iSource, unsigned iDestination, QVector<VertexData> aSource,
                                         QVector<VertexData> &aDestination)
{
    if (iSource != 0 || iDestination != 1)
        return;
    QVector<float> aSums;
    const bool bRescale = TakeSums(aSource, aSums);
    QVector<float> aDestinationSums(aDestination.size(), s_fUncomputed);
    if (bRescale)
        CopyParentWeightsFromNSidedSrc(cSource, cDestination, iSource, iDestination, aSums, aDestinationSums);
    FaceJoints cTable;
    std::vector<size_t> aOrder;
    ForEachPolygonPoint(
        cSource, cDestination, unsigned(aSource.size()), unsigned(aDestination.size()),
        [&](const std::vector<unsigned> &aCorners) {
            cTable = FaceJoints();
            cTable.m_iCorners = aCorners.size();
            for (size_t l = 0; l < aCorners.size(); ++l)
                for (int s = 0; s < 4; ++s)
                    if (aSource[aCorners[l]].m_aWeights[s] != 0.0f)
                        cTable.Add(aSource[aCorners[l]].m_aBones[s], unsigned(l), aSource[aCorners[l]].m_aWeights[s]);
            aOrder = cTable.Order(0);
        },
        [&](unsigned t, const auto &fValue) {
            for (const size_t j : aOrder)
                if (const float fWeight = fValue(cTable.m_aWeights[j]); fWeight > s_fKept)
                    PlaceJoint(aDestination[t], cTable.m_aBones[j], fWeight);
        });
    Finish(cDestination, aDestination, bRescale, aDestinationSums);
}

void MeshBoneData::CopyParentWeightsFromTriSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                               unsigned iSource, unsigned iDestination, const QVector<float> &aSource,
                                               QVector<float> &aDestination)
{
    if (iSource != 0 || iDestination != 1)
        return;
    for (unsigned e = 0; e < cSource.FaceCount(); ++e)
    {
        float s[3];
        bool bInside = true;
        for (unsigned l = 0; l < 3; ++l)
        {
            const unsigned c = cSource.TriangleIndex(e, l);
            bInside = bInside && c < unsigned(aSource.size());
            s[l] = bInside ? aSource[c] : 0.0f;
        }
        for (unsigned q = 0; bInside && q < 3 && 3 * e + q < cDestination.FaceCount(); ++q)
            for (unsigned k = 0; k < 4; ++k)
            {
                const unsigned t = cDestination.QuadIndex(3 * e + q, k);
                const float *p = s_aTriangleQuads[q][k];
                if (t < unsigned(aDestination.size()) && aDestination[t] >= s_fMarked)
                    aDestination[t] = p[0] * s[0] + p[1] * s[1] + p[2] * s[2];
            }
    }
}

void MeshBoneData::CopyParentWeightsFromNSidedSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                                  unsigned iSource, unsigned iDestination, const QVector<float> &aSource,
                                                  QVector<float> &aDestination)
{
    if (iSource != 0 || iDestination != 1)
        return;
    std::vector<float> aCornerValues;
    ForEachPolygonPoint(
        cSource, cDestination, unsigned(aSource.size()), unsigned(aDestination.size()),
        [&](const std::vector<unsigned> &aCorners) {
            aCornerValues.clear();
            for (const unsigned c : aCorners)
                aCornerValues.push_back(aSource[c]);
        },
        [&](unsigned t, const auto &fValue) { aDestination[t] = fValue(aCornerValues); });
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
