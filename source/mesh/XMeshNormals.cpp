// The vertex normals of the concrete mesh: one pass over the faces adds each face's unit
// normal into a full-precision sum per vertex, then a parallel pass normalises every sum
// once and packs it into the vertex. Fan triangles of one polygon share one polygon normal,
// and an unevenly scaled object gets the normals of its scaled surface.
#include "mesh/XMesh.h"

#include "Error.h"
#include "LogFile.h"
#include "Transformation.h"
#include "objectmodel/ApplicationServices.h"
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
            {
                Vector cSum;
                unsigned iCount = 0;
                for (unsigned g = f; g == f || IsFakeTriangle(g); ++g)
                {
                    const Vector n = UnitTriangleNormal(*this, g);
                    if (n.LengthSquare() > 0.0f)
                    {
                        cSum += n;
                        ++iCount;
                    }
                }
                if (iCount > 0)
                    cSum /= float(iCount);
                cPolygonNormal = cSum;
            }
            for (unsigned k = 0; k < 3; ++k)
                aSums[TriangleIndex(f, k)] += cPolygonNormal;
        }
    }
    cServices.ProgressEnd();

    // Each vertex is read and written by one thread only; the sums are final, so the result
    // does not depend on the number of threads.
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals (2)..."),
                            iVertexCount / s_iProgressEvery, iVertexCount / s_iProgressEvery / 100);
    const int iCount = int(iVertexCount);
#pragma omp parallel for schedule(static)
    for (int v = 0; v < iCount; ++v)
    {
        if (omp_get_thread_num() == 0 && v % s_iProgressEvery == 0)
            cServices.ProgressAdd();
        Vector n = aSums[unsigned(v)] * cFactor;
        SetVertexNormal(unsigned(v), n.Normalize());
    }
    cServices.ProgressEnd();

    m_bNormalsValid = true;
}
