#include "subdivision/CatmullClarkRules.h"

#include <algorithm>

namespace kalvex::detail {

void CatmullClarkRules::QuadTriangleVertex(const Below &cBelow, uint32_t i, const uint32_t *pConversion, const Target &cTarget,
                                           const Vector *pOriginals, const uint16_t *pFaces)
{
    const bool bQuads = cBelow.m_iSides == 4;
    const float fB = bQuads ? 4.0f : 3.0f;
    const float fC = bQuads ? 9.0f : 16.0f;
    const float fRB = bQuads ? 16.0f : 18.0f;
    const unsigned iRegular = bQuads ? 4 : 6;
    Vector *pCC = cTarget.m_pCC;
    const uint32_t n = pConversion[i];
    if (n >= cTarget.m_iCCCount)
        return;
    const Vector &P = cBelow.m_cPositions[i];
    const unsigned k = pFaces[i] & s_iCountMask;
    if (pFaces[i] & s_iBorderFlag)
    {
        pCC[n] = k == 1 ? P : (P * 2.0f + pOriginals[i]) / fB;
        return;
    }
    if (k == 0)
        return;
    Vector Q = (pCC[n] / float(k) + P * fC) / fRB;
    if (k != iRegular && k > 1)
        Q = P + (Q - P) * (4.0f / float(k));
    pCC[n] = Q;
}

void CatmullClarkRules::QuadTriangleVertices(const Below &cBelow, const uint32_t *pConversion, const Target &cTarget,
                                             const Vector *pOriginals, const uint16_t *pFaces)
{
    for (uint32_t i = 0; i < cBelow.m_iVertexCount; ++i)
        QuadTriangleVertex(cBelow, i, pConversion, cTarget, pOriginals, pFaces);
}

unsigned CatmullClarkRules::QuadTriangleParallel(const Below &cBelow, const uint32_t *pAdjacency, const CornerBuckets &cBuckets,
                                                 uint32_t *pConversion, const Target &cTarget, Vector *pOriginals,
                                                 uint16_t *pFaces, bool &outMismatch)
{
    const unsigned b = cBelow.m_iSides;
    const bool bQuads = b == 4;
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    const unsigned iFaceCount = cBelow.m_iFaceCount;
    const auto fAdjacency = [pAdjacency, b](unsigned f, unsigned k) { return pAdjacency[b * f + k]; };
    const std::size_t iChildStride = std::size_t(4) * b;

    // Face points, and edge points from the first side of each edge: (first sum + second
    // sum) × 0.5 is what the serial pass computes in two visits.
    int64_t iSkipped = 0, iMismatched = 0;
#pragma omp parallel for schedule(static) reduction(+ : iSkipped, iMismatched)
    for (int iFace = 0; iFace < int(iFaceCount); ++iFace)
    {
        const unsigned f = unsigned(iFace);
        const uint32_t *pChild = cTarget.m_pChildCorners + iChildStride * f;
        Vector P[4];
        uint32_t aAdjacency[4];
        LoadFace(cBelow, f, fAdjacency, P, aAdjacency);
        const uint32_t iFacePoint = pChild[2];
        if (iFacePoint < iCCCount)
            pCC[iFacePoint] = bQuads ? (P[0] + P[1] + P[2] + P[3]) * 0.25f : (P[0] + P[1] + P[2]) * 0.33333334f;
        for (unsigned k = 0; k < b; ++k)
        {
            const uint32_t e = EdgePoint(bQuads, pChild, k);
            const uint32_t n = aAdjacency[k];
            const bool bBorder = LevelChildren::IsBorder(n);
            const uint32_t g = n / b, s = n % b;
            // The serial pass visits the later side second and halves there; a side across
            // nothing in range, or across itself, is visited once.
            const bool bSecond = !bBorder && (g < f || (g == f && s < k));
            const bool bPaired = !bBorder && !bSecond && g < iFaceCount && !(g == f && s == k);
            if (bPaired && EdgePoint(bQuads, cTarget.m_pChildCorners + iChildStride * g, s) != e)
            {
                ++iMismatched;
                continue;
            }
            if (e >= iCCCount)
            {
                ++iSkipped;
                continue;
            }
            if (bBorder)
            {
                pCC[e] = SideStart(bQuads, P, k) * 0.5f + SideEnd(bQuads, P, k) * 0.5f;
                continue;
            }
            if (bSecond)
                continue;
            const Vector cSum = SideSum(bQuads, P, k);
            if (!bPaired)
            {
                pCC[e] = cSum;
                continue;
            }
            Vector Q[4];
            uint32_t aOther[4];
            LoadFace(cBelow, g, fAdjacency, Q, aOther);
            pCC[e] = (cSum + SideSum(bQuads, Q, s)) * 0.5f;
        }
    }
    outMismatch = iMismatched != 0;
    if (outMismatch)
        return unsigned(iSkipped);

    // Vertex points: the vertices of one bucket are mapped, summed and finished by one thread.
    static constexpr unsigned s_aQuadSlot[4] = {0, 5, 14, 11};
    static constexpr unsigned s_aTriangleSlot[3] = {0, 5, 11};
    const unsigned *pSlot = bQuads ? s_aQuadSlot : s_aTriangleSlot;
    const int iBuckets = int(cBuckets.BucketCount());
#pragma omp parallel for schedule(dynamic, 1)
    for (int iBucket = 0; iBucket < iBuckets; ++iBucket)
    {
        const unsigned r = unsigned(iBucket);
        const uint32_t iFirst = cBuckets.FirstVertex(r), iEnd = cBuckets.EndVertex(r);
        std::fill(pConversion + iFirst, pConversion + iEnd, LevelChildren::s_iNone);
        for (const uint32_t *p = cBuckets.Begin(r); p != cBuckets.End(r); ++p)
        {
            const uint32_t f = *p / b, k = *p % b;
            pConversion[cBelow.m_pCorners[*p]] = cTarget.m_pChildCorners[iChildStride * f + pSlot[k]];
        }
        for (const uint32_t *p = cBuckets.Begin(r); p != cBuckets.End(r); ++p)
        {
            const uint32_t v = cBelow.m_pCorners[*p];
            const uint32_t c = pConversion[v];
            if (c >= iCCCount)
                continue;
            const uint32_t f = *p / b, m = *p % b;
            Vector P[4];
            uint32_t aAdjacency[4];
            LoadFace(cBelow, f, fAdjacency, P, aAdjacency);
            AddCorner(bQuads, P, aAdjacency, m, v, c, pCC, pOriginals, pFaces);
        }
        for (uint32_t i = iFirst; i < iEnd; ++i)
            QuadTriangleVertex(cBelow, i, pConversion, cTarget, pOriginals, pFaces);
    }
    return unsigned(iSkipped);
}

void CatmullClarkRules::QuadTriangleLinear(const Below &cBelow, const Target &cTarget)
{
    const unsigned b = cBelow.m_iSides;
    const bool bQuads = b == 4;
    // Child c holds parent corner [0, 1, 3, 2][c] (quads) or c (triangles) at this corner
    // of its own; the face point sits two corners on, the edge point of the side from that
    // parent corner to the next one corner on.
    static constexpr unsigned s_aQuadCorner[4] = {0, 1, 3, 2};
    static constexpr unsigned s_aTriangleChildCorner[3] = {0, 1, 3};
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    for (unsigned f = 0; f < cBelow.m_iFaceCount; ++f)
    {
        const uint32_t *pCorner = cBelow.m_pCorners + size_t(b) * f;
        uint32_t iFacePoint = LevelChildren::s_iNone;
        for (unsigned c = 0; c < b; ++c)
        {
            const unsigned k = bQuads ? s_aQuadCorner[c] : c;
            const unsigned iOwn = bQuads ? k : s_aTriangleChildCorner[c];
            const uint32_t *pChild = cTarget.m_pChildCorners + size_t(4) * (size_t(b) * f + c);
            const Vector &A = cBelow.m_cPositions[pCorner[k]];
            const Vector &B = cBelow.m_cPositions[pCorner[(k + 1) % b]];
            const uint32_t iCorner = pChild[iOwn], iEdge = pChild[(iOwn + 1) % 4];
            iFacePoint = pChild[(iOwn + 2) % 4];
            if (iCorner < iCCCount)
                pCC[iCorner] = A;
            if (iFacePoint < iCCCount)
                pCC[iFacePoint] += A;
            if (iEdge < iCCCount)
                pCC[iEdge] = A * 0.5f + B * 0.5f;
        }
        if (iFacePoint < iCCCount)
            pCC[iFacePoint] *= bQuads ? 0.25f : 0.33333334f;
    }
}

} // namespace kalvex::detail
