#include "subdivision/CatmullClarkRules.h"

namespace kalvex::detail {

void CatmullClarkRules::QuadTriangleVertices(const Below &cBelow, const uint32_t *pConversion, const Target &cTarget,
                                             const Vector *pOriginals, const uint16_t *pFaces)
{
    const bool bQuads = cBelow.m_iSides == 4;
    const float fB = bQuads ? 4.0f : 3.0f;
    const float fC = bQuads ? 9.0f : 16.0f;
    const float fRB = bQuads ? 16.0f : 18.0f;
    const unsigned iRegular = bQuads ? 4 : 6;
    Vector *pCC = cTarget.m_pCC;
    for (uint32_t i = 0; i < cBelow.m_iVertexCount; ++i)
    {
        const uint32_t n = pConversion[i];
        if (n >= cTarget.m_iCCCount)
            continue;
        const Vector &P = cBelow.m_cPositions[i];
        const unsigned k = pFaces[i] & s_iCountMask;
        if (pFaces[i] & s_iBorderFlag)
        {
            pCC[n] = k == 1 ? P : (P * 2.0f + pOriginals[i]) / fB;
            continue;
        }
        if (k == 0)
            continue;
        Vector Q = (pCC[n] / float(k) + P * fC) / fRB;
        if (k != iRegular && k > 1)
            Q = P + (Q - P) * (4.0f / float(k));
        pCC[n] = Q;
    }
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
