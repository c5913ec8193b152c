#pragma once
// Small faces with known corners for the surface point, selector and hit list tests: a unit
// quad and a right triangle in the plane z = 0, facing +z, each corner with its own normal
// and texture coordinate so that interpolation shows.

#include "TC.h"
#include "Vector.h"
#include "mesh/XMesh.h"
#include "support/TestMeshes.h"

#include <memory>
#include <vector>

namespace kalvex::test {

/// Corner normals, distinct and tilted, so that a normal taken from one corner or from the
/// face shows against the interpolated one.
inline const std::vector<Vector> &SurfaceCornerNormals()
{
    static const std::vector<Vector> s_aNormals = {Vector(0.0f, 0.0f, 1.0f), Vector(0.6f, 0.0f, 0.8f),
                                                   Vector(0.0f, 0.6f, 0.8f), Vector(-0.6f, 0.0f, 0.8f)};
    return s_aNormals;
}

/// Quad (0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0) shifted by the offset, or the triangle of
/// its first three corners; texture coordinate k of corner k is (k, 10 k).
inline std::unique_ptr<XMesh> SurfaceFace(bool bQuad, const Vector &cOffset = Vector())
{
    const std::vector<Vector> aCorners = {Vector(0, 0, 0), Vector(1, 0, 0), bQuad ? Vector(1, 1, 0) : Vector(0, 1, 0),
                                          Vector(0, 1, 0)};
    const unsigned n = bQuad ? 4 : 3;
    auto pMesh = std::make_unique<XMesh>(1u, n, 0u, n, bQuad);
    for (unsigned k = 0; k < n; ++k)
    {
        pMesh->SetVertexPosition(k, aCorners[k] + cOffset);
        pMesh->SetVertexNormal(k, SurfaceCornerNormals()[k]);
        pMesh->VertexTC(k) = TC(float(k), 10.0f * float(k));
        if (bQuad)
        {
            pMesh->SetQuadIndex(0, k, k);
            pMesh->SetQuadTCI(0, k, k);
        }
        else
        {
            pMesh->SetTriangleIndex(0, k, k);
            pMesh->SetTriangleTCI(0, k, k);
        }
    }
    return pMesh;
}

} // namespace kalvex::test
