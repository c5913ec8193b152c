#pragma once
// Small named meshes for the subdivision tests and benchmarks, as plain polygon lists: the
// closed cube, open grids, two triangles, quad and triangle fans around a pole, and random
// quad and polygon meshes (open and closed) from a seed. Also a brute-force adjacency built
// from the corners alone, the reference for the adjacency the levels store or derive.

#include "Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace kalvex::test {

struct PlainMesh
{
    std::vector<Vector> m_aPositions;
    std::vector<std::vector<uint32_t>> m_aFaces; ///< corners of each polygon, in order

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
inline std::vector<uint32_t> BruteForceAdjacency(const std::vector<std::vector<uint32_t>> &aFaces, unsigned iStride,
                                                 bool bTriangleSides = false)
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

inline PlainMesh Cube()
{
    PlainMesh m;
    for (int i = 0; i < 8; ++i)
        m.m_aPositions.push_back(Vector(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
    // Outward-facing, counter-clockwise seen from outside.
    m.m_aFaces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return m;
}

/// nx × ny quads on [0, nx] × [0, ny], vertex (i, j) = j × (nx + 1) + i.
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

/// Two triangles sharing the edge 1–2.
inline PlainMesh TwoTriangles()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(1, 1, 0.5f)};
    m.m_aFaces = {{0, 1, 2}, {2, 1, 3}};
    return m;
}

/// n quads around the pole 0 (an open disk): quad i = (0, ring i, outer i, ring i + 1).
inline PlainMesh QuadFan(unsigned n)
{
    PlainMesh m;
    m.m_aPositions.push_back(Vector(0, 0, 0.3f));
    const float fStep = 6.2831853f / float(n);
    for (unsigned i = 0; i < n; ++i)
        m.m_aPositions.push_back(Vector(std::cos(fStep * i), std::sin(fStep * i), 0.0f));
    for (unsigned i = 0; i < n; ++i)
        m.m_aPositions.push_back(Vector(2.0f * std::cos(fStep * (i + 0.5f)), 2.0f * std::sin(fStep * (i + 0.5f)), -0.2f));
    for (unsigned i = 0; i < n; ++i)
        m.m_aFaces.push_back({0, 1 + i, 1 + n + i, 1 + (i + 1) % n});
    return m;
}

/// n triangles around the pole 0: triangle i = (0, ring i, ring i + 1).
inline PlainMesh TriangleFan(unsigned n)
{
    PlainMesh m;
    m.m_aPositions.push_back(Vector(0, 0, 0.3f));
    const float fStep = 6.2831853f / float(n);
    for (unsigned i = 0; i < n; ++i)
        m.m_aPositions.push_back(Vector(std::cos(fStep * i), std::sin(fStep * i), 0.0f));
    for (unsigned i = 0; i < n; ++i)
        m.m_aFaces.push_back({0, 1 + i, 1 + (i + 1) % n});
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
                const float r = 3.0f + std::cos(v);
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

} // namespace kalvex::test
