#pragma once
// Quad meshes for the grid tests: a topological subdivision step that remembers each new
// face's parent, a seeded shuffle of face order and starting corners, and a concrete mesh
// with texture-coordinate indices cut into charts.

#include "support/TestMeshes.h"

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace kalvex::test {

/// A quad mesh and, per face, the face of the mesh it was subdivided from.
struct SubdividedMesh
{
    PlainMesh m_cMesh;
    std::vector<unsigned> m_aParents;
};

/// One step of quad subdivision (face points at centroids, edge points at midpoints, old
/// vertices kept): face f becomes four quads 4f … 4f + 3, each around one old corner.
inline SubdividedMesh Subdivide(const PlainMesh &cMesh)
{
    SubdividedMesh cResult;
    PlainMesh &m = cResult.m_cMesh;
    m.m_aPositions = cMesh.m_aPositions;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> aEdgePoints;
    auto fEdgePoint = [&](uint32_t a, uint32_t b) {
        const auto cKey = std::make_pair(std::min(a, b), std::max(a, b));
        const auto it = aEdgePoints.find(cKey);
        if (it != aEdgePoints.end())
            return it->second;
        m.m_aPositions.push_back((cMesh.m_aPositions[a] + cMesh.m_aPositions[b]) * 0.5f);
        return aEdgePoints[cKey] = uint32_t(m.m_aPositions.size() - 1);
    };
    for (unsigned f = 0; f < cMesh.m_aFaces.size(); ++f)
    {
        const auto &aFace = cMesh.m_aFaces[f];
        Vector cCentre(0, 0, 0);
        for (uint32_t v : aFace)
            cCentre = cCentre + cMesh.m_aPositions[v] * 0.25f;
        m.m_aPositions.push_back(cCentre);
        const uint32_t iCentre = uint32_t(m.m_aPositions.size() - 1);
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t v = aFace[k], vNext = aFace[(k + 1) % 4], vPrev = aFace[(k + 3) % 4];
            m.m_aFaces.push_back({v, fEdgePoint(v, vNext), iCentre, fEdgePoint(vPrev, v)});
            cResult.m_aParents.push_back(f);
        }
    }
    return cResult;
}

inline PlainMesh Subdivided(PlainMesh cMesh, unsigned iSteps)
{
    for (unsigned i = 0; i < iSteps; ++i)
        cMesh = Subdivide(cMesh).m_cMesh;
    return cMesh;
}

/// The faces in a seeded random order, each starting at a random corner.
inline PlainMesh Shuffled(PlainMesh cMesh, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::shuffle(cMesh.m_aFaces.begin(), cMesh.m_aFaces.end(), cRandom);
    for (auto &aFace : cMesh.m_aFaces)
        std::rotate(aFace.begin(), aFace.begin() + cRandom() % 4, aFace.end());
    return cMesh;
}

/// A concrete quad mesh whose corners get texture-coordinate indices that are shared only
/// inside one chart: corners of faces with the same chart number and the same vertex share
/// an index. An empty chart list gives no texture coordinates.
inline std::unique_ptr<XMesh> MakeChartedMesh(const PlainMesh &cMesh, const std::vector<unsigned> &aCharts)
{
    auto pMesh = MakeXMesh(cMesh);
    if (aCharts.empty())
        return pMesh;
    std::map<std::pair<unsigned, uint32_t>, unsigned> aIndices;
    for (unsigned f = 0; f < cMesh.m_aFaces.size(); ++f)
        for (uint32_t v : cMesh.m_aFaces[f])
            aIndices.emplace(std::make_pair(aCharts[f], v), unsigned(aIndices.size()));
    pMesh->SetTCCount(unsigned(aIndices.size()));
    for (unsigned f = 0; f < cMesh.m_aFaces.size(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pMesh->SetQuadTCI(f, k, aIndices.at({aCharts[f], cMesh.m_aFaces[f][k]}));
    return pMesh;
}

} // namespace kalvex::test
