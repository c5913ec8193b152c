// The vertex normals of the concrete mesh: each face's unit normal is added into a sum per
// vertex, in face order, and every sum is normalised once and packed into its vertex. Fan
// triangles of one polygon share one polygon normal, and an unevenly scaled object gets the
// normals of its scaled surface.
//
// Small meshes take one serial pass over the faces. Large ones add the face normals per
// vertex range (mesh/CornerBuckets.h), in parallel: every vertex is summed by one thread, in
// the same face order as the serial pass, so the normals are bit for bit the same for any
// number of threads. The face normals are computed once, in parallel, into a per-face array;
// very large meshes are then summed in slabs of vertices, so that the grouped corners of one
// slab at a time are held. The parallel pass keeps its scratch (face normals, grouped corners,
// sums) from call to call on the calling thread: normals are recomputed after every stroke,
// and touching fresh memory would cost more than the pass itself.
#include "mesh/XMesh.h"

#include "Error.h"
#include "LogFile.h"
#include "Transformation.h"
#include "objectmodel/ApplicationServices.h"
#include "mesh/CornerBuckets.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/StoreGrowth.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

using namespace kalvex;

namespace {

/// Faces and vertices between two progress steps.
constexpr unsigned s_iProgressEvery = 16;
/// Corners of one slab of the parallel pass: the grouped corners take 4 bytes each.
constexpr uint64_t s_iSlabCorners = uint64_t(4) << 20;

Vector UnitQuadNormal(const XMesh &cMesh, unsigned f)
{
    const Vector &p0 = cMesh.QuadVertexPosition(f, 0);
    const Vector &p1 = cMesh.QuadVertexPosition(f, 1);
    const Vector &p2 = cMesh.QuadVertexPosition(f, 2);
    const Vector &p3 = cMesh.QuadVertexPosition(f, 3);
    Vector n = (p2 - p0) & (p3 - p1);
    return n.Normalize();
}

Vector UnitTriangleNormal(const XMesh &cMesh, unsigned f)
{
    const Vector &p0 = cMesh.TriangleVertexPosition(f, 0);
    const Vector &p1 = cMesh.TriangleVertexPosition(f, 1);
    const Vector &p2 = cMesh.TriangleVertexPosition(f, 2);
    Vector n = (p1 - p0) & (p2 - p0);
    return n.Normalize();
}

/// The normal each triangle gives its corners: the mean of the nonzero unit normals of the
/// polygon the triangle starts (itself and the fake triangles after it).
Vector PolygonNormal(const XMesh &cMesh, unsigned f)
{
    Vector cSum;
    unsigned iCount = 0;
    for (unsigned g = f; g == f || cMesh.IsFakeTriangle(g); ++g)
    {
        const Vector n = UnitTriangleNormal(cMesh, g);
        if (n.LengthSquare() > 0.0f)
        {
            cSum += n;
            ++iCount;
        }
    }
    if (iCount > 0)
        cSum /= float(iCount);
    return cSum;
}

/// The scratch of the parallel pass, kept per calling thread and listed in the block report.
struct ParallelScratch
{
    Store<Vector> m_aFaceNormals{"mesh face normals"};
    Store<Vector> m_aSums{"mesh normal sums"};
    detail::CornerBuckets m_cBuckets;
};

ParallelScratch &Scratch()
{
    thread_local ParallelScratch s_cScratch;
    return s_cScratch;
}

} // namespace

void XMesh::RecalculateNormals(bool)
{
    // A normal transforms with the inverse transpose of the object's scale: dividing by the
    // scale once more than the positions are multiplied by gives 1 / s² per axis.
    Vector cFactor(1.0f, 1.0f, 1.0f);
    if (Transformation *pTransformation = detail::OwnerTransformation(this))
    {
        const Vector cScale = pTransformation->Scale();
        cFactor.Set(1.0f / (cScale.x * cScale.x), 1.0f / (cScale.y * cScale.y), 1.0f / (cScale.z * cScale.z));
    }

    Store<Vector> aSums("mesh normalcalc");
    const uint64_t iCorners = uint64_t(SideCount()) * FaceCount();
    if (!detail::CornerBuckets::Worthwhile(iCorners) || !RecalculateNormalsParallel(aSums, cFactor))
    {
        if (!detail::GrowStore(aSums, VertexCount(), false))
        {
            utils::LogFile::Log(QStringLiteral("Calculate normals failed.\n"));
            return;
        }
        RecalculateNormalsSerial(aSums, cFactor);
    }
    m_bNormalsValid = true;
}

