// The vertex normals of the concrete mesh: each face's unit normal is added into a sum per
// vertex, in face order, and every sum is normalised once and packed into its vertex. Fan
// triangles of one polygon share one polygon normal, and an unevenly scaled object gets the
// normals of its scaled surface.
//
// Small meshes take one serial pass over the faces. Large ones compute the face normals in
// parallel, then add them per vertex range (mesh/CornerBuckets.h): every vertex is summed by
// one thread, in the same face order as the serial pass, so the normals are bit for bit the
// same for any number of threads.
#include "mesh/XMesh.h"

#include "Error.h"
#include "LogFile.h"
#include "Transformation.h"
#include "app/ApplicationServices.h"
#include "mesh/CornerBuckets.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/StoreGrowth.h"

#include <QtCore/QCoreApplication>

#include <omp.h>

using namespace kalvex;

namespace {

/// Faces and vertices between two progress steps.
constexpr unsigned s_iProgressEvery = 16;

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

    const unsigned iVertexCount = VertexCount();
    Store<Vector> aSums("mesh normalcalc");
    if (!detail::GrowStore(aSums, iVertexCount, false))
    {
        utils::LogFile::Log(QStringLiteral("Calculate normals failed.\n"));
        return;
    }
    const unsigned iFaceCount = FaceCount();
    const uint64_t iCorners = uint64_t(SideCount()) * iFaceCount;
    if (!detail::CornerBuckets::Worthwhile(iCorners) || !RecalculateNormalsParallel(aSums, cFactor))
        RecalculateNormalsSerial(aSums, cFactor);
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

bool XMesh::RecalculateNormalsParallel(Store<Vector> &aSums, const Vector &cFactor)
{
    const unsigned iFaceCount = FaceCount();
    const unsigned iSides = SideCount();
    const unsigned iVertexCount = VertexCount();
    detail::CornerBuckets cBuckets;
    Store<Vector> aFaceNormals("mesh face normals");
    if (!detail::GrowStore(aFaceNormals, iFaceCount, false) || !cBuckets.Build(m_aIndices.Items(), iSides * iFaceCount, iVertexCount))
        return false;

    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals..."), cBuckets.BucketCount() + 1, 1);
    Vector *pFaceNormals = aFaceNormals.Items();
    const int iFaces = int(iFaceCount);
    if (Type() != typeTriangle)
    {
#pragma omp parallel for schedule(static)
        for (int f = 0; f < iFaces; ++f)
            pFaceNormals[f] = UnitQuadNormal(*this, unsigned(f));
    }
    else
    {
        // Fake triangles before the first ordinary one belong to no polygon: they add nothing.
        unsigned iLeading = 0;
        while (IsFakeTriangle(iLeading))
            pFaceNormals[iLeading++] = Vector();
        // Each polygon's first triangle writes the normal of all its triangles.
#pragma omp parallel for schedule(static)
        for (int f = int(iLeading); f < iFaces; ++f)
        {
            if (IsFakeTriangle(unsigned(f)))
                continue;
            const Vector n = PolygonNormal(*this, unsigned(f));
            for (unsigned g = unsigned(f); g == unsigned(f) || IsFakeTriangle(g); ++g)
                pFaceNormals[g] = n;
        }
    }
    cServices.ProgressAdd();

    Vector *pSums = aSums.Items();
    const uint32_t *pIndices = m_aIndices.Items();
    const int iBuckets = int(cBuckets.BucketCount());
#pragma omp parallel for schedule(dynamic, 1)
    for (int b = 0; b < iBuckets; ++b)
    {
        if (omp_get_thread_num() == 0)
            cServices.ProgressAdd();
        const uint32_t *pEnd = cBuckets.End(unsigned(b));
        if (iSides == 4)
            for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd; ++p)
                pSums[pIndices[*p]] += pFaceNormals[*p / 4];
        else
            for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd; ++p)
                pSums[pIndices[*p]] += pFaceNormals[*p / 3];
        const uint32_t iLast = cBuckets.EndVertex(unsigned(b));
        for (uint32_t v = cBuckets.FirstVertex(unsigned(b)); v < iLast; ++v)
        {
            Vector n = pSums[v] * cFactor;
            SetVertexNormal(v, n.Normalize());
        }
    }
    cServices.ProgressEnd();
    return true;
}
