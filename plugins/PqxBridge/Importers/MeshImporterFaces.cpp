#include "MeshImporterFaces.h"

#include "MeshImporterCornerUVs.h"

#include "Mesh.h"

#include "geometry/KPqxMesh.h"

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

/// fFace(f, iStart, aCorners, bFake) for each face of polygons iBegin .. iEnd - 1, numbered
/// from f on: iStart is where the polygon's run begins in the corner array, aCorners the
/// places of the face's corners within that run (three or four by the kind), bFake whether the
/// face is a fan triangle after its polygon's first. Packed runs of one size are not looked up.
template <class FaceStep>
void ForEachPqxFace(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, int iBegin, int iEnd, unsigned f,
                    FaceStep &fFace)
{
    if (cSurvey.m_iKind != MeshImporter::faceMixed)
    {
        const int iSides = cSurvey.m_iKind == MeshImporter::faceQuads ? 4 : 3;
        for (int p = iBegin; p < iEnd; ++p, ++f)
            fFace(f, cSurvey.m_bPacked ? p * iSides : cPqx.GetPolygonVertexStart(p), s_aQuadCorners, false);
        return;
    }
    for (int p = iBegin; p < iEnd; ++p)
    {
        const int iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
        for (int j = 2; j < iSize; ++j, ++f)
        {
            const int aFan[3] = {0, j - 1, j};
            fFace(f, iStart, aFan, j > 2);
        }
    }
}

/// fRun(iBegin, iEnd, f) over runs of polygons that cover them all, f being the run's first
/// face, on all threads for a large mesh; true when every run gave true. Each run's first face
/// follows from the fan sizes of the polygons before it.
template <class RunStep>
bool ForEachPqxPolygonRun(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const RunStep &fRun)
{
    const int iPolygons = cPqx.GetPolygonCount();
    if (iPolygons < s_iParallelFacePolygons)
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
    bool bAll = true;
#pragma omp parallel for schedule(dynamic, 4) reduction(&& : bAll)
    for (int r = 0; r < iRuns; ++r)
    {
        const bool bRun = fRun(r * s_iPolygonRun, std::min(iPolygons, (r + 1) * s_iPolygonRun), aFirstFace[size_t(r)]);
        bAll = bAll && bRun;
    }
    return bAll;
}

} // namespace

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

bool WritePqxFaceCorners(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, Mesh &cMesh)
{
    const int *pCorners = cPqx.GetPolygonVertices();
    const unsigned iPoints = unsigned(cPqx.GetControlPointsCount());
    if (cSurvey.m_iKind == MeshImporter::faceQuads)
        return ForEachPqxPolygonRun(cPqx, cSurvey, [&](int iBegin, int iEnd, unsigned f) {
            bool bOutside = false;
            auto fQuad = [&](unsigned iFace, int iStart, const int *aCorners, bool) {
                for (unsigned k = 0; k < 4; ++k)
                {
                    const int v = pCorners[iStart + aCorners[k]];
                    bOutside |= unsigned(v) >= iPoints;
                    cMesh.SetQuadIndex(iFace, k, unsigned(v));
                }
            };
            ForEachPqxFace(cPqx, cSurvey, iBegin, iEnd, f, fQuad);
            return !bOutside;
        });
    return ForEachPqxPolygonRun(cPqx, cSurvey, [&](int iBegin, int iEnd, unsigned f) {
        bool bOutside = false;
        auto fTriangle = [&](unsigned iFace, int iStart, const int *aCorners, bool bFake) {
            for (unsigned k = 0; k < 3; ++k)
            {
                const int v = pCorners[iStart + aCorners[k]];
                bOutside |= unsigned(v) >= iPoints;
                cMesh.SetTriangleIndex(iFace, k, unsigned(v));
            }
            if (bFake)
                cMesh.SetFakeTriangle(iFace, true);
        };
        ForEachPqxFace(cPqx, cSurvey, iBegin, iEnd, f, fTriangle);
        return !bOutside;
    });
}

void WritePqxFaceUVs(const KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey, const PqxCornerUVs &cUVs, Mesh &cMesh)
{
    const int *pCorners = cPqx.GetPolygonVertices();
    const bool bQuads = cSurvey.m_iKind == MeshImporter::faceQuads;
    ForEachPqxPolygonRun(cPqx, cSurvey, [&](int iBegin, int iEnd, unsigned f) {
        auto fFace = [&](unsigned iFace, int iStart, const int *aCorners, bool) {
            for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
            {
                const unsigned t = unsigned(cUVs.CheckedCornerIndex(pCorners, iStart, aCorners[k]));
                if (bQuads)
                    cMesh.SetQuadTCI(iFace, k, t);
                else
                    cMesh.SetTriangleTCI(iFace, k, t);
            }
        };
        ForEachPqxFace(cPqx, cSurvey, iBegin, iEnd, f, fFace);
        return true;
    });
}

} // namespace kalvex::meshimport
