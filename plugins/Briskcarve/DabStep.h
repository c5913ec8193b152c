#pragma once
// The dab step: whether and how far one vertex moves in one dab. Written once; the switch
// type decides whether its ten switches are constants (one kernel per combination) or values
// read at run time (the vertex path and the run-time form), so both forms compute alike.

#include "Briskcarve.h"
#include "DabMath.h"

#include "LayerMeshData.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kalvex {

namespace detail {

/// (v, 1) times four rows of the dab record: x·r0 + y·r1 + z·r2 + r3, all four lanes.
inline HWVector TimesRows(const Vector &v, const HWVector *pRows)
{
    return pRows[0] * v.x + pRows[1] * v.y + pRows[2] * v.z + pRows[3];
}

/// Lane 0 of the four-lane value (w in `Vector4` terms).
inline float LaneW(const HWVector &h)
{
    return float(h);
}

/// A stamp coordinate rounded to the nearest integer, ties to even, held within what an
/// int64 holds so that far-off coordinates stay far off instead of wrapping.
inline int64_t StampIndex(float f)
{
    const float fClamped = std::clamp(f, -1e15f, 1e15f);
    return int64_t(std::nearbyint(fClamped));
}

} // namespace detail

// Run at every vertex a patch's normals pass stores: inline in the passes that call it.
inline void Briskcarve::StoreNormal(unsigned iVertex, const HWVector &cNormal)
{
    if (!detail::IsFinite(Vector(cNormal)))
        return;
    int32_t aQuad[4];
    cNormal.StoreNormalAsInt(aQuad);
    m_pLevel->SetVertexNormal(iVertex, aQuad);
}

