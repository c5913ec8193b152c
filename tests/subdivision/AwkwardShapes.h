#pragma once
// Meshes that are not clean closed surfaces, as artists' models often are not: faces wound
// against the others, open fans or single faces meeting at one vertex, parts touching at a
// corner or standing apart, polygons beside quads and triangles; with a few clean ones for
// comparison. The level tests subdivide them all.

#include "support/TestMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvex::test {

namespace awkward {

inline PlainMesh Moved(PlainMesh cMesh, const Vector &cBy)
{
    for (Vector &p : cMesh.m_aPositions)
        p = p + cBy;
    return cMesh;
}

/// The two meshes as one; b's vertex iShared (if any) becomes a's vertex iOnto.
inline PlainMesh Joined(const PlainMesh &a, const PlainMesh &b, int iShared = -1, uint32_t iOnto = 0)
{
    PlainMesh cJoined = a;
    std::vector<uint32_t> aNumber;
    for (uint32_t v = 0; v < b.m_aPositions.size(); ++v)
    {
        if (int(v) == iShared)
        {
            aNumber.push_back(iOnto);
            continue;
        }
        aNumber.push_back(uint32_t(cJoined.m_aPositions.size()));
        cJoined.m_aPositions.push_back(b.m_aPositions[v]);
    }
    for (const auto &aFace : b.m_aFaces)
    {
        std::vector<uint32_t> aCorners;
        for (uint32_t v : aFace)
            aCorners.push_back(aNumber[v]);
        cJoined.m_aFaces.push_back(aCorners);
    }
    return cJoined;
}

/// A closed prism: an n-gon at the bottom (vertices 0 to n − 1), one on top, quads between.
inline PlainMesh Prism(unsigned n)
{
    PlainMesh m;
    for (unsigned z = 0; z < 2; ++z)
        for (unsigned i = 0; i < n; ++i)
        {
            const float fAngle = 6.2831853f * float(i) / float(n);
            m.m_aPositions.push_back(Vector(std::cos(fAngle), std::sin(fAngle) * 0.8f, float(z) * 1.5f + 0.1f * float(i % 2)));
        }
    std::vector<uint32_t> aBottom, aTop;
    for (unsigned i = 0; i < n; ++i)
    {
        aBottom.push_back(n - 1 - i);
        aTop.push_back(n + i);
        m.m_aFaces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
    }
    m.m_aFaces.push_back(aBottom);
    m.m_aFaces.push_back(aTop);
    return m;
}

inline PlainMesh Flipped(PlainMesh cMesh, size_t iFace)
{
    std::reverse(cMesh.m_aFaces[iFace].begin(), cMesh.m_aFaces[iFace].end());
    return cMesh;
}

/// b moved so that its vertex iShared lies on a's vertex iOnto and becomes it: the two
/// parts touch at that one vertex.
inline PlainMesh TouchingAt(const PlainMesh &a, uint32_t iOnto, PlainMesh b, uint32_t iShared)
{
    const Vector cBy = a.m_aPositions[iOnto] - b.m_aPositions[iShared];
    for (Vector &p : b.m_aPositions)
        p = p + cBy;
    return Joined(a, b, int(iShared), iOnto);
}

/// Turned half a turn about the x axis: an open fan then covers the other half plane, below.
inline PlainMesh Turned(PlainMesh cMesh)
{
    for (Vector &p : cMesh.m_aPositions)
        p = Vector(p.x, -p.y, -p.z);
    return cMesh;
}

} // namespace awkward

struct NamedMesh
{
    const char *m_pName;
    PlainMesh m_cMesh;
};

inline std::vector<NamedMesh> AwkwardShapes()
{
    using namespace awkward;
    const PlainMesh cPentagon{{Vector(0, 0, 0), Vector(1, -0.5f, 0.2f), Vector(1.6f, 0.3f, 0), Vector(1, 1.2f, -0.1f),
                               Vector(0.2f, 0.9f, 0.3f)},
                              {Polygon(5)}};
    const PlainMesh cSquare{{Vector(0, 0, 0), Vector(1, 0, 0.3f), Vector(1, 1, 0), Vector(0, 1, -0.2f)}, {Polygon(4)}};
    const PlainMesh cOpenPolygons{{Vector(0, 0, 0), Vector(1, 0, 0.2f), Vector(1.5f, 1, 0), Vector(0.5f, 2, -0.3f),
                                   Vector(-0.5f, 1, 0), Vector(2, 0, 0.4f), Vector(2.5f, 1, 0), Vector(2, 2, 0.5f)},
                                  {{0, 1, 2, 3, 4}, {1, 5, 6, 2}, {2, 6, 7}}};
    return {
        {"closed cube", Cube()},
        {"open grid", Grid(4, 3)},
        {"closed triangle sphere", TriangleSphere(5, 7)},
        {"open pentagon, quad and triangle", cOpenPolygons},
        {"closed prism of two heptagons and quads", Prism(7)},
        {"closed prism touched at a corner by a fan of triangles", Joined(Prism(5), TriangleFan(3, true), 1, 0)},
        // Two faces that run their shared edge the same way are not joined along it: each
        // corner of the turned face lies on two such open sides on either side of it.
        {"cube with one face wound the other way", Flipped(Cube(), 2)},
        {"triangle sphere with one face wound the other way", Flipped(TriangleSphere(5, 7), 9)},
        {"prism with its hexagon wound the other way", Flipped(Prism(6), 6)},
        // Open fans and single faces meeting at one vertex: four border sides there.
        {"two open quad fans sharing their pole", Joined(QuadFan(6, false), Turned(QuadFan(5, false)), 0, 0)},
        {"two open triangle fans sharing their pole", Joined(TriangleFan(6, false), Turned(TriangleFan(7, false)), 0, 0)},
        {"two quads touching at one corner", TouchingAt(cSquare, 2, cSquare, 0)},
        {"a pentagon and a square touching at one corner", TouchingAt(cPentagon, 2, cSquare, 0)},
        {"two separate cubes", Joined(Cube(), Moved(Cube(), Vector(3, 1, 0)))},
        {"two separate triangle spheres", Joined(TriangleSphere(4, 6), Moved(TriangleSphere(4, 6), Vector(0, 0, 5)))},
    };
}

} // namespace kalvex::test