void XMesh::RecalculateNormalsSerial(Store<Vector> &aSums, const Vector &cFactor)
{
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    const unsigned iFaceCount = FaceCount();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals..."), iFaceCount / s_iProgressEvery,
                            iFaceCount / s_iProgressEvery / 100);
    if (Type() != typeTriangle)
    {
        for (unsigned f = 0; f < iFaceCount; ++f)
        {
            if (f % s_iProgressEvery == 0)
                cServices.ProgressAdd();
            const Vector n = UnitQuadNormal(*this, f);
            for (unsigned k = 0; k < 4; ++k)
                aSums[QuadIndex(f, k)] += n;
        }
    }
    else
    {
        // The fake triangles after an ordinary one continue its polygon: the whole polygon
        // gets the mean of its triangles' normals, so a flat n-gon is shaded as one face.
        Vector cPolygonNormal;
        for (unsigned f = 0; f < iFaceCount; ++f)
        {
            if (f % s_iProgressEvery == 0)
                cServices.ProgressAdd();
            if (!IsFakeTriangle(f))
                cPolygonNormal = PolygonNormal(*this, f);
            for (unsigned k = 0; k < 3; ++k)
                aSums[TriangleIndex(f, k)] += cPolygonNormal;
        }
    }
    cServices.ProgressEnd();

    const unsigned iVertexCount = VertexCount();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals (2)..."),
                            iVertexCount / s_iProgressEvery, iVertexCount / s_iProgressEvery / 100);
    for (unsigned v = 0; v < iVertexCount; ++v)
    {
        if (v % s_iProgressEvery == 0)
            cServices.ProgressAdd();
        Vector n = aSums[v] * cFactor;
        SetVertexNormal(v, n.Normalize());
    }
    cServices.ProgressEnd();
}

bool XMesh::RecalculateNormalsParallel(Store<Vector> &, const Vector &cFactor)
{
    ParallelScratch &cScratch = Scratch();
    Store<Vector> &aSums = cScratch.m_aSums;
    const unsigned iFaceCount = FaceCount();
    const unsigned iSides = SideCount();
    const unsigned iVertexCount = VertexCount();
    const uint64_t iCorners = uint64_t(iSides) * iFaceCount;
    const unsigned iSlabs = unsigned((iCorners + s_iSlabCorners - 1) / s_iSlabCorners);
    const bool bQuads = Type() != typeTriangle;

    // Each face's normal once, in parallel; triangles share their polygon's normal.
    Store<Vector> &aFaceNormals = cScratch.m_aFaceNormals;
    if (!detail::GrowStore(aFaceNormals, iFaceCount, true))
        return false;
    Vector *pNormals = aFaceNormals.Items();
    if (bQuads)
    {
#pragma omp parallel for schedule(static)
        for (int f = 0; f < int(iFaceCount); ++f)
            pNormals[f] = UnitQuadNormal(*this, unsigned(f));
    }
    else
    {
        // Fake triangles before the first ordinary one belong to no polygon: they add nothing.
        unsigned iLeading = 0;
        while (IsFakeTriangle(iLeading))
            pNormals[iLeading++] = Vector();
        // Each polygon's first triangle writes the normal of all its triangles.
#pragma omp parallel for schedule(static)
        for (int f = int(iLeading); f < int(iFaceCount); ++f)
        {
            if (IsFakeTriangle(unsigned(f)))
                continue;
            const Vector n = PolygonNormal(*this, unsigned(f));
            for (unsigned g = unsigned(f); g == unsigned(f) || IsFakeTriangle(g); ++g)
                pNormals[g] = n;
        }
    }
    const Vector *pFaceNormals = pNormals;

    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals..."), iSlabs, 1);
    // The sums of one slab; each bucket clears its own part before adding.
    if (!detail::GrowStore(aSums, uint32_t((uint64_t(iVertexCount) + iSlabs - 1) / iSlabs), true))
    {
        cServices.ProgressEnd();
        return false;
    }
    detail::CornerBuckets &cBuckets = cScratch.m_cBuckets;
    const uint32_t *pIndices = m_aIndices.Items();
    for (unsigned iSlab = 0; iSlab < iSlabs; ++iSlab)
    {
        const uint32_t iFirst = uint32_t(uint64_t(iVertexCount) * iSlab / iSlabs);
        const uint32_t iEnd = uint32_t(uint64_t(iVertexCount) * (iSlab + 1) / iSlabs);
        if (!cBuckets.Build(pIndices, uint32_t(iCorners), iFirst, iEnd))
        {
            cServices.ProgressEnd();
            return false;
        }
        Vector *pSums = aSums.Items();
        const int iBuckets = int(cBuckets.BucketCount());
#pragma omp parallel for schedule(dynamic, 1)
        for (int b = 0; b < iBuckets; ++b)
        {
            const uint32_t iBegin = cBuckets.FirstVertex(unsigned(b)), iLast = cBuckets.EndVertex(unsigned(b));
            std::fill(pSums + (iBegin - iFirst), pSums + (iLast - iFirst), Vector());
            const uint32_t *pEnd = cBuckets.End(unsigned(b));
            if (bQuads)
                for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd; ++p)
                    pSums[pIndices[*p] - iFirst] += pFaceNormals[*p / 4];
            else
                for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd; ++p)
                    pSums[pIndices[*p] - iFirst] += pFaceNormals[*p / 3];
            for (uint32_t v = iBegin; v < iLast; ++v)
            {
                Vector n = pSums[v - iFirst] * cFactor;
                SetVertexNormal(v, n.Normalize());
            }
        }
        cServices.ProgressAdd();
    }
    cServices.ProgressEnd();
    return true;
}
