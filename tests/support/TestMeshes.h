#pragma once
// The one set of small named meshes that the mesh and subdivision tests and the benchmarks
// share, as plain polygon lists: the closed cube, open grids, two triangles, quad and
// triangle fans around a pole (closed, or open with two border edges), and seeded random
// meshes (open planes with holes, closed tori, quads only or mixed with triangles and
// hexagons). Beside them: a brute-force adjacency from the corners alone (the reference for
// what levels store or derive) and the writers that put a list into a concrete mesh or a
// topology, plus the large grids of the benchmarks, filled without any polygon list.
// Everything is inline and lives in kalvex::test, so any number of test files may include it.

#include "Mesh.h"
#include "Topology.h"
#include "Vector.h"
#include "mesh/XMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace kalvex::test {

using PolygonList = std::vector<std::vector<uint32_t>>;

struct PlainMesh
{
    std::vector<Vector> m_aPositions;
    PolygonList m_aFaces; ///< corners of each polygon, in order

    unsigned SideCount() const
    {
        // 4 or 3 when every face has that many sides, else 0.
        if (m_aFaces.empty())
            return 0;
        const size_t n = m_aFaces[0].size();
        for (const auto &aFace : m_aFaces)
            if (aFace.size() != n)
                return 0;
        return n == 3 || n == 4 ? unsigned(n) : 0;
    }
    std::vector<uint32_t> FlatCorners() const
    {
        std::vector<uint32_t> aCorners;
        for (const auto &aFace : m_aFaces)
            aCorners.insert(aCorners.end(), aFace.begin(), aFace.end());
        return aCorners;
    }
    /// The mesh's extent (largest side of the bounding box).
    float Size() const
    {
        Vector cMin = m_aPositions[0], cMax = m_aPositions[0];
        for (const Vector &p : m_aPositions)
            for (int i = 0; i < 3; ++i)
            {
                cMin[i] = std::min(cMin[i], p[i]);
                cMax[i] = std::max(cMax[i], p[i]);
            }
        return std::max({cMax.x - cMin.x, cMax.y - cMin.y, cMax.z - cMin.z});
    }
};

/// Per face side (side j from corner j to j + 1): iStride × neighbour + its side, or
/// 0xFFFFFFFF. Triangle sides are numbered by the opposite corner when bTriangleSides.
inline std::vector<uint32_t> BruteForceAdjacency(const PolygonList &aFaces, unsigned iStride, bool bTriangleSides = false)
{
    auto SideOf = [&](size_t n, unsigned j) { return bTriangleSides && n == 3 ? (j + 2) % 3 : j; };
    std::map<std::pair<uint32_t, uint32_t>, std::vector<std::pair<uint32_t, unsigned>>> aEdges;
    for (uint32_t f = 0; f < aFaces.size(); ++f)
        for (unsigned j = 0; j < aFaces[f].size(); ++j)
            aEdges[{aFaces[f][j], aFaces[f][(j + 1) % aFaces[f].size()]}].push_back({f, j});
    std::vector<uint32_t> aAdjacency;
    for (uint32_t f = 0; f < aFaces.size(); ++f)
    {
        const size_t iBase = aAdjacency.size();
        aAdjacency.resize(iBase + aFaces[f].size(), 0xFFFFFFFFu);
        for (unsigned j = 0; j < aFaces[f].size(); ++j)
        {
            const auto it = aEdges.find({aFaces[f][(j + 1) % aFaces[f].size()], aFaces[f][j]});
            if (it == aEdges.end() || it->second.size() != 1)
                continue;
            const auto [g, s] = it->second[0];
            aAdjacency[iBase + SideOf(aFaces[f].size(), j)] = iStride * g + SideOf(aFaces[g].size(), s);
        }
    }
    return aAdjacency;
}

/// The unit cube of six quads, outward-facing, counter-clockwise seen from outside.
inline PlainMesh Cube()
{
    PlainMesh m;
    for (int i = 0; i < 8; ++i)
        m.m_aPositions.push_back(Vector(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
    m.m_aFaces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return m;
}

/// nx × ny unit quads in the plane z = 0; face y·nx + x has the corners (x, y), (x + 1, y),
/// (x + 1, y + 1), (x, y + 1); vertex (x, y) is y·(nx + 1) + x.
inline PlainMesh Grid(unsigned nx, unsigned ny)
{
    PlainMesh m;
    for (unsigned j = 0; j <= ny; ++j)
        for (unsigned i = 0; i <= nx; ++i)
            m.m_aPositions.push_back(Vector(float(i), float(j), 0.0f));
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const uint32_t v = j * (nx + 1) + i;
            m.m_aFaces.push_back({v, v + 1, v + nx + 2, v + nx + 1});
        }
    return m;
}

/// The grid of `Grid` with every quad split into the triangles (c0, c1, c2) and (c0, c2, c3):
/// face 2·q and 2·q + 1 come from quad q.
inline PlainMesh TriangleGrid(unsigned nx, unsigned ny)
{
    PlainMesh m = Grid(nx, ny);
    PolygonList aTriangles;
    for (const auto &aQuad : m.m_aFaces)
    {
        aTriangles.push_back({aQuad[0], aQuad[1], aQuad[2]});
        aTriangles.push_back({aQuad[0], aQuad[2], aQuad[3]});
    }
    m.m_aFaces = aTriangles;
    return m;
}

/// Two triangles sharing the edge 1–2.
inline PlainMesh TwoTriangles()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(1, 1, 0.5f)};
    m.m_aFaces = {{0, 1, 2}, {2, 1, 3}};
    return m;
}

