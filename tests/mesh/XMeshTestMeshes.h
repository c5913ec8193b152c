#pragma once
// Small concrete meshes for the change-record, symmetry, enumeration, selection and pick
// tests: grids, fans, a cube and two mirrored squares. Each face's sides are linked to the
// side that runs the other way between the same two vertices; sides without such a partner
// stay open.

#include "mesh/XMesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex::test {

using FaceList = std::vector<std::vector<unsigned>>;

/// A concrete mesh of the positions and faces (all quads or all triangles), linked.
inline std::unique_ptr<XMesh> MakeMesh(const std::vector<Vector> &aPositions, const FaceList &aFaces)
{
    const bool bQuads = !aFaces.empty() && aFaces[0].size() == 4;
    auto pMesh = std::make_unique<XMesh>(unsigned(aFaces.size()), unsigned(aPositions.size()), 0u, 0u, bQuads);
    for (unsigned v = 0; v < aPositions.size(); ++v)
        pMesh->SetVertexPosition(v, aPositions[v]);
    const unsigned iSides = pMesh->SideCount();
    // Quad side k joins corners k and k + 1; triangle side k lies opposite corner k.
    auto fSide = [&](unsigned f, unsigned s) {
        const unsigned a = iSides == 4 ? s : (s + 1) % 3;
        return std::make_pair(aFaces[f][a], aFaces[f][(a + 1) % iSides]);
    };
    std::map<std::pair<unsigned, unsigned>, unsigned> aSides;
    for (unsigned f = 0; f < aFaces.size(); ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            if (iSides == 4)
                pMesh->SetQuadIndex(f, k, aFaces[f][k]);
            else
                pMesh->SetTriangleIndex(f, k, aFaces[f][k]);
            aSides[fSide(f, k)] = f * iSides + k;
        }
    for (unsigned f = 0; f < aFaces.size(); ++f)
        for (unsigned s = 0; s < iSides; ++s)
        {
            const auto cSide = fSide(f, s);
            const auto it = aSides.find({cSide.second, cSide.first});
            const unsigned iValue = it == aSides.end() ? Topology::s_iNoNeighbour : it->second;
            if (iSides == 4)
                pMesh->SetQuadAdjacency(f, s, iValue);
            else
                pMesh->SetTriangleAdjacency(f, s, iValue);
        }
    return pMesh;
}

/// nx × ny unit quads in the plane z = 0; face y·nx + x has the corners (x, y), (x + 1, y),
/// (x + 1, y + 1), (x, y + 1); vertex (x, y) is y·(nx + 1) + x.
inline std::unique_ptr<XMesh> QuadGrid(unsigned nx, unsigned ny)
{
    std::vector<Vector> aPositions;
    for (unsigned y = 0; y <= ny; ++y)
        for (unsigned x = 0; x <= nx; ++x)
            aPositions.emplace_back(float(x), float(y), 0.0f);
    FaceList aFaces;
    for (unsigned y = 0; y < ny; ++y)
        for (unsigned x = 0; x < nx; ++x)
        {
            const unsigned v = y * (nx + 1) + x;
            aFaces.push_back({v, v + 1, v + nx + 2, v + nx + 1});
        }
    return MakeMesh(aPositions, aFaces);
}

/// n quads around vertex 0 (closed: a full ring; open: a fan with two border edges). Quad i
/// is (0, edge vertex i, diagonal vertex i, edge vertex i + 1); edge vertices are 1 to n (or
/// n + 1 when open), diagonal vertices follow them.
inline std::unique_ptr<XMesh> QuadFan(unsigned n, bool bClosed)
{
    const unsigned iEdges = bClosed ? n : n + 1;
    const float fStep = (bClosed ? 6.2831853f : 3.1415926f) / float(n);
    std::vector<Vector> aPositions{Vector(0.0f, 0.0f, 0.0f)};
    for (unsigned i = 0; i < iEdges; ++i)
        aPositions.emplace_back(std::cos(fStep * float(i)), std::sin(fStep * float(i)), 0.0f);
    for (unsigned i = 0; i < n; ++i)
        aPositions.emplace_back(1.5f * std::cos(fStep * (float(i) + 0.5f)), 1.5f * std::sin(fStep * (float(i) + 0.5f)), 0.0f);
    FaceList aFaces;
    for (unsigned i = 0; i < n; ++i)
        aFaces.push_back({0, 1 + i, 1 + iEdges + i, 1 + (i + 1) % iEdges});
    return MakeMesh(aPositions, aFaces);
}

/// n triangles around vertex 0, closed or open; triangle i is (0, i + 1, next edge vertex).
inline std::unique_ptr<XMesh> TriangleFan(unsigned n, bool bClosed)
{
    const unsigned iEdges = bClosed ? n : n + 1;
    const float fStep = (bClosed ? 6.2831853f : 3.1415926f) / float(n);
    std::vector<Vector> aPositions{Vector(0.0f, 0.0f, 0.0f)};
    for (unsigned i = 0; i < iEdges; ++i)
        aPositions.emplace_back(std::cos(fStep * float(i)), std::sin(fStep * float(i)), 0.0f);
    FaceList aFaces;
    for (unsigned i = 0; i < n; ++i)
        aFaces.push_back({0, 1 + i, 1 + (i + 1) % iEdges});
    return MakeMesh(aPositions, aFaces);
}

/// The unit cube of six outward-facing quads.
inline std::unique_ptr<XMesh> Cube()
{
    std::vector<Vector> aPositions;
    for (unsigned i = 0; i < 8; ++i)
        aPositions.emplace_back(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    return MakeMesh(aPositions, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

} // namespace kalvex::test