template <class Switches>
bool Briskcarve::DabStep(const Switches &S, DabTarget &cTarget, unsigned v, unsigned a, int g)
{
    // 1. Modes.
    const bool bPlane = S.m_bSmoothBit && S.m_bPinchBit;
    const bool bSmooth = S.m_bSmoothBit && !S.m_bPinchBit;
    const bool bPinch = S.m_bPinchBit && !S.m_bSmoothBit;
    const bool bVectorStamp = S.m_bStamp && m_bVectorStamp;

    // 2. The vertex's change entry, and beside it the dab that last visited it.
    MeshChange::VertexChange &e = CurrentChange()->Add(v, a, S.m_bLayer);
    // Smoothing below adds the neighbours' entries, which may move the restore buffer: what
    // the later steps need of the entry is kept here, and e is not used after step 12.
    const uint32_t iLayerVertex = e.m_iLayerVertex;
    uint32_t &iVisitedBy = DabIDOf(m_pLevel->VertexStrokeID(v));
    const Vector p = m_pLevel->VertexPosition(v);

    // 3. Another patch of this dab moved it already: it only fills its grid cell.
    if (iVisitedBy == uint32_t(m_iDabID))
    {
        if (S.m_bKeepGrid)
            cTarget.m_pGridPositions[g] = HWVector(p);
        return false;
    }
    iVisitedBy = uint32_t(m_iDabID);

    // 4. The stroke-original position, in world space with a non-uniform scale.
    Vector q = e.Position();
    if (S.m_bWorldSpace)
        q = Vector(detail::TimesRows(q, m_pDab + 11));

    // 5. Facing weight.
    float fFacing = 1.0f;
    if (m_bFacingFalloff)
    {
        const Vector cToCamera = detail::NormalizedOr(m_vFacingCamera - q, Vector(0.0f, 0.0f, 0.0f));
        const float fCos = std::clamp(cToCamera | e.Normal(), -1.0f, 1.0f);
        const float fAngle = std::acos(fCos) * 57.29578f;
        if (fAngle < m_fFacingStart)
            fFacing = 1.0f;
        else if (fAngle > m_fFacingStart + m_fFacingRange)
            fFacing = 0.0f;
        else if (m_fFacingRange > 0.0f)
            fFacing = 1.0f - (fAngle - m_fFacingStart) / m_fFacingRange;
    }

    // 6. Distance.
    float d = 0.0f;
    if (!S.m_bFlood)
    {
        const float d2 = (Vector(m_pDab[0]) - q).LengthSquare();
        if (!(d2 <= m_fRadiusSquared))
        {
            if (S.m_bKeepGrid)
                cTarget.m_pGridPositions[g] = HWVector(p);
            return false;
        }
        d = std::sqrt(d2);
    }

    // 7. Weight.
    float w = 1.0f;
    if (S.m_bFlood)
    {
        if (m_bFloodFacing)
            w = std::max(0.0f, m_pLevel->VertexNormal(v) | m_vFloodDirection);
    }
    else if (m_pFalloffTable && m_fFalloffScale >= 0.0f)
    {
        // d ≤ r, so the index reaches the last entry at most; rounding is held to the table.
        const float fIndex = std::clamp(d * m_fInverseRadius * m_fFalloffScale, 0.0f, m_fFalloffScale);
        w = fFacing * m_pFalloffTable[int(fIndex)];
    }
    else
        w = fFacing;
    w = w * m_fDabWeight;
    float J = w;

    // 8. Build-up.
    if (!bSmooth && !bPinch && !bPlane && !S.m_bFlood)
    {
        const float c0 = e.m_fStrokeWeight;
        const float r = m_fBuildUpRate.Value();
        J = (c0 + r * r * r * w * (1.0f - c0)) - c0;
        if (!S.m_bStamp)
            e.m_fStrokeWeight = c0 + J;
    }

    // 9. Stamp.
    Vector K(0.0f, 0.0f, 0.0f);
    if (S.m_bStamp)
    {
        if (!m_bStampBuildUp)
            e.m_fStrokeWeight += J;
        const HWVector cProjected = detail::TimesRows(q, m_pDab + 7);
        const Vector cUV(cProjected);
        const float h = detail::LaneW(cProjected);
        const float u = cUV.x / h;
        const float fV = cUV.y / h;
        const int64_t W = m_iStampWidth;
        const int64_t H = m_iStampHeight;
        int64_t N = detail::StampIndex(u);
        int64_t O = detail::StampIndex(fV);
        const bool bUsable = m_pStampData && W > 0 && H > 0 && std::isfinite(u) && std::isfinite(fV);
        if (bUsable && S.m_bTiled)
        {
            N = ((N % W) + W) % W;
            O = ((O % H) + H) % H;
        }
        if (!bUsable || N < 0 || N >= W || O < 0 || O >= H)
        {
            if (S.m_bKeepGrid)
                cTarget.m_pGridPositions[g] = HWVector(p);
            return S.m_bFlood;
        }
        const int iChannels = bVectorStamp ? 3 : 1;
        // Texel (n, o), zero beyond the last column or row of an untiled stamp.
        auto Texel = [&](int64_t n, int64_t o) {
            if (n >= W || o >= H)
            {
                if (!S.m_bTiled)
                    return Vector(0.0f, 0.0f, 0.0f);
                n %= W;
                o %= H;
            }
            const float *pTexel = m_pStampData + (o * W + n) * iChannels;
            return bVectorStamp ? Vector(pTexel[0], pTexel[1], pTexel[2]) : Vector(pTexel[0], 0.0f, 0.0f);
        };
        Vector s;
        if (m_bBilinearSample.Value())
        {
            const float fu = (u - 0.5f) - std::floor(u - 0.5f);
            const float fv = (fV - 0.5f) - std::floor(fV - 0.5f);
            s = Texel(N, O) * ((1.0f - fu) * (1.0f - fv)) + Texel(N + 1, O) * (fu * (1.0f - fv)) +
                Texel(N, O + 1) * ((1.0f - fu) * fv) + Texel(N + 1, O + 1) * (fu * fv);
        }
        else
            s = Texel(N, O);
        if (bVectorStamp)
            K = s * J;
        else
        {
            J = J * s.x;
            if (m_bStampBuildUp)
                e.m_fStrokeWeight += J;
        }
    }

    // 10. Strength.
    J = J * m_fStrength;
    K = K * m_fStrength;

    // 11. Freezing.
    if (S.m_bFrozen)
    {
        const float fThaw = 1.0f - float(m_pLevel->VertexData(v).m_iState & 0x7F) / 127.0f;
        J = J * fThaw;
        K = K * fThaw;
    }

    // 12. Direction (the last use of e).
    const Vector L = S.m_bOwnNormal ? e.Normal() : Vector(m_pDab[1]);

    // 13. Displacement.
    Vector D = L;
    if (bPinch)
        D = (Vector(m_pDab[0]) - p) * 0.1f;
    else if (bSmooth)
    {
        Vector m;
        if (S.m_bKeepGrid)
        {
            const HWVector *pGrid = S.m_bOwnNormal ? cTarget.m_pGridPositions : cTarget.m_pGridDeltas;
            const int s = cTarget.m_iGridStride;
            m = Vector((pGrid[g - 1] + pGrid[g] + pGrid[g + 1] + pGrid[g + s] + pGrid[g - s]) * 0.2f);
        }
        else
            m = NeighbourAverage(v, a);
        D = S.m_bOwnNormal ? m - p : m - LayerDelta(v, a);
    }
    else if (bPlane)
    {
        float fS = (m_fPlaneOffset * m_fPlaneOffsetSign + (m_fPlaneD - (p | L))) * m_fPlaneFactor;
        if (fS > m_fPlaneLimitHigh)
            fS = m_fPlaneLimitHigh;
        if (fS < m_fPlaneLimitLow)
            fS = m_fPlaneLimitLow;
        D = L * fS;
        if (bVectorStamp)
            K.y = K.y * 0.01f;
        else
            J = J * 0.01f;
    }

    // 14. Scaling.
    if (bVectorStamp)
    {
        const Vector U(m_pDab[5]);
        const Vector V(m_pDab[6]);
        const Vector cZero(0.0f, 0.0f, 0.0f);
        // An axis along the direction has no part across it and drops its component.
        const Vector TU = detail::NormalizedOr(L & (U & L), cZero);
        const Vector TV = detail::NormalizedOr(L & (V & L), cZero);
        D = TU * (K.x * m_vVectorStampScale[0]) + TV * (K.z * m_vVectorStampScale[1]) +
            D * (K.y * m_vVectorStampScale[2]);
    }
    else
        D = D * J;
    // Degenerate input (a collapsed plane, a stamp frame at infinity) moves nothing rather
    // than writing a NaN into the mesh.
    if (!detail::IsFinite(D))
        D = Vector(0.0f, 0.0f, 0.0f);

    // 15. Move.
    Vector pMoved = p;
    if (S.m_bLayer)
    {
        // The entry was made with the layer index (step 2). Its value is not compared with
        // the "no layer record" marker: the layer names its first pending record by the same
        // bits.
        if (m_pLayerData)
        {
            const Vector cDelta = m_pLayerData->VertexDelta(iLayerVertex) + D;
            m_pLayerData->SetVertexDelta(iLayerVertex, v, cDelta, true);
            pMoved = m_pLevel->VertexPosition(v);
        }
    }
    else
    {
        pMoved = p + D;
        m_pLevel->SetVertexPosition(v, pMoved);
    }

    // 16. Grid.
    const HWVector hMoved(pMoved);
    if (S.m_bKeepGrid)
        cTarget.m_pGridPositions[g] = hMoved;

    // 17. Touched box.
    const HWVector hBefore(p);
    *cTarget.m_pBoxMin = cTarget.m_pBoxMin->Minimum(hMoved).Minimum(hBefore);
    *cTarget.m_pBoxMax = cTarget.m_pBoxMax->Maximum(hMoved).Maximum(hBefore);

    // 18. Renderer notices.
    if (S.m_bNotices)
    {
        if (cTarget.m_pNotices)
            cTarget.m_pNotices->Add(DirtyNormal{a, v});
        else
            for (unsigned i = 0; i < m_aRenderers.ItemCount(); ++i)
                m_aRenderers[i]->OnVertexPositionChange(v, a);
    }

    // 19.
    return true;
}

} // namespace kalvex
