/*
 * Cuts one polygon into triangles by ear clipping and appends them to a mesh. A window of four
 * consecutive active corners, pp, p, c and x, moves round the outline, and `IsEar` tests its two
 * overlapping triangles. A cut deactivates the tip corner and closes the window over the gap;
 * without a cut the window advances one corner. The work ends when three corners remain, or after
 * a full turn that finds no ear.
 */
#include "geometryconversion/KPqxGeometryConverter.h"

#include "core/math/KPqxVector.h"
#include "geometry/KPqxMesh.h"

#include <cmath>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cEarEpsilon = 2.220446049250313e-16;

// Works on a copy because `Normalize` changes its object in place.
KPqxVector4 EarUnit(const KPqxVector4 &pVector)
{
    KPqxVector4 lUnit = pVector;
    lUnit.Normalize();
    return lUnit;
}

/// The polygon being clipped: its corners in order, the plane's normal and which corners are
/// still active.
struct EarPolygon
{
    const KPqxVector4 *mPoints;
    const int *mCorners;
    int mCount;
    KPqxVector4 mNormal;
    std::vector<unsigned char> mActive;

    // Takes a position within the polygon, not a control point index; `mCorners` translates
    // between the two.
    const KPqxVector4 &At(int pPosition) const { return mPoints[mCorners[pPosition]]; }

    /// The triangle (a, b, c) with tip b is convex along the normal and no other active corner
    /// lies inside it.
    bool IsEar(int a, int b, int c) const
    {
        const KPqxVector4 &A = At(a), &B = At(b), &C = At(c);
        // The normal crossed with the side from C to A points to the interior side, so B must lie
        // clearly on that side. Reflex and collinear tips fail. With normal (0, 0, 1), A = (0, 0),
        // B = (1, 0) and C = (1, 1), the product is about 0.71 and passes.
        const KPqxVector4 lAcross = mNormal.CrossProduct(EarUnit(A - C));
        if (lAcross.DotProduct(B - C) <= cEarEpsilon)
            return false;
        const KPqxVector4 lAcrossAB = mNormal.CrossProduct(EarUnit(B - A));
        const KPqxVector4 lAcrossBC = mNormal.CrossProduct(EarUnit(C - B));
        for (int q = 0; q < mCount; ++q) {
            if (!mActive[size_t(q)] || q == a || q == b || q == c)
                continue;
            const KPqxVector4 &Q = At(q);
            // The slightly negative bound counts a corner lying on a side as inside, so it blocks
            // the ear too.
            if (lAcross.DotProduct(EarUnit(Q - C)) > -cEarEpsilon && lAcrossAB.DotProduct(EarUnit(Q - A)) > -cEarEpsilon &&
                lAcrossBC.DotProduct(EarUnit(Q - B)) > -cEarEpsilon)
                return false;
        }
        return true;
    }
};

} // namespace

// The last step comes back to pPosition itself, so a sole active corner is its own successor; -1
// means that none is active.
int NextActivePosition(const unsigned char *pActive, int pCount, int pPosition)
{
    for (int lStep = 1; lStep <= pCount; ++lStep) {
        const int lAt = (pPosition + lStep) % pCount;
        if (pActive[lAt])
            return lAt;
    }
    return -1;
}

int PreviousActivePosition(const unsigned char *pActive, int pCount, int pPosition)
{
    for (int lStep = 1; lStep <= pCount; ++lStep) {
        // C++ remainders keep the sign of the dividend, hence the second wrap: from position 0 of
        // 5, -1 becomes 4.
        const int lAt = ((pPosition - lStep) % pCount + pCount) % pCount;
        if (pActive[lAt])
            return lAt;
    }
    return -1;
}

