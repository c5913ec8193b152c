// The expanded ("bleed") texture coordinates of the concrete mesh: a copy of the texture
// coordinates in which every UV border is pushed outward by the paint bleed distance, so that
// paint strokes reach a little past the UV seams and no gap shows at them when the texture is
// filtered. Borders are offset like the outline of a polygon with mitred corners: a
// coordinate on two border sides moves to the crossing of the two offset sides.
#include "mesh/XMesh.h"

#include "Error.h"
#include "Kernel.h"
#include "Line.h"
#include "Preferences.h"
#include "mesh/StoreGrowth.h"

#include <cmath>

using namespace kalvex;

namespace {

/// The bleed distance setting; a run without preferences has none.
float BleedDistanceSetting()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->paintbleeddistance.Value() : 0.0f;
}

/// Keeps the expanded value inside the UV tile of the original coordinate, a hair away from
/// its edges, so that bleeding never paints into the neighbouring tile.
float ClampIntoTile(float fExpanded, float fOriginal)
{
    const float fFloor = std::floor(fOriginal);
    const float fCeil = std::ceil(fOriginal);
    const float fEps = std::fabs(fCeil) * 0.000001f;
    if (fExpanded < fFloor + fEps)
        fExpanded = fFloor + fEps;
    if (fExpanded > fCeil - fEps)
        fExpanded = fCeil - fEps;
    return fExpanded;
}

TC ClampIntoTile(const Vector &cExpanded, const TC &cOriginal)
{
    return TC(ClampIntoTile(cExpanded.x, cOriginal.u), ClampIntoTile(cExpanded.y, cOriginal.v));
}

/// Where the offset side (pFrom, pTo) meets the first offset side (A, B) already recorded at
/// the coordinate; the fallback when the two are parallel.
Vector OffsetCorner(const Vector &cA, const Vector &cB, const Vector &cFrom, const Vector &cTo, const Vector &cFallback)
{
    Vector cPoint;
    if (Line(cA, cB).Intersection2D(Line(cFrom, cTo), cPoint, false) == Line::eIntersecting)
        return Vector(cPoint.x, cPoint.y, 0.0f);
    return cFallback;
}

} // namespace

bool XMesh::HasExpandedTCs() const
{
    return m_bExpandedTCs && m_fExpandedTCParameter == BleedDistanceSetting();
}

TC &XMesh::ExpandedTC(unsigned iIndex)
{
    return m_aExpandedTCs[iIndex];
}

void XMesh::CreateExpandedTCs()
{
    const unsigned iTCCount = TCCount();
    if (iTCCount == 0)
        return;
    m_bExpandedTCs = false;

    const float fSetting = BleedDistanceSetting();
    const float d = fSetting * 0.001f;
    const bool bQuads = Type() != typeTriangle;
    const unsigned iSides = SideCount();
    const unsigned iFaceCount = FaceCount();
    if ((FaceComponents() & compTCI) == 0)
        return;
    // The border test reads the side links; a mesh without them gets them first.
    if (AdjacencyCount() < iSides * iFaceCount)
    {
        try
        {
            BuildAdjacency(true);
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
        if (AdjacencyCount() < iSides * iFaceCount)
            return;
    }

    // A smaller store is released before it grows, so old and new never exist side by side.
    if (m_aExpandedTCs.ItemCount() < iTCCount)
        m_aExpandedTCs.Clear();
    if (!detail::GrowStore(m_aExpandedTCs, iTCCount, false))
        return;
    // A is the coordinate's own offset point on the first border side through it, B the
    // other end of that offset side.
    Store<Vector> aA("temporary A");
    Store<Vector> aB("temporary B");
    if (!detail::GrowStore(aA, iTCCount, false) || !detail::GrowStore(aB, iTCCount, false))
        return;

    auto fCornerTC = [&](unsigned f, unsigned k) { return bQuads ? QuadTCI(f, k) : TriangleTCI(f, k); };
    auto fValid = [&](unsigned t) { return t < iTCCount; };
    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            const unsigned t = fCornerTC(f, k);
            if (fValid(t))
                m_aExpandedTCs[t] = VertexTC(t);
        }

    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned j = 0; j < iSides; ++j)
        {
            // The side from corner j to corner j + 1, and the corner o after it.
            const unsigned j1 = (j + 1) % iSides;
            const unsigned a = fCornerTC(f, j);
            const unsigned b = fCornerTC(f, j1);
            const unsigned o = fCornerTC(f, (j + 2) % iSides);
            if (!fValid(a) || !fValid(b) || !fValid(o))
                continue;
            const unsigned s = bQuads ? j : (j + 2) % 3;
            const TC cA = VertexTC(a), cB = VertexTC(b), cO = VertexTC(o);
            const TC e = cB - cA;

            bool bBorder;
            const unsigned iLink = bQuads ? QuadAdjacency(f, s) : TriangleAdjacency(f, s);
            if (iLink & s_iNoNeighbour)
                bBorder = true;
            else
            {
                // The face across runs the side the other way: its corner after the shared
                // side's start matches corner j + 1, the one after that matches corner j.
                const unsigned g = iLink / iSides, r = iLink % iSides;
                const unsigned iMatchA = fCornerTC(g, bQuads ? (r + 1) % 4 : (r + 2) % 3);
                const unsigned iMatchB = fCornerTC(g, bQuads ? r : (r + 1) % 3);
                const unsigned iFar = fCornerTC(g, bQuads ? (r + 2) % 4 : r);
                auto fSplit = [&](unsigned iOwn, unsigned iOther) {
                    return iOther != iOwn && (!fValid(iOther) || VertexTC(iOther) != VertexTC(iOwn));
                };
                bBorder = fSplit(a, iMatchA) || fSplit(b, iMatchB);
                if (!bBorder && fValid(iFar))
                {
                    // Both faces on one side of the shared side: the layout folds over it.
                    const float fOwn = (cO.u - cB.u) * e.v - (cO.v - cB.v) * e.u;
                    const TC cFar = VertexTC(iFar);
                    const float fOther = (cFar.u - cB.u) * e.v - (cFar.v - cB.v) * e.u;
                    bBorder = (fOwn > 0.0f && fOther > 0.0f) || (fOwn < 0.0f && fOther < 0.0f);
                }
            }
            if (!bBorder)
                continue;

            Vector n(e.v, -e.u, 0.0f);
            n.Normalize();
            Vector cInward = Vector(cO) - Vector(cA);
            if ((n | cInward.Normalize()) > 0.0f)
                n = -n;
            n *= d;
            const Vector pA = Vector(cA) + n;
            const Vector pB = Vector(cB) + n;

            if (!aA[a])
            {
                aA[a] = pA;
                aB[a] = pB;
            }
            else
                m_aExpandedTCs[a] = ClampIntoTile(OffsetCorner(aA[a], aB[a], pA, pB, pA), cA);

            if (!aA[b])
            {
                aA[b] = pB;
                aB[b] = pA;
            }
            else
                m_aExpandedTCs[b] = ClampIntoTile(OffsetCorner(aA[b], aB[b], pA, pB, a == b ? pA : pB), cB);
        }

    m_bExpandedTCs = true;
    m_fExpandedTCParameter = fSetting;
}
