#include "MeshImporterFaces.h"

#include "MeshImporterCornerUVs.h"

#include "Mesh.h"

#include "geometry/KPqxMesh.h"

#include <omp.h>

#include <algorithm>
#include <new>
#include <vector>

namespace kalvex::meshimport {

namespace {

/// Meshes of this many polygons or more have their faces written on all threads, in runs of
/// s_iPolygonRun polygons; each face is written by one thread only, so the results do not
/// depend on the split.
constexpr int s_iParallelFacePolygons = 1 << 16;
constexpr int s_iPolygonRun = 1 << 14;

constexpr int s_aQuadCorners[4] = {0, 1, 2, 3};

/// Bits a face step gives: a corner names no control point; the polygon is not as guessed; a
/// corner has no texture coordinate; the list of polygons naming a point of the winding
/// check's window could not grow; a corner names a point of that window.
constexpr unsigned s_iOutside = 1, s_iNotAsGuessed = 2, s_iNoUV = 4, s_iWindowLost = 8, s_iInWindow = 16;

/// The control points 0 .. this - 1 whose polygons the winding check adds up.
constexpr unsigned s_iWindowPoints = unsigned(KPqxMesh::kWindingCheckFirstPoints);

/// Polygons copied between two looks for a corner in the winding check's window.
constexpr int s_iWindowBlock = 64;

/// Appends polygon p to the run's polygons naming a point of the window, unless it is already
/// last there (the faces of one fan); s_iWindowLost when there is no memory for it.
unsigned NoteWindowPolygon(std::vector<int> &aWindow, int p) noexcept
{
    if (!aWindow.empty() && aWindow.back() == p)
        return 0;
    try
    {
        aWindow.push_back(p);
    }
    catch (const std::bad_alloc &)
    {
        return s_iWindowLost;
    }
    return 0;
}

/// fFace(f, iStart, aCorners, bFake) for each face of polygons iBegin .. iEnd - 1, numbered
/// from f on, and the bits of all its results: iStart is where the polygon's run begins in the
/// corner array, aCorners the places of the face's corners within that run (t_iSides of them),
/// bFake whether the face is a fan triangle after its polygon's first. Packed runs of one size
/// are not looked up; guessed ones are checked polygon by polygon, a polygon unlike the guess
/// adding s_iNotAsGuessed. A polygon one of whose faces gives s_iInWindow goes to aWindow.
template <int t_iSides, class FaceStep>
unsigned ForEachPqxFace(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, int iBegin, int iEnd, unsigned f,
                        const FaceStep &fFace, std::vector<int> &aWindow)
{
    unsigned iBits = 0;
    const auto fNote = [&aWindow](unsigned iFaceBits, int p) {
        return (iFaceBits & s_iInWindow) != 0 ? iFaceBits | NoteWindowPolygon(aWindow, p) : iFaceBits;
    };
    if (t_iSides == 4 || cSurvey.m_iKind != MeshImporter::faceMixed)
    {
        if (cSurvey.m_bGuessed)
            for (int p = iBegin; p < iEnd; ++p, ++f)
            {
                const bool bAsGuessed =
                    cPqx.GetPolygonVertexStart(p) == p * t_iSides && cPqx.GetPolygonSize(p) == t_iSides;
                iBits |= fNote(fFace(f, p * t_iSides, s_aQuadCorners, false), p) | (bAsGuessed ? 0u : s_iNotAsGuessed);
            }
        else if (cSurvey.m_bPacked)
            for (int p = iBegin; p < iEnd; ++p, ++f)
                iBits |= fNote(fFace(f, p * t_iSides, s_aQuadCorners, false), p);
        else
            for (int p = iBegin; p < iEnd; ++p, ++f)
                iBits |= fNote(fFace(f, cPqx.GetPolygonVertexStart(p), s_aQuadCorners, false), p);
        return iBits;
    }
    for (int p = iBegin; p < iEnd; ++p)
    {
        const int iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
        for (int j = 2; j < iSize; ++j, ++f)
        {
            const int aFan[3] = {0, j - 1, j};
            iBits |= fNote(fFace(f, iStart, aFan, j > 2), p);
        }
    }
    return iBits;
}

/// The corner UV lookup of a run that writes texture coordinate indices; none otherwise.
template <bool t_bUVs>
PqxCornerUVLookup RunUVLookup(const PqxCornerUVs *pUVs)
{
    if constexpr (t_bUVs)
        return pUVs->Lookup();
    else
        return (void)pUVs, PqxCornerUVLookup{};
}

/// The faces of packed polygons iBegin .. iEnd - 1 of t_iSides corners each, face p from
/// polygon p, copied in blocks of polygons from the polygon-vertex array, which holds the
/// corners in the faces' order; a block is looked at again for the winding check's window only
/// when one of its corners names a point of it. With bGuessed each block's polygon records are
/// checked against the guess before its corners are copied, and a polygon unlike it ends the
/// run with s_iNotAsGuessed alone. With t_bUVs each corner's texture coordinate index follows
/// in a loop of its own over the block, s_iNoUV telling that some corner has none.
template <int t_iSides, bool t_bUVs>
unsigned WritePackedPqxRun(const KPqxMesh &cPqx, bool bGuessed, const PqxCornerUVs *pUVs, Mesh &cMesh, int iBegin,
                           int iEnd, std::vector<int> &aWindow)
{
    const int *const pCorners = cPqx.GetPolygonVertices();
    const unsigned iPoints = unsigned(cPqx.GetControlPointsCount());
    const PqxCornerUVLookup cUVs = RunUVLookup<t_bUVs>(pUVs);
    unsigned iOutside = 0, iNoUV = 0, iBits = 0;
    for (int b = iBegin; b < iEnd; b += s_iWindowBlock)
    {
        const int e = std::min(iEnd, b + s_iWindowBlock);
        if (bGuessed)
        {
            bool bAsGuessed = true;
            for (int p = b; p < e; ++p)
                bAsGuessed &= cPqx.GetPolygonVertexStart(p) == p * t_iSides && cPqx.GetPolygonSize(p) == t_iSides;
            if (!bAsGuessed)
                return s_iNotAsGuessed;
        }
        unsigned iNear = 0;
        // One loop over the block's corners, face i / sides and corner i % sides.
        for (unsigned i = unsigned(t_iSides * b), iEndCorner = unsigned(t_iSides * e); i < iEndCorner; ++i)
        {
            const unsigned v = unsigned(pCorners[i]);
            iOutside |= unsigned(v >= iPoints);
            iNear |= unsigned(v < s_iWindowPoints);
            if constexpr (t_iSides == 4)
                cMesh.SetQuadIndex(i / 4, i % 4, v);
            else
                cMesh.SetTriangleIndex(i / 3, i % 3, v);
        }
        if constexpr (t_bUVs)
            for (unsigned i = unsigned(t_iSides * b), iEndCorner = unsigned(t_iSides * e); i < iEndCorner; ++i)
            {
                const int t = cUVs.Value(pCorners, int(i));
                iNoUV |= unsigned(t < 0);
                if constexpr (t_iSides == 4)
                    cMesh.SetQuadTCI(i / 4, i % 4, unsigned(t));
                else
                    cMesh.SetTriangleTCI(i / 3, i % 3, unsigned(t));
            }
        if (iNear == 0)
            continue;
        for (int p = b; p < e; ++p)
        {
            unsigned iPolygonNear = 0;
            for (int k = 0; k < t_iSides; ++k)
                iPolygonNear |= unsigned(unsigned(pCorners[t_iSides * p + k]) < s_iWindowPoints);
            if (iPolygonNear != 0)
                iBits |= NoteWindowPolygon(aWindow, p);
        }
    }
    return iBits | (iOutside != 0 ? s_iOutside : 0u) | (iNoUV != 0 ? s_iNoUV : 0u);
}

/// The fans of packed polygons iBegin .. iEnd - 1, whose faces are numbered from f on: a
/// triangle around each polygon's first corner for every corner after its second, the
/// polygon's triangles after its first marked fake. The corners of all the run's faces are
/// written first and the marks after them, so that the corner loop reads the mesh's stores
/// and the polygon's corners without a byte store between them. With t_bUVs the faces' texture
/// coordinate indices go with their corners, s_iNoUV telling that some corner has none. With
/// bGuessed each polygon is checked before its faces are written: its run starts where the one
/// before it ends (the first at 0, the last ending with the corner array) and lies inside the
/// corner array, it has three corners or more and its fan fits the mesh's faces; a polygon
/// unlike that ends the run with s_iNotAsGuessed alone. Runs check their first polygon against
/// the last of the run before, which another thread may be checking at the time, so each checks
/// that its own corners lie inside before it reads them.
template <bool t_bUVs>
unsigned WritePackedPqxFans(const KPqxMesh &cPqx, bool bGuessed, const PqxCornerUVs *pUVs, Mesh &cMesh, int iBegin,
                            int iEnd, unsigned f, std::vector<int> &aWindow)
{
    const int *const pCorners = cPqx.GetPolygonVertices();
    const unsigned iPoints = unsigned(cPqx.GetControlPointsCount());
    const PqxCornerUVLookup cUVs = RunUVLookup<t_bUVs>(pUVs);
    const unsigned iFirstFace = f;
    unsigned iOutside = 0, iNoUV = 0, iBits = 0;
    int iStart = iBegin < iEnd ? cPqx.GetPolygonVertexStart(iBegin) : 0;
    const int64_t iCornerCount = cPqx.GetPolygonVertexCount(), iFaceCount = cMesh.FaceCount();
    if (bGuessed && iBegin < iEnd &&
        iStart != (iBegin == 0 ? 0
                               : int64_t(cPqx.GetPolygonVertexStart(iBegin - 1)) + cPqx.GetPolygonSize(iBegin - 1)))
        return s_iNotAsGuessed;
    for (int p = iBegin; p < iEnd; ++p)
    {
        const int iSize = cPqx.GetPolygonSize(p);
        if (bGuessed && (cPqx.GetPolygonVertexStart(p) != iStart || iStart < 0 || iSize < 3 ||
                         iSize > iCornerCount - iStart || int64_t(f) + iSize - 2 > iFaceCount))
            return s_iNotAsGuessed;
        const int *const pRun = pCorners + iStart;
        const unsigned iCentre = unsigned(pRun[0]);
        unsigned iNear = unsigned(iCentre < s_iWindowPoints);
        iOutside |= unsigned(iCentre >= iPoints);
        unsigned iPrevious = unsigned(pRun[1]);
        iNear |= unsigned(iPrevious < s_iWindowPoints);
        iOutside |= unsigned(iPrevious >= iPoints);
        int tCentre = 0, tPrevious = 0;
        if constexpr (t_bUVs)
        {
            tCentre = cUVs.Value(pCorners, iStart);
            tPrevious = cUVs.Value(pCorners, iStart + 1);
            iNoUV |= unsigned(tCentre < 0) | unsigned(tPrevious < 0);
        }
        for (int j = 2; j < iSize; ++j, ++f)
        {
            const unsigned v = unsigned(pRun[j]);
            iNear |= unsigned(v < s_iWindowPoints);
            iOutside |= unsigned(v >= iPoints);
            cMesh.SetTriangleIndex(f, 0, iCentre);
            cMesh.SetTriangleIndex(f, 1, iPrevious);
            cMesh.SetTriangleIndex(f, 2, v);
            iPrevious = v;
            if constexpr (t_bUVs)
            {
                const int t = cUVs.Value(pCorners, iStart + j);
                iNoUV |= unsigned(t < 0);
                cMesh.SetTriangleTCI(f, 0, unsigned(tCentre));
                cMesh.SetTriangleTCI(f, 1, unsigned(tPrevious));
                cMesh.SetTriangleTCI(f, 2, unsigned(t));
                tPrevious = t;
            }
        }
        if (iNear != 0)
            iBits |= NoteWindowPolygon(aWindow, p);
        iStart += iSize;
    }
    if (bGuessed && iEnd == cPqx.GetPolygonCount() && iStart != iCornerCount)
        return s_iNotAsGuessed;
    f = iFirstFace;
    for (int p = iBegin; p < iEnd; ++p)
    {
        const unsigned iFans = unsigned(cPqx.GetPolygonSize(p) - 2);
        for (unsigned j = 1; j < iFans; ++j)
            cMesh.SetFakeTriangle(f + j, true);
        f += iFans;
    }
    return iBits | (iOutside != 0 ? s_iOutside : 0u) | (iNoUV != 0 ? s_iNoUV : 0u);
}

/// fRun(iBegin, iEnd, f, aWindow) over runs of polygons that cover them all, f being the run's
/// first face, on all threads for a large mesh, and the bits of all its results. Each run's
/// first face follows from the fan sizes of the polygons before it. The polygons each run
/// notes in its aWindow end up in aWindow in run order, so ascending as the runs note them.
template <class RunStep>
unsigned ForEachPqxPolygonRun(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const RunStep &fRun,
                              std::vector<int> &aWindow)
{
    const int iPolygons = cPqx.GetPolygonCount();
    if (iPolygons < s_iParallelFacePolygons || omp_get_max_threads() == 1)
        return fRun(0, iPolygons, 0u, aWindow);
    const int iRuns = (iPolygons + s_iPolygonRun - 1) / s_iPolygonRun;
    std::vector<unsigned> aFirstFace(size_t(iRuns), 0);
    std::vector<std::vector<int>> aRunWindows(static_cast<size_t>(iRuns));
    if (cSurvey.m_iKind == MeshImporter::faceMixed)
    {
#pragma omp parallel for schedule(static)
        for (int r = 1; r < iRuns; ++r)
        {
            unsigned iFaces = 0;
            for (int p = (r - 1) * s_iPolygonRun; p < r * s_iPolygonRun; ++p)
                iFaces += unsigned(cPqx.GetPolygonSize(p) - 2);
            aFirstFace[size_t(r)] = iFaces;
        }
        for (int r = 1; r < iRuns; ++r)
            aFirstFace[size_t(r)] += aFirstFace[size_t(r) - 1];
    }
    else
        for (int r = 0; r < iRuns; ++r)
            aFirstFace[size_t(r)] = unsigned(r * s_iPolygonRun);
    unsigned iBits = 0;
#pragma omp parallel for schedule(dynamic, 4) reduction(| : iBits)
    for (int r = 0; r < iRuns; ++r)
        iBits |= fRun(r * s_iPolygonRun, std::min(iPolygons, (r + 1) * s_iPolygonRun), aFirstFace[size_t(r)],
                      aRunWindows[size_t(r)]);
    try
    {
        for (const std::vector<int> &aRun : aRunWindows)
            aWindow.insert(aWindow.end(), aRun.begin(), aRun.end());
    }
    catch (const std::bad_alloc &)
    {
        iBits |= s_iWindowLost;
    }
    return iBits;
}

} // namespace

PqxPolygonSurvey GuessPqxPolygons(const KPqxMesh &cPqx)
{
    const int64_t iPolygons = cPqx.GetPolygonCount(), iCornerCount = cPqx.GetPolygonVertexCount();
    PqxPolygonSurvey cGuess;
    cGuess.m_bGuessed = true;
    cGuess.m_iFaces = iPolygons;
    if (iPolygons > 0 && iCornerCount == 4 * iPolygons)
        cGuess.m_iKind = MeshImporter::faceQuads;
    else if (iPolygons > 0 && iCornerCount == 3 * iPolygons)
        cGuess.m_iKind = MeshImporter::faceTriangles;
    else if (iPolygons > 0 && iCornerCount > 3 * iPolygons)
    {
        // Polygons of three corners or more, packed, make as many fan triangles as they have
        // corners beyond their first two.
        cGuess.m_iKind = MeshImporter::faceMixed;
        cGuess.m_iFaces = iCornerCount - 2 * iPolygons;
    }
    return cGuess;
}

PqxPolygonSurvey SurveyPqxPolygons(const KPqxMesh &cPqx)
{
    const int iPolygons = cPqx.GetPolygonCount();
    const int64_t iCornerCount = cPqx.GetPolygonVertexCount();
    bool bDegenerate = false, bInside = true, bPacked = true, bThree = false, bFour = false, bMore = false;
    int64_t iNext = 0, iFans = 0;
    // Flags gathered without branches: the loop reads the records once, at memory speed.
    for (int p = 0; p < iPolygons; ++p)
    {
        const int64_t iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
        bDegenerate |= iSize < 3;
        bInside &= iStart >= 0 && iStart + iSize <= iCornerCount;
        bPacked &= iStart == iNext;
        bThree |= iSize == 3;
        bFour |= iSize == 4;
        bMore |= iSize > 4;
        iNext = iStart + iSize;
        iFans += iSize - 2;
    }
    PqxPolygonSurvey cSurvey;
    cSurvey.m_bDegenerate = bDegenerate;
    cSurvey.m_bRunsInside = bInside;
    cSurvey.m_bPacked = bPacked;
    if (iPolygons == 0)
        return cSurvey;
    cSurvey.m_iKind = bMore || (bThree && bFour) ? MeshImporter::faceMixed
                      : bFour                    ? MeshImporter::faceQuads
                                                 : MeshImporter::faceTriangles;
    cSurvey.m_iFaces = cSurvey.m_iKind == MeshImporter::faceMixed ? iFans : iPolygons;
    return cSurvey;
}

namespace {

/// `WritePqxFaceCorners` for faces of t_iSides corners, with texture coordinate indices when
/// t_bUVs: the bits of every face.
template <int t_iSides, bool t_bUVs>
unsigned WritePqxFaceCornersOf(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const PqxCornerUVs *pUVs,
                               Mesh &cMesh, std::vector<int> &aWindow)
{
    Mesh *const pMesh = &cMesh;
    if (cSurvey.m_iKind != MeshImporter::faceMixed && (cSurvey.m_bGuessed || cSurvey.m_bPacked))
        return ForEachPqxPolygonRun(
            cPqx, cSurvey,
            [&cPqx, &cSurvey, pUVs, pMesh](int iBegin, int iEnd, unsigned, std::vector<int> &aRunWindow) {
                return WritePackedPqxRun<t_iSides, t_bUVs>(cPqx, cSurvey.m_bGuessed, pUVs, *pMesh, iBegin, iEnd,
                                                           aRunWindow);
            },
            aWindow);
    if constexpr (t_iSides == 3)
        if (cSurvey.m_iKind == MeshImporter::faceMixed && (cSurvey.m_bGuessed || cSurvey.m_bPacked))
            return ForEachPqxPolygonRun(
                cPqx, cSurvey,
                [&cPqx, &cSurvey, pUVs, pMesh](int iBegin, int iEnd, unsigned f, std::vector<int> &aRunWindow) {
                    return WritePackedPqxFans<t_bUVs>(cPqx, cSurvey.m_bGuessed, pUVs, *pMesh, iBegin, iEnd, f,
                                                      aRunWindow);
                },
                aWindow);
    // Captured by value: the loops store unsigned corners, which could otherwise alias them.
    const int *const pCorners = cPqx.GetPolygonVertices();
    const unsigned iPoints = unsigned(cPqx.GetControlPointsCount());
    // Each face gives s_iOutside when one of its corners names no control point, s_iNoUV when
    // one has no texture coordinate, s_iInWindow when one names a point of the winding check's
    // window.
    const auto fFace = [pCorners, iPoints, pUVs, pMesh](unsigned f, int iStart, const int *aCorners, bool bFake) {
        unsigned iBits = 0;
        for (unsigned k = 0; k < unsigned(t_iSides); ++k)
        {
            const int v = pCorners[iStart + aCorners[k]];
            iBits |= unsigned(v) >= iPoints ? s_iOutside : 0u;
            iBits |= unsigned(v) < s_iWindowPoints ? s_iInWindow : 0u;
            if constexpr (t_iSides == 4)
                pMesh->SetQuadIndex(f, k, unsigned(v));
            else
                pMesh->SetTriangleIndex(f, k, unsigned(v));
            if constexpr (t_bUVs)
            {
                const int t = pUVs->CheckedCornerIndex(pCorners, iStart, aCorners[k]);
                iBits |= t < 0 ? s_iNoUV : 0u;
                if constexpr (t_iSides == 4)
                    pMesh->SetQuadTCI(f, k, unsigned(t));
                else
                    pMesh->SetTriangleTCI(f, k, unsigned(t));
            }
            else
                (void)pUVs;
        }
        if (bFake)
            pMesh->SetFakeTriangle(f, true);
        return iBits;
    };
    return ForEachPqxPolygonRun(
        cPqx, cSurvey,
        [&](int iBegin, int iEnd, unsigned f, std::vector<int> &aRunWindow) {
            return ForEachPqxFace<t_iSides>(cPqx, cSurvey, iBegin, iEnd, f, fFace, aRunWindow);
        },
        aWindow);
}

} // namespace

PqxFaceCorners WritePqxFaceCorners(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const PqxCornerUVs *pUVs,
                                   Mesh &cMesh, PqxFaceFinds &cFinds)
{
    const bool bQuads = cSurvey.m_iKind == MeshImporter::faceQuads;
    std::vector<int> &aWindow = cFinds.m_aWindowPolygons;
    aWindow.clear();
    const unsigned iBits = pUVs ? (bQuads ? WritePqxFaceCornersOf<4, true>(cPqx, cSurvey, pUVs, cMesh, aWindow)
                                          : WritePqxFaceCornersOf<3, true>(cPqx, cSurvey, pUVs, cMesh, aWindow))
                                : (bQuads ? WritePqxFaceCornersOf<4, false>(cPqx, cSurvey, nullptr, cMesh, aWindow)
                                          : WritePqxFaceCornersOf<3, false>(cPqx, cSurvey, nullptr, cMesh, aWindow));
    cFinds.m_bEveryCornerUV = pUVs && (iBits & s_iNoUV) == 0;
    cFinds.m_bWindowListed = (iBits & s_iWindowLost) == 0;
    return (iBits & s_iNotAsGuessed) != 0 ? PqxFaceCorners::notAsGuessed
           : (iBits & s_iOutside) != 0    ? PqxFaceCorners::outside
                                          : PqxFaceCorners::written;
}

void ClearPqxFaceUVs(Mesh &cMesh)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < cMesh.SideCount(); ++k)
            if (bQuads)
                cMesh.SetQuadTCI(f, k, 0);
            else
                cMesh.SetTriangleTCI(f, k, 0);
}

} // namespace kalvex::meshimport
