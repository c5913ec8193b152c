#include "MeshImporterFaces.h"

#include "MeshImporterCornerUVs.h"

#include "Mesh.h"

#include "geometry/KPqxMesh.h"

#include <omp.h>

#include <algorithm>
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
/// corner has no texture coordinate.
constexpr unsigned s_iOutside = 1, s_iNotAsGuessed = 2, s_iNoUV = 4;

/// fFace(f, iStart, aCorners, bFake) for each face of polygons iBegin .. iEnd - 1, numbered
/// from f on, and the bits of all its results: iStart is where the polygon's run begins in the
/// corner array, aCorners the places of the face's corners within that run (t_iSides of them),
/// bFake whether the face is a fan triangle after its polygon's first. Packed runs of one size
/// are not looked up; guessed ones are checked polygon by polygon, a polygon unlike the guess
/// adding s_iNotAsGuessed.
template <int t_iSides, class FaceStep>
unsigned ForEachPqxFace(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, int iBegin, int iEnd, unsigned f,
                        const FaceStep &fFace)
{
    unsigned iBits = 0;
    if (t_iSides == 4 || cSurvey.m_iKind != MeshImporter::faceMixed)
    {
        if (cSurvey.m_bGuessed)
            for (int p = iBegin; p < iEnd; ++p, ++f)
            {
                const bool bAsGuessed =
                    cPqx.GetPolygonVertexStart(p) == p * t_iSides && cPqx.GetPolygonSize(p) == t_iSides;
                iBits |= fFace(f, p * t_iSides, s_aQuadCorners, false) | (bAsGuessed ? 0u : s_iNotAsGuessed);
            }
        else if (cSurvey.m_bPacked)
            for (int p = iBegin; p < iEnd; ++p, ++f)
                iBits |= fFace(f, p * t_iSides, s_aQuadCorners, false);
        else
            for (int p = iBegin; p < iEnd; ++p, ++f)
                iBits |= fFace(f, cPqx.GetPolygonVertexStart(p), s_aQuadCorners, false);
        return iBits;
    }
    for (int p = iBegin; p < iEnd; ++p)
    {
        const int iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
        for (int j = 2; j < iSize; ++j, ++f)
        {
            const int aFan[3] = {0, j - 1, j};
            iBits |= fFace(f, iStart, aFan, j > 2);
        }
    }
    return iBits;
}

/// fRun(iBegin, iEnd, f) over runs of polygons that cover them all, f being the run's first
/// face, on all threads for a large mesh, and the bits of all its results. Each run's first
/// face follows from the fan sizes of the polygons before it.
template <class RunStep>
unsigned ForEachPqxPolygonRun(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const RunStep &fRun)
{
    const int iPolygons = cPqx.GetPolygonCount();
    if (iPolygons < s_iParallelFacePolygons || omp_get_max_threads() == 1)
        return fRun(0, iPolygons, 0u);
    const int iRuns = (iPolygons + s_iPolygonRun - 1) / s_iPolygonRun;
    std::vector<unsigned> aFirstFace(size_t(iRuns), 0);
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
        iBits |= fRun(r * s_iPolygonRun, std::min(iPolygons, (r + 1) * s_iPolygonRun), aFirstFace[size_t(r)]);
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
                               Mesh &cMesh)
{
    // Captured by value: the loops store unsigned corners, which could otherwise alias them.
    const int *const pCorners = cPqx.GetPolygonVertices();
    const unsigned iPoints = unsigned(cPqx.GetControlPointsCount());
    Mesh *const pMesh = &cMesh;
    // Each face gives s_iOutside when one of its corners names no control point, s_iNoUV when
    // one has no texture coordinate.
    const auto fFace = [pCorners, iPoints, pUVs, pMesh](unsigned f, int iStart, const int *aCorners, bool bFake) {
        unsigned iBits = 0;
        for (unsigned k = 0; k < unsigned(t_iSides); ++k)
        {
            const int v = pCorners[iStart + aCorners[k]];
            iBits |= unsigned(v) >= iPoints ? s_iOutside : 0u;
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
    return ForEachPqxPolygonRun(cPqx, cSurvey, [&](int iBegin, int iEnd, unsigned f) {
        return ForEachPqxFace<t_iSides>(cPqx, cSurvey, iBegin, iEnd, f, fFace);
    });
}

} // namespace

PqxFaceCorners WritePqxFaceCorners(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const PqxCornerUVs *pUVs,
                                   Mesh &cMesh, bool &bEveryCornerUV)
{
    const bool bQuads = cSurvey.m_iKind == MeshImporter::faceQuads;
    const unsigned iBits = pUVs ? (bQuads ? WritePqxFaceCornersOf<4, true>(cPqx, cSurvey, pUVs, cMesh)
                                          : WritePqxFaceCornersOf<3, true>(cPqx, cSurvey, pUVs, cMesh))
                                : (bQuads ? WritePqxFaceCornersOf<4, false>(cPqx, cSurvey, nullptr, cMesh)
                                          : WritePqxFaceCornersOf<3, false>(cPqx, cSurvey, nullptr, cMesh));
    bEveryCornerUV = pUVs && (iBits & s_iNoUV) == 0;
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