/// The pole 0 raised above a ring of edge vertices 1, 2, … on the unit circle: the whole
/// circle when closed (n vertices), half of it when open (n + 1 vertices, so the fan has two
/// border edges at the pole).
inline void AddPoleAndRing(PlainMesh &m, unsigned n, bool bClosed)
{
    m.m_aPositions.push_back(Vector(0, 0, 0.3f));
    const unsigned iEdges = bClosed ? n : n + 1;
    const float fStep = (bClosed ? 6.2831853f : 3.1415926f) / float(n);
    for (unsigned i = 0; i < iEdges; ++i)
        m.m_aPositions.push_back(Vector(std::cos(fStep * float(i)), std::sin(fStep * float(i)), 0.0f));
}

/// n quads around the pole 0: quad i = (0, edge vertex i, outer vertex i, edge vertex i + 1);
/// the outer vertices follow the edge vertices, lower and further out between them.
inline PlainMesh QuadFan(unsigned n, bool bClosed = true)
{
    PlainMesh m;
    AddPoleAndRing(m, n, bClosed);
    const unsigned iEdges = bClosed ? n : n + 1;
    const float fStep = (bClosed ? 6.2831853f : 3.1415926f) / float(n);
    for (unsigned i = 0; i < n; ++i)
        m.m_aPositions.push_back(
            Vector(2.0f * std::cos(fStep * (float(i) + 0.5f)), 2.0f * std::sin(fStep * (float(i) + 0.5f)), -0.2f));
    for (unsigned i = 0; i < n; ++i)
        m.m_aFaces.push_back({0, 1 + i, 1 + iEdges + i, 1 + (i + 1) % iEdges});
    return m;
}

/// n triangles around the pole 0: triangle i = (0, edge vertex i, edge vertex i + 1).
inline PlainMesh TriangleFan(unsigned n, bool bClosed = true)
{
    PlainMesh m;
    AddPoleAndRing(m, n, bClosed);
    const unsigned iEdges = bClosed ? n : n + 1;
    for (unsigned i = 0; i < n; ++i)
        m.m_aFaces.push_back({0, 1 + i, 1 + (i + 1) % iEdges});
    return m;
}

/// A regular closed grid of nx × ny quads on a torus (major radius 2, minor 1), laid out as
/// `Grid`: face y·nx + x has the corners (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1) with
/// indices taken modulo nx and ny; vertex (x, y) is y·nx + x. Every vertex has valence 4.
inline PlainMesh TorusGrid(unsigned nx, unsigned ny)
{
    PlainMesh m;
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const float u = 6.2831853f * float(i) / float(nx), v = 6.2831853f * float(j) / float(ny);
            const float r = 2.0f + std::cos(v);
            m.m_aPositions.push_back(Vector(r * std::cos(u), r * std::sin(u), std::sin(v)));
        }
    auto V = [&](unsigned i, unsigned j) { return (j % ny) * nx + (i % nx); };
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
            m.m_aFaces.push_back({V(i, j), V(i + 1, j), V(i + 1, j + 1), V(i, j + 1)});
    return m;
}

