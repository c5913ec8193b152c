// The ring search of the joint creation tool: the faces around the limb through the clicked
// face, across the drag direction, on quads and on triangles, and the seed face of the fill.
#include "BoneCreator.h"

#include "BoneCreatorCursors.h"
#include "Mesh.h"

#include <algorithm>

namespace kalvex {
namespace {

/// The projection of world points on the drag direction, measured from the clicked face's centroid.
struct RingDragAxis
{
    Vector m_cCentre;
    Vector m_cDirection;
    float operator()(const Vector &p) const { return (p - m_cCentre) | m_cDirection; }
};

/// How far the face reaches to both sides of the plane through the centre normal to the drag:
/// the smaller of its greatest projection and minus its smallest (both start at 0).
template <class Cursor>
float RingStraddle(const Cursor &c, const RingDragAxis &cAxis)
{
    float fHigh = 0.0f, fLow = 0.0f;
    for (unsigned k = 0; k < Cursor::s_iSides; ++k)
    {
        const float f = cAxis(c.WorldVertex(k));
        fHigh = std::max(fHigh, f);
        fLow = std::min(fLow, f);
    }
    return std::min(fHigh, -fLow);
}

/// The side whose edge midpoint lies farthest along the drag (strictly positive), or -1.
template <class Cursor>
int RingWinningEdge(const Cursor &cFace, const RingDragAxis &cAxis)
{
    int iWinner = -1;
    float fBest = 0.0f;
    for (unsigned k = 0; k < Cursor::s_iSides; ++k)
    {
        const float f = cAxis((cFace.WorldCorner(k) + cFace.WorldCorner((k + 1) % Cursor::s_iSides)) * 0.5f);
        if (f > fBest)
        {
            fBest = f;
            iWinner = int(k);
        }
    }
    return iWinner;
}

} // namespace

bool BoneCreator::FindQuadLoop(Mesh *pMesh, unsigned iFace, const Vector &, const Vector &cDirection, int iSide)
{
    QVector<unsigned> &aRing = m_aRingFaces[iSide];
    aRing.clear();
    if (!pMesh || iFace >= pMesh->FaceCount())
        return false;
    const QuadCursor cStart(pMesh, iFace, 0);
    const RingDragAxis cAxis{cStart.WorldCentroid(), cDirection};
    const int iWinner = RingWinningEdge(cStart, cAxis);
    if (iWinner < 0)
        return false;

    // The seed lies three faces beyond the winning edge, straight on; a border stops it early.
    QuadCursor cSeed(pMesh, iFace, unsigned(iWinner));
    for (int i = 0; i < 3 && cSeed.Cross(); ++i)
        cSeed.m_iSide = (cSeed.m_iSide + 2) & 3;
    m_aSeedFace[iSide] = cSeed.m_iFace;

    const bool bAutomatic = m_iWeights.Value() == wmAutomatic;
    const unsigned iStartSide = (unsigned(iWinner) + 3) & 3;
    const unsigned iLimit = pMesh->FaceCount() / 5;
    QuadCursor c(pMesh, iFace, iStartSide);
    int iTurn = 0;
    for (unsigned iStep = 0; iStep < iLimit; ++iStep)
    {
        aRing.append(c.m_iFace);
        float fBest = 0.0f;
        unsigned iChosen = c.m_iSide;
        for (const unsigned iOffset : {3u, 0u, 1u})
        {
            QuadCursor n(pMesh, c.m_iFace, (c.m_iSide + iOffset) & 3);
            if (!n.Cross())
                continue;
            const float f = RingStraddle(n, cAxis);
            if (f > fBest)
            {
                fBest = f;
                if (bAutomatic)
                    iChosen = (c.m_iSide + iOffset) & 3;
            }
        }
        if (bAutomatic && fBest < 1e-6f)
        {
            if (iTurn == 0)
            {
                iTurn = 1;
                c = QuadCursor(pMesh, iFace, (iStartSide + 2) & 3);
                continue;
            }
            return true;
        }
        c.m_iSide = iChosen;
        if (!c.Cross())
            return false;
        c.m_iSide = (c.m_iSide + 2) & 3;
        if (c.m_iFace == iFace)
            return true;
    }
    return false;
}

bool BoneCreator::FindTriangleLoop(Mesh *pMesh, unsigned iFace, const Vector &, const Vector &cDirection, int iSide)
{
    QVector<unsigned> &aRing = m_aRingFaces[iSide];
    aRing.clear();
    if (!pMesh || iFace >= pMesh->FaceCount())
        return false;
    const TriangleCursor cStart(pMesh, iFace, 0);
    const RingDragAxis cAxis{cStart.WorldCentroid(), cDirection};
    const int iWinner = RingWinningEdge(cStart, cAxis);
    if (iWinner < 0)
        return false;
    // Edge k (corners k, k + 1) is side k + 2 of the triangle.
    const unsigned iWinnerSide = (unsigned(iWinner) + 2) % 3;

    TriangleCursor cSeed(pMesh, iFace, iWinnerSide);
    for (const unsigned iTurnBy : {1u, 2u, 0u})
    {
        if (!cSeed.Cross())
            break;
        cSeed.m_iSide = (cSeed.m_iSide + iTurnBy) % 3;
    }
    m_aSeedFace[iSide] = cSeed.m_iFace;

    const bool bAutomatic = m_iWeights.Value() == wmAutomatic;
    const unsigned iLimit = pMesh->FaceCount() / 5;
    TriangleCursor c(pMesh, iFace, iWinnerSide);
    int iTurn = 0;
    int iFirstTaken = -1;
    bool bAfterTurn = false;
    for (unsigned iStep = 0; iStep < iLimit; ++iStep)
    {
        aRing.append(c.m_iFace);
        // The side arrived through is no candidate; at the start face after the turn, the side
        // first taken from it is none.
        const unsigned iExcluded = bAfterTurn && c.m_iFace == iFace ? unsigned(iFirstTaken) : c.m_iSide;
        float fBest = 0.0f;
        unsigned iChosen = c.m_iSide;
        bool bAny = false;
        for (unsigned k = 0; k < 3; ++k)
        {
            if (k == iExcluded)
                continue;
            TriangleCursor n(pMesh, c.m_iFace, k);
            if (!n.Cross())
                continue;
            const float f = RingStraddle(n, cAxis);
            // Triangles have no straight-on side: both modes take the widest straddle, ties
            // to the lower side.
            if (f > fBest || (!bAutomatic && !bAny))
            {
                fBest = f;
                iChosen = k;
                bAny = true;
            }
        }
        if (bAutomatic && fBest < 1e-6f)
        {
            if (iTurn == 0)
            {
                iTurn = 1;
                bAfterTurn = true;
                c = TriangleCursor(pMesh, iFace, (iWinnerSide + 1) % 3);
                continue;
            }
            return true;
        }
        if (c.m_iFace == iFace && iFirstTaken < 0)
            iFirstTaken = int(iChosen);
        c.m_iSide = iChosen;
        if (!c.Cross())
            return false;
        if (c.m_iFace == iFace)
            return true;
    }
    return false;
}

} // namespace kalvex