// Returns the number of triangles written: pCount - 2 for a complete cut, fewer when it stops
// early. `outTriangles` may be null, otherwise it needs room for 3·(pCount - 2) entries.
int KPqxGeometryConverter::EarClipPolygon(const KPqxVector4 *pControlPoints, const int *pIndices, int pStart,
                                          int pCount, const KPqxVector4 &pNormal, int pMaterial, KPqxMesh &pMesh,
                                          int *outTriangles)
{
    // Fewer than three corners have no window to start from.
    if (pCount < 3 || !pControlPoints || !pIndices)
        return 0;
    EarPolygon lPolygon{pControlPoints, pIndices + pStart, pCount, pNormal, std::vector<unsigned char>(size_t(pCount), 1)};
    // Stays valid throughout because the vector is never resized after this.
    const unsigned char *lActive = lPolygon.mActive.data();
    int lWritten = 0;
    const auto lEmit = [&](int a, int b, int c) {
        // The array receives positions within the polygon, while the mesh receives the control
        // point indices behind them.
        if (outTriangles) {
            outTriangles[3 * lWritten] = a;
            outTriangles[3 * lWritten + 1] = b;
            outTriangles[3 * lWritten + 2] = c;
        }
        ++lWritten;
        pMesh.BeginPolygon(pMaterial, -1, -1, false);
        for (int lCorner : {a, b, c})
            pMesh.AddPolygon(lPolygon.mCorners[lCorner]);
        pMesh.EndPolygon();
    };
    // The window starts around corner 0: for six corners it is 4, 5, 0, 1.
    int pp = pCount - 2, p = pCount - 1, c = 0, x = 1;
    enum { eNoCut, eCutTip, eCutBefore } lLastCut = eNoCut;
    int lTurnStart = -1;
    // pCount stays the ring size for the wrap-around and does not shrink; a larger polygon leaves
    // the loop through the break or the return.
    while (pCount > 3) {
        const bool lEar1 = lPolygon.IsEar(p, c, x);
        const bool lEar2 = lPolygon.IsEar(pp, p, c);
        bool lCut1 = lEar1;
        if (lEar1 && lEar2) {
            // Both cuttable: the one whose remaining corner keeps the wider angle.
            const double t = EarUnit(lPolygon.At(x) - lPolygon.At(p)).DotProduct(EarUnit(lPolygon.At(pp) - lPolygon.At(p)));
            const double u = EarUnit(lPolygon.At(pp) - lPolygon.At(c)).DotProduct(EarUnit(lPolygon.At(x) - lPolygon.At(c)));
            // t and u are cosines, so the smaller one means the wider angle: t = -0.5 (120°)
            // against u = 0 (90°) cuts c. On a tie the choice falls on p only if the previous cut
            // was at c.
            lCut1 = std::fabs(t - u) < cEarEpsilon ? lLastCut != eCutTip : t < u;
        }
        if (lEar1 || lEar2) {
            // Cutting the ear at c closes the window over x; cutting the one at p reaches back.
            const bool lAtTip = lEar1 && lCut1;
            lAtTip ? lEmit(p, c, x) : lEmit(pp, p, c);
            lPolygon.mActive[size_t(lAtTip ? c : p)] = 0;
            if (lAtTip) {
                c = x;
                x = NextActivePosition(lActive, pCount, x);
            } else {
                p = pp;
                pp = PreviousActivePosition(lActive, pCount, pp);
            }
            lLastCut = lAtTip ? eCutTip : eCutBefore;
            // A cut changes the outline, so corners rejected earlier may now be ears and the turn
            // is counted afresh.
            lTurnStart = -1;
        } else {
            if (lTurnStart < 0)
                lTurnStart = x;
            else if (x == lTurnStart)
                return lWritten; // a full turn without a cut
            pp = p;
            p = c;
            c = x;
            x = NextActivePosition(lActive, pCount, x);
        }
        // x meeting pp means that only p, c and x are still active.
        if (x == pp)
            break;
    }
    // The last three corners are written without an ear test; a three-corner polygon comes
    // straight here.
    lEmit(p, c, x);
    return lWritten;
}

} // namespace pqxsdk_2012_0