/// A closed triangle sphere of radius 1 around the origin: the poles 0 (top) and 1 (bottom)
/// and iRings rings of iSegments vertices between them (ring r, segment s is vertex
/// 2 + r·iSegments + s); 2·iSegments·iRings triangles, outward-facing.
inline PlainMesh TriangleSphere(unsigned iRings, unsigned iSegments)
{
    PlainMesh m;
    const float fPi = 3.14159265358979f;
    m.m_aPositions.push_back(Vector(0.0f, 0.0f, 1.0f));
    m.m_aPositions.push_back(Vector(0.0f, 0.0f, -1.0f));
    for (unsigned r = 0; r < iRings; ++r)
    {
        const float fTheta = fPi * float(r + 1) / float(iRings + 1);
        for (unsigned i = 0; i < iSegments; ++i)
        {
            const float fPhi = 2.0f * fPi * float(i) / float(iSegments);
            m.m_aPositions.push_back(
                Vector(std::sin(fTheta) * std::cos(fPhi), std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta)));
        }
    }
    auto V = [iSegments](unsigned r, unsigned i) { return 2 + r * iSegments + i % iSegments; };
    for (unsigned i = 0; i < iSegments; ++i)
        m.m_aFaces.push_back({0, V(0, i), V(0, i + 1)});
    for (unsigned r = 0; r + 1 < iRings; ++r)
        for (unsigned i = 0; i < iSegments; ++i)
        {
            m.m_aFaces.push_back({V(r, i), V(r + 1, i), V(r + 1, i + 1)});
            m.m_aFaces.push_back({V(r, i), V(r + 1, i + 1), V(r, i + 1)});
        }
    for (unsigned i = 0; i < iSegments; ++i)
        m.m_aFaces.push_back({1, V(iRings - 1, i + 1), V(iRings - 1, i)});
    return m;
}

/// A grid of nx × ny cells, open (a plane with some cells removed) or closed (a torus), with
/// jittered positions. With bPolygons some pairs of neighbouring cells become one hexagon and
/// some cells two triangles; otherwise every cell stays a quad.
inline PlainMesh RandomMesh(unsigned iSeed, bool bClosed, bool bPolygons, unsigned nx = 9, unsigned ny = 7)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> cJitter(-0.2f, 0.2f);
    std::uniform_int_distribution<int> cDice(0, 9);
    PlainMesh m;
    const unsigned iColumns = bClosed ? nx : nx + 1, iRows = bClosed ? ny : ny + 1;
    for (unsigned j = 0; j < iRows; ++j)
        for (unsigned i = 0; i < iColumns; ++i)
        {
            if (bClosed)
            {
                const float u = 6.2831853f * float(i) / float(nx), v = 6.2831853f * float(j) / float(ny);
                const float r = 2.0f + std::cos(v);
                m.m_aPositions.push_back(Vector(r * std::cos(u) + cJitter(cRandom) * 0.5f,
                                                r * std::sin(u) + cJitter(cRandom) * 0.5f,
                                                std::sin(v) + cJitter(cRandom) * 0.5f));
            }
            else
                m.m_aPositions.push_back(
                    Vector(float(i) + cJitter(cRandom), float(j) + cJitter(cRandom), cJitter(cRandom) * 2.0f));
        }
    auto V = [&](unsigned i, unsigned j) { return uint32_t((j % iRows) * iColumns + (i % iColumns)); };
    std::vector<bool> aUsed(nx * ny, false);
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            if (aUsed[j * nx + i])
                continue;
            aUsed[j * nx + i] = true;
            const int iRoll = cDice(cRandom);
            // Holes in the open mesh, two cells apart so that no two touch at a corner.
            if (!bClosed && iRoll <= 4 && i % 3 == 1 && j % 3 == 1)
                continue;
            if (bPolygons && iRoll <= 2 && i + 1 < nx && !aUsed[j * nx + i + 1])
            {
                aUsed[j * nx + i + 1] = true;
                m.m_aFaces.push_back({V(i, j), V(i + 1, j), V(i + 2, j), V(i + 2, j + 1), V(i + 1, j + 1), V(i, j + 1)});
                continue;
            }
            if (bPolygons && iRoll >= 8)
            {
                m.m_aFaces.push_back({V(i, j), V(i + 1, j), V(i + 1, j + 1)});
                m.m_aFaces.push_back({V(i, j), V(i + 1, j + 1), V(i, j + 1)});
                continue;
            }
            m.m_aFaces.push_back({V(i, j), V(i + 1, j), V(i + 1, j + 1), V(i, j + 1)});
        }
    // Drop vertices no face uses, so every vertex has a face.
    std::vector<uint32_t> aRenumber(m.m_aPositions.size(), 0xFFFFFFFFu);
    std::vector<Vector> aKept;
    for (auto &aFace : m.m_aFaces)
        for (uint32_t &v : aFace)
        {
            if (aRenumber[v] == 0xFFFFFFFFu)
            {
                aRenumber[v] = uint32_t(aKept.size());
                aKept.push_back(m.m_aPositions[v]);
            }
            v = aRenumber[v];
        }
    m.m_aPositions = aKept;
    return m;
}

/// A polygon of n corners numbered from iFirst.
inline std::vector<uint32_t> Polygon(unsigned n, unsigned iFirst = 0)
{
    std::vector<uint32_t> aCorners(n);
    for (unsigned k = 0; k < n; ++k)
        aCorners[k] = iFirst + k;
    return aCorners;
}

