#pragma once
// What the voxel tests measure on a triangle mesh: whether it is closed and
// consistently wound, its Euler characteristic, area and enclosed volume.

#include "Cellsculpt/VoxelVolume.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace kalvex::test {

/// The number of directed edges that do not appear exactly once with their
/// reverse also exactly once: 0 for a closed, consistently wound surface.
inline unsigned OpenOrMiswoundEdges(const VoxelTriangles &c)
{
    std::map<std::pair<uint32_t, uint32_t>, unsigned> aDirected;
    for (size_t t = 0; t + 2 < c.m_aIndices.size(); t += 3)
        for (unsigned k = 0; k < 3; ++k)
            ++aDirected[{c.m_aIndices[t + k], c.m_aIndices[t + (k + 1) % 3]}];
    unsigned iBad = 0;
    for (const auto &[cEdge, iCount] : aDirected)
    {
        const auto it = aDirected.find({cEdge.second, cEdge.first});
        if (iCount != 1 || it == aDirected.end() || it->second != 1)
            ++iBad;
    }
    return iBad;
}

/// The number of undirected edges used more often in one direction than in the
/// other: 0 for a closed, consistently wound surface, which may touch itself
/// along an edge.
inline unsigned UnbalancedEdges(const VoxelTriangles &c)
{
    std::map<std::pair<uint32_t, uint32_t>, int> aBalance;
    for (size_t t = 0; t + 2 < c.m_aIndices.size(); t += 3)
        for (unsigned k = 0; k < 3; ++k)
        {
            const uint32_t a = c.m_aIndices[t + k], b = c.m_aIndices[t + (k + 1) % 3];
            aBalance[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
        }
    unsigned iBad = 0;
    for (const auto &cEntry : aBalance)
        iBad += cEntry.second != 0 ? 1 : 0;
    return iBad;
}

/// V − E + F.
inline long EulerCharacteristic(const VoxelTriangles &c)
{
    std::set<std::pair<uint32_t, uint32_t>> aEdges;
    for (size_t t = 0; t + 2 < c.m_aIndices.size(); t += 3)
        for (unsigned k = 0; k < 3; ++k)
        {
            const uint32_t a = c.m_aIndices[t + k], b = c.m_aIndices[t + (k + 1) % 3];
            aEdges.insert({std::min(a, b), std::max(a, b)});
        }
    return long(c.m_aPositions.size()) - long(aEdges.size()) + long(c.m_aIndices.size() / 3);
}

inline Vector Corner(const VoxelTriangles &c, size_t t, unsigned k)
{
    return c.m_aPositions[c.m_aIndices[3 * t + k]];
}

/// The sum of the triangles' areas.
inline double Area(const VoxelTriangles &c)
{
    double f = 0.0;
    for (size_t t = 0; t < c.m_aIndices.size() / 3; ++t)
        f += 0.5 * double(((Corner(c, t, 1) - Corner(c, t, 0)) & (Corner(c, t, 2) - Corner(c, t, 0))).Length());
    return f;
}

/// The sum of the signed volumes of the tetrahedra from the origin to each
/// triangle: the enclosed volume, positive when the triangles face outwards.
inline double EnclosedVolume(const VoxelTriangles &c)
{
    double f = 0.0;
    for (size_t t = 0; t < c.m_aIndices.size() / 3; ++t)
        f += double(Corner(c, t, 0) | (Corner(c, t, 1) & Corner(c, t, 2))) / 6.0;
    return f;
}

} // namespace kalvex::test
