#pragma once
// Builds small test meshes from polygon lists: triangle topologies hold each polygon as a fan
// (first triangle ordinary, the rest fake), quad topologies one quad per polygon. The
// adjacency is found by brute force, joining sides run in opposite directions.

#include "Topology.h"

#include <vector>

namespace kalvex::test {

using PolygonList = std::vector<std::vector<unsigned>>;

/// Writes the polygons into the topology (its face type decides fans or quads) and links
/// the sides. TC indices, when present, equal the vertex indices. Returns the face count.
inline unsigned BuildFans(Topology &cMesh, const PolygonList &aPolygons)
{
    const bool bQuads = cMesh.Type() != Topology::typeTriangle;
    unsigned iFaces = 0;
    for (const auto &aPolygon : aPolygons)
        iFaces += bQuads ? 1 : unsigned(aPolygon.size()) - 2;
    cMesh.SetFaceCount(iFaces);
    const bool bTCI = (cMesh.FaceComponents() & Topology::compTCI) != 0;

    unsigned f = 0;
    for (const auto &aPolygon : aPolygons)
    {
        if (bQuads)
        {
            for (unsigned k = 0; k < 4; ++k)
            {
                cMesh.SetQuadIndex(f, k, aPolygon[k]);
                if (bTCI)
                    cMesh.SetQuadTCI(f, k, aPolygon[k]);
            }
            ++f;
            continue;
        }
        for (unsigned k = 0; k + 2 < aPolygon.size(); ++k, ++f)
        {
            const unsigned aCorners[3] = {aPolygon[0], aPolygon[k + 1], aPolygon[k + 2]};
            for (unsigned c = 0; c < 3; ++c)
            {
                cMesh.SetTriangleIndex(f, c, aCorners[c]);
                if (bTCI)
                    cMesh.SetTriangleTCI(f, c, aCorners[c]);
            }
            cMesh.SetFakeTriangle(f, k > 0);
        }
    }

    // Side s of a quad runs from corner s to s + 1; side s of a triangle from corner s + 1 to s + 2.
    const unsigned n = cMesh.SideCount();
    auto fIndex = [&](unsigned g, unsigned k) { return bQuads ? cMesh.QuadIndex(g, k % 4) : cMesh.TriangleIndex(g, k % 3); };
    auto fStart = [&](unsigned s) { return bQuads ? s : s + 1; };
    auto fSet = [&](unsigned g, unsigned s, unsigned v) {
        if (bQuads)
            cMesh.SetQuadAdjacency(g, s, v);
        else
            cMesh.SetTriangleAdjacency(g, s, v);
    };
    for (unsigned g = 0; g < iFaces; ++g)
        for (unsigned s = 0; s < n; ++s)
        {
            fSet(g, s, 0xFFFFFFFFu);
            const unsigned a = fIndex(g, fStart(s)), b = fIndex(g, fStart(s) + 1);
            for (unsigned h = 0; h < iFaces; ++h)
                for (unsigned r = 0; r < n && h != g; ++r)
                    if (fIndex(h, fStart(r)) == b && fIndex(h, fStart(r) + 1) == a)
                        fSet(g, s, n * h + r);
        }
    return iFaces;
}

/// A polygon of n corners numbered from iFirst.
inline std::vector<unsigned> Polygon(unsigned n, unsigned iFirst = 0)
{
    std::vector<unsigned> aCorners(n);
    for (unsigned k = 0; k < n; ++k)
        aCorners[k] = iFirst + k;
    return aCorners;
}

} // namespace kalvex::test