/// A concrete mesh of the list (all quads or all triangles), each face side linked to the
/// side that runs the other way between the same two vertices; sides without such a partner
/// stay open.
inline std::unique_ptr<XMesh> MakeXMesh(const PlainMesh &cPlain)
{
    const auto &aPositions = cPlain.m_aPositions;
    const auto &aFaces = cPlain.m_aFaces;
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

inline std::unique_ptr<XMesh> MakeXMesh(const std::vector<Vector> &aPositions, const PolygonList &aFaces)
{
    return MakeXMesh(PlainMesh{aPositions, aFaces});
}

/// Writes the polygons into the topology: triangle topologies hold each polygon as a fan
/// (first triangle ordinary, the rest fake), quad topologies one quad per polygon. TC
/// indices, when present, equal the vertex indices. The sides are linked by brute force,
/// joining sides run in opposite directions. Returns the face count.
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

/// The large square grids of the benchmarks, written straight into a mesh sized for them
/// ((iCells + 1)² vertices, iCells² quads). Vertex (x, y) is y·(iCells + 1) + x at
/// (x, y, 0) × fStep; with bNormalsAndTCs also the normal (0, 0, 1) and the texture
/// coordinate (x, y) × fStep of the same number.
inline void SetGridVertices(Mesh &cMesh, unsigned iCells, float fStep, bool bNormalsAndTCs)
{
    const unsigned iPoints = iCells + 1;
    for (unsigned y = 0; y < iPoints; ++y)
        for (unsigned x = 0; x < iPoints; ++x)
        {
            const unsigned v = y * iPoints + x;
            cMesh.SetVertexPosition(v, Vector(float(x) * fStep, float(y) * fStep, 0.0f));
            if (!bNormalsAndTCs)
                continue;
            cMesh.SetVertexNormal(v, Vector(0.0f, 0.0f, 1.0f));
            cMesh.VertexTC(v) = TC(float(x) * fStep, float(y) * fStep);
        }
}

/// Quad (x, y) has corners (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1); with bTCIndices
/// each corner's texture-coordinate index is its vertex index. No side links.
inline void SetGridCorners(Topology &cMesh, unsigned iCells, bool bTCIndices)
{
    const unsigned iPoints = iCells + 1;
    for (unsigned y = 0; y < iCells; ++y)
        for (unsigned x = 0; x < iCells; ++x)
        {
            const unsigned f = y * iCells + x;
            const unsigned v = y * iPoints + x;
            const unsigned aCorners[4] = {v, v + 1, v + 1 + iPoints, v + iPoints};
            for (unsigned k = 0; k < 4; ++k)
            {
                cMesh.SetQuadIndex(f, k, aCorners[k]);
                if (bTCIndices)
                    cMesh.SetQuadTCI(f, k, aCorners[k]);
            }
        }
}

/// The corners as SetGridCorners writes them and the side links: side k runs from corner k
/// to corner k + 1, so the neighbour across side k meets the quad with side (k + 2) mod 4.
inline void SetGridQuads(Topology &cMesh, unsigned iCells, bool bTCIndices, uint32_t iNone = Topology::s_iNoNeighbour)
{
    SetGridCorners(cMesh, iCells, bTCIndices);
    for (unsigned y = 0; y < iCells; ++y)
        for (unsigned x = 0; x < iCells; ++x)
        {
            const unsigned f = y * iCells + x;
            cMesh.SetQuadAdjacency(f, 0, y > 0 ? 4 * (f - iCells) + 2 : iNone);
            cMesh.SetQuadAdjacency(f, 1, x + 1 < iCells ? 4 * (f + 1) + 3 : iNone);
            cMesh.SetQuadAdjacency(f, 2, y + 1 < iCells ? 4 * (f + iCells) + 0 : iNone);
            cMesh.SetQuadAdjacency(f, 3, x > 0 ? 4 * (f - 1) + 1 : iNone);
        }
}

/// UV-maps a mesh from its positions: one texture coordinate per vertex, (x, y) × fScale,
/// and every corner's texture-coordinate index its vertex index. A grid of n × n unit quads
/// with fScale 1/n lies on the one tile (0, 0) to (1, 1).
inline void MapTCsFromPositions(Mesh &cMesh, float fScale)
{
    if (!(cMesh.FaceComponents() & Topology::compTCI))
        cMesh.AddFaceComponent(Topology::compTCI);
    cMesh.SetTCCount(cMesh.VertexCount());
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
    {
        const Vector &p = cMesh.VertexPosition(v);
        cMesh.VertexTC(v) = TC(p.x * fScale, p.y * fScale);
    }
    const bool bQuads = cMesh.Type() != Topology::typeTriangle;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
        {
            if (bQuads)
                cMesh.SetQuadTCI(f, k, cMesh.QuadIndex(f, k));
            else
                cMesh.SetTriangleTCI(f, k, cMesh.TriangleIndex(f, k));
        }
}

} // namespace kalvex::test
