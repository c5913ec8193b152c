#pragma once
// Meshes and helpers of the symmetry, mirror and unsubdivision tests: a geometry owning a
// chain of levels, small named meshes that are symmetric in shape as well as in connectivity
// (so a partner can be found by geometry alone, independently of the walk), and the
// brute-force partner of a face: the face whose centroid is the mirror image of its own.

#include "Kernel.h"
#include "mesh/GeometryTestSupport.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kalvex::test {

/// The geometry fixture of the mesh tests, its geometry named as a body.
struct SymmetryGeometry : GeometryFixture
{
    SymmetryGeometry() { m_pGeometry->SetName(QStringLiteral("Body")); }
};

/// The quads of a level as a plain mesh (faces and positions), to make a level the lowest
/// level of another geometry.
inline PlainMesh PlainFromLevel(const XSubdivisionLevel &cLevel)
{
    PlainMesh m;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        m.m_aPositions.push_back(cLevel.VertexPosition(v));
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        m.m_aFaces.push_back({cLevel.QuadIndex(f, 0), cLevel.QuadIndex(f, 1), cLevel.QuadIndex(f, 2), cLevel.QuadIndex(f, 3)});
    return m;
}

/// The unit cube moved so that its centre is the origin: symmetric across all three planes.
inline PlainMesh CentredCube()
{
    PlainMesh m = Cube();
    for (Vector &p : m.m_aPositions)
        p = p - Vector(0.5f, 0.5f, 0.5f);
    return m;
}

/// Two unit cubes side by side, sharing nothing; the first centred on the origin.
inline PlainMesh TwoCubes()
{
    PlainMesh m = CentredCube();
    const PlainMesh cSecond = CentredCube();
    for (const Vector &p : cSecond.m_aPositions)
        m.m_aPositions.push_back(p + Vector(3.0f, 0.0f, 0.0f));
    for (const auto &aFace : cSecond.m_aFaces)
        m.m_aFaces.push_back({aFace[0] + 8, aFace[1] + 8, aFace[2] + 8, aFace[3] + 8});
    return m;
}

/// An nx × ny grid in the plane z = 0 centred on the origin (symmetric across x = 0 and y = 0).
inline PlainMesh CentredGrid(unsigned nx, unsigned ny)
{
    PlainMesh m = Grid(nx, ny);
    for (Vector &p : m.m_aPositions)
        p = p - Vector(0.5f * float(nx), 0.5f * float(ny), 0.0f);
    return m;
}

/// Two pentagons sharing the edge 0–1 on the plane x = 0, mirror images of each other; as
/// fans the left one starts at vertex 0 and the right one at vertex 1, so the fans do not
/// mirror each other until the right one is re-fanned.
inline PlainMesh TwoPentagons()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0),   Vector(0, 1, 0),   Vector(-1, 1.5f, 0), Vector(-2, 0.5f, 0),
                      Vector(-1, -0.5f, 0), Vector(1, 1.5f, 0), Vector(2, 0.5f, 0),  Vector(1, -0.5f, 0)};
    m.m_aFaces = {{0, 1, 2, 3, 4}, {1, 0, 7, 6, 5}};
    return m;
}

/// A pentagon and a hexagon sharing the edge 0–1.
inline PlainMesh PentagonAndHexagon()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0),   Vector(0, 1, 0),  Vector(-1, 1.5f, 0), Vector(-2, 0.5f, 0), Vector(-1, -0.5f, 0),
                      Vector(1, 1.5f, 0), Vector(2, 1, 0), Vector(2, 0, 0),     Vector(1, -0.5f, 0)};
    m.m_aFaces = {{0, 1, 2, 3, 4}, {1, 0, 8, 7, 6, 5}};
    return m;
}

/// The reflection across the plane through the origin normal to the world axis.
inline Vector Reflect(const Vector &p, unsigned iAxis)
{
    Vector q = p;
    q[iAxis] = -q[iAxis];
    return q;
}

inline Vector FaceCentroid(const XSubdivisionLevel &cLevel, unsigned f)
{
    const unsigned s = cLevel.SideCount();
    Vector c;
    for (unsigned k = 0; k < s; ++k)
        c = c + (s == 4 ? cLevel.QuadVertexPosition(f, k) : cLevel.TriangleVertexPosition(f, k));
    return c * (1.0f / float(s));
}

/// The face whose centroid lies nearest to the mirror image of the face's centroid.
inline unsigned GeometricPartner(const XSubdivisionLevel &cLevel, unsigned f, unsigned iAxis)
{
    const Vector cTarget = Reflect(FaceCentroid(cLevel, f), iAxis);
    unsigned iBest = 0;
    float fBest = std::numeric_limits<float>::max();
    for (unsigned g = 0; g < cLevel.FaceCount(); ++g)
    {
        const float fDistance = (FaceCentroid(cLevel, g) - cTarget).LengthSquare();
        if (fDistance < fBest)
        {
            fBest = fDistance;
            iBest = g;
        }
    }
    return iBest;
}

/// Two adjacent faces on either side of the plane normal to the axis: the first face below
/// the plane with a neighbour above it, and that neighbour.
inline std::pair<unsigned, unsigned> SeedsAcross(const XSubdivisionLevel &cLevel, unsigned iAxis)
{
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        if (FaceCentroid(cLevel, f)[iAxis] >= 0.0f)
            continue;
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned a = cLevel.QuadAdjacency(f, k);
            if (a != 0xFFFFFFFFu && FaceCentroid(cLevel, a / 4)[iAxis] > 0.0f)
                return {f, a / 4};
        }
    }
    return {0u, 0u};
}

inline bool Near(const Vector &a, const Vector &b, float fTolerance = 1e-4f)
{
    return (a - b).Length() <= fTolerance;
}

} // namespace kalvex::test
