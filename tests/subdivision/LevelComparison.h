#pragma once
// Comparisons of a refined level with closed forms and with OpenSubdiv, vertices matched by
// what they come from: a vertex, a face, or an edge by its two end vertices.

#include "OpenSubdivReference.h"
#include "PlainRefinement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kalvex::test {

inline void ExpectNear(const Vector &a, const Vector &b, float fTolerance, const std::string &sWhat)
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << sWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << sWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << sWhat;
}

/// The number this level gave the edge point of the side of face f from corner j to j + 1.
inline uint32_t EdgePointOf(const PlainLevel &cLevel, uint32_t f, unsigned j)
{
    if (cLevel.m_iSidesBelow == 0)
        return cLevel.m_aCorners[4 * (cLevel.m_aFirstChild[f] + j) + 1]; // child j = (Pj, Ej, F, E(j - 1))
    if (cLevel.m_iSidesBelow == 4)
    {
        static constexpr unsigned s_aChild[4] = {0, 1, 3, 2}, s_aCorner[4] = {1, 2, 3, 0};
        return cLevel.m_aCorners[16 * f + 4 * s_aChild[j] + s_aCorner[j]];
    }
    // Triangle side k lies opposite corner k; the side from corner j to j + 1 is k = j + 2.
    static constexpr unsigned s_aChild[3] = {1, 2, 0}, s_aCorner[3] = {2, 0, 1};
    const unsigned k = (j + 2) % 3;
    return cLevel.m_aCorners[12 * f + 4 * s_aChild[k] + s_aCorner[k]];
}

/// The edge point between vertices a and b, through the first face side that joins them.
inline uint32_t EdgePointOf(const PlainMesh &cBase, const PlainLevel &cLevel, uint32_t a, uint32_t b)
{
    for (uint32_t f = 0; f < cBase.m_aFaces.size(); ++f)
    {
        const auto &aFace = cBase.m_aFaces[f];
        for (unsigned j = 0; j < aFace.size(); ++j)
        {
            const uint32_t u = aFace[j], w = aFace[(j + 1) % aFace.size()];
            if ((u == a && w == b) || (u == b && w == a))
                return EdgePointOf(cLevel, f, j);
        }
    }
    return 0xFFFFFFFFu;
}

/// Level 1 against OpenSubdiv, vertices matched by origin: every vertex, every face, every edge.
inline void ExpectMatchesOpenSubdiv(const PlainMesh &cMesh, const PlainLevel &cLevel, const std::string &sName)
{
    const OpenSubdivReference cReference(cMesh);
    ASSERT_EQ(cLevel.m_iVertexCount, cReference.VertexCount()) << sName;
    const float fTolerance = 1e-5f * cMesh.Size();
    const uint32_t V = uint32_t(cMesh.m_aPositions.size());
    for (uint32_t v = 0; v < V; ++v)
        ExpectNear(cLevel.m_aPositions[v], cReference.VertexPoint(v), fTolerance, sName + " vertex " + std::to_string(v));
    for (uint32_t f = 0; f < cMesh.m_aFaces.size(); ++f)
        ExpectNear(cLevel.m_aPositions[V + f], cReference.FacePoint(f), fTolerance, sName + " face " + std::to_string(f));
    std::set<std::pair<uint32_t, uint32_t>> aSeen;
    for (uint32_t f = 0; f < cMesh.m_aFaces.size(); ++f)
    {
        const auto &aFace = cMesh.m_aFaces[f];
        for (unsigned j = 0; j < aFace.size(); ++j)
        {
            const uint32_t a = aFace[j], b = aFace[(j + 1) % aFace.size()];
            if (!aSeen.insert({std::min(a, b), std::max(a, b)}).second)
                continue;
            const uint32_t e = EdgePointOf(cLevel, f, j);
            ASSERT_LT(e, cLevel.m_iVertexCount) << sName;
            ExpectNear(cLevel.m_aPositions[e], cReference.EdgePoint(a, b), fTolerance,
                       sName + " edge " + std::to_string(a) + "-" + std::to_string(b));
        }
    }
}

} // namespace kalvex::test

#define SKIP_WITHOUT_OPENSUBDIV()                                                                                      \
    if (!OpenSubdivReference::Available())                                                                             \
    GTEST_SKIP() << "OpenSubdiv (libosd-dev) is not installed: no reference positions"
