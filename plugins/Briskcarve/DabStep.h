#pragma once
// The dab step: whether and how far one vertex moves in one dab. Written once against a
// switch policy (FaceKernelSwitches.h), so that the 1024 face kernels and the run-time form
// run the same arithmetic in the same order.

#include "Briskcarve.h"
#include "FaceKernelSwitches.h"
#include "PatchScratch.h"

#include "LayerMeshData.h"
#include "MeshChange.h"
#include "SubdivisionLevel.h"

#include <cmath>

namespace kalvex {

namespace detail {

/// A matrix row (x, y, z, w in lanes 3 to 0) times a point with w = 1.
inline float RowDot(const HWVector &cRow, const HWVector &cPoint)
{
    return float(cRow | cPoint);
}

/// (q, 1) times the four rows of a matrix held in dab record entries 11 to 14.
inline HWVector ToWorld(const HWVector *pRows, const Vector &q)
{
    const HWVector cPoint(q.x, q.y, q.z, 1.0f);
    return HWVector(RowDot(pRows[0], cPoint), RowDot(pRows[1], cPoint), RowDot(pRows[2], cPoint), 0.0f);
}

/// The unit vector of v, or zero when v has no usable length.
inline HWVector UnitOrZero(HWVector v)
{
    const float fLength2 = float(v.LengthSquared());
    if (!(fLength2 > 1e-30f) || !std::isfinite(fLength2))
        return HWVector(0.0f);
    v.Normalize();
    return v;
}

} // namespace detail

template <class S>
bool Briskcarve::DabStep(const S &s, PatchScratch &c, unsigned v, unsigned a, int g)
{
    Vertex &cVertex = m_pLevel->VertexData(v);
    const HWVector p(cVertex.Position());
    MeshChange *pChange = CurrentChange();
    MeshChange::VertexChange &e = pChange->Add(v, a, s.Layer());
    const size_t iRecord = size_t(&e - &pChange->Record(0));
    if (iRecord >= m_aRecordDabIDs.size())
        m_aRecordDabIDs.resize(iRecord + 1, 0);

    // A vertex shared by two patches moves once per dab; the second only fills its cell.
    if (m_aRecordDabIDs[iRecord] == m_iDabID)
    {
        if (s.KeepGrid())
            c.m_pPositions[g] = p;
        return false;
    }
    m_aRecordDabIDs[iRecord] = m_iDabID;

    HWVector q = s.NonUniformScale() ? detail::ToWorld(m_pDab + 11, e.Position()) : HWVector(e.Position());

    float fWeight;
    if (s.Flood())
    {
        fWeight = 1.0f;
        if (m_bFloodFacing)
        {
            const float fFacing = float(HWVector(cVertex.Normal()) | HWVector(m_vFloodDirection));
            fWeight = fFacing > 0.0f ? fFacing : 0.0f;
        }
    }
    else
    {
        const HWVector cOffset = m_pDab[0] - q;
        const float fDistance2 = float(cOffset | cOffset);
        if (!(fDistance2 <= m_fRadiusSquared))
        {
            if (s.KeepGrid())
                c.m_pPositions[g] = p;
            return false;
        }
        const float fDistance = std::sqrt(fDistance2);
        fWeight = 1.0f;
        if (m_pFalloffTable)
        {
            int iEntry = int(fDistance * m_fInverseRadius * m_fFalloffScale);
            const int iLast = int(m_fFalloffScale);
            iEntry = iEntry < 0 ? 0 : (iEntry > iLast ? iLast : iEntry);
            fWeight = m_pFalloffTable[iEntry];
        }
    }
    fWeight *= m_fDabWeight;
    float fAmount = fWeight;

    if (!s.Smooth() && !s.Pinch() && !s.Plane() && !s.Flood())
    {
        const float fCoverage = e.m_fStrokeWeight;
        const float fRate = m_fBuildUpRate.Value();
        fAmount = (fCoverage + fRate * fRate * fRate * fWeight * (1.0f - fCoverage)) - fCoverage;
        if (!s.Stamp())
            e.m_fStrokeWeight = fCoverage + fAmount;
    }

    HWVector cVectorAmount(0.0f);
    bool bVector = false;
    if (s.Stamp())
    {
        if (!m_bStampBuildUp)
            e.m_fStrokeWeight += fAmount;
        const Vector vq = q;
        const HWVector cPoint(vq.x, vq.y, vq.z, 1.0f);
        const float fU0 = detail::RowDot(m_pDab[7], cPoint), fV0 = detail::RowDot(m_pDab[8], cPoint);
        const float fH = detail::RowDot(m_pDab[10], cPoint);
        const float u = fU0 / fH, fV = fV0 / fH;
        const int iWidth = m_iStampWidth, iHeight = m_iStampHeight;
        if (!m_pStampData || iWidth <= 0 || iHeight <= 0 || !std::isfinite(u) || !std::isfinite(fV))
        {
            if (s.KeepGrid())
                c.m_pPositions[g] = p;
            return s.Flood();
        }
        long N = std::lrint(double(u)), O = std::lrint(double(fV));
        if (s.TiledStamp())
        {
            N %= iWidth;
            O %= iHeight;
            if (N < 0)
                N += iWidth;
            if (O < 0)
                O += iHeight;
        }
        else if (N < 0 || O < 0 || N >= iWidth || O >= iHeight)
        {
            if (s.KeepGrid())
                c.m_pPositions[g] = p;
            return s.Flood();
        }
        bVector = m_bVectorStamp;
        const int iChannels = bVector ? 3 : 1;
        auto Texel = [&](long x, long y, bool bOutside) {
            if (bOutside)
                return HWVector(0.0f);
            const float *t = m_pStampData + (size_t(y) * size_t(iWidth) + size_t(x)) * size_t(iChannels);
            return bVector ? HWVector(t[0], t[1], t[2], 0.0f) : HWVector(t[0]);
        };
        HWVector cSample;
        if (m_bBilinearSample.Value())
        {
            const float fu = (u - 0.5f) - std::floor(u - 0.5f), fv = (fV - 0.5f) - std::floor(fV - 0.5f);
            const bool bLastColumn = !s.TiledStamp() && N == iWidth - 1;
            const bool bLastRow = !s.TiledStamp() && O == iHeight - 1;
            const long N1 = (N + 1) % iWidth, O1 = (O + 1) % iHeight;
            cSample = Texel(N, O, false) * ((1.0f - fu) * (1.0f - fv)) + Texel(N1, O, bLastColumn) * (fu * (1.0f - fv))
                    + Texel(N, O1, bLastRow) * ((1.0f - fu) * fv) + Texel(N1, O1, bLastColumn || bLastRow) * (fu * fv);
        }
        else
            cSample = Texel(N, O, false);
        if (bVector)
            cVectorAmount = cSample * fAmount;
        else
        {
            fAmount *= float(cSample);
            if (m_bStampBuildUp)
                e.m_fStrokeWeight += fAmount;
        }
    }

    fAmount *= m_fStrength;
    cVectorAmount *= m_fStrength;
    if (s.Frozen())
    {
        const float fThaw = 1.0f - float(cVertex.m_iState & Vertex::s_iFreezeBits) / 127.0f;
        fAmount *= fThaw;
        cVectorAmount *= fThaw;
    }

    const HWVector L = s.OwnNormal() ? HWVector(e.Normal()) : m_pDab[1];
    HWVector D;
    if (s.Pinch())
        D = (m_pDab[0] - p) * 0.1f;
    else if (s.Smooth())
    {
        const HWVector *pGrid = s.OwnNormal() ? c.m_pPositions : c.m_pDeltas;
        const int iStride = c.m_iStride;
        const HWVector m = (pGrid[g - 1] + pGrid[g] + pGrid[g + 1] + pGrid[g + iStride] + pGrid[g - iStride]) * 0.2f;
        D = s.OwnNormal() ? m - p : m - HWVector(LayerDelta(v, a));
    }
    else if (s.Plane())
    {
        float fMove = (m_fPlaneOffset * m_fPlaneOffsetSign + (m_fPlaneD - float(p | L))) * m_fPlaneFactor;
        if (fMove > m_fPlaneLimitHigh)
            fMove = m_fPlaneLimitHigh;
        if (fMove < m_fPlaneLimitLow)
            fMove = m_fPlaneLimitLow;
        D = L * fMove;
        fAmount *= 0.01f;
        cVectorAmount *= HWVector(1.0f, 0.01f, 1.0f, 1.0f);
    }
    else
        D = L;

    if (bVector)
    {
        const Vector k = cVectorAmount;
        const HWVector TU = detail::UnitOrZero(L & (m_pDab[5] & L));
        const HWVector TV = detail::UnitOrZero(L & (m_pDab[6] & L));
        D = TU * (k.x * m_vVectorStampScale[0]) + TV * (k.z * m_vVectorStampScale[1]) + D * (k.y * m_vVectorStampScale[2]);
    }
    else
        D = D * fAmount;

    HWVector pNew;
    if (s.Layer())
    {
        const Vector vOffset = m_pLayerData->VertexDelta(e.m_iLayerVertex) + Vector(D);
        m_pLayerData->SetVertexDelta(e.m_iLayerVertex, v, vOffset, true);
        pNew = HWVector(cVertex.Position());
    }
    else
    {
        pNew = p + D;
        cVertex.Position() = Vector(pNew);
    }
    if (s.KeepGrid())
        c.m_pPositions[g] = pNew;
    c.m_vBoxMin = c.m_vBoxMin.Minimum(pNew).Minimum(p);
    c.m_vBoxMax = c.m_vBoxMax.Maximum(pNew).Maximum(p);
    if (s.VertexNotices())
        c.Notice(v, a);
    return true;
}

} // namespace kalvex
