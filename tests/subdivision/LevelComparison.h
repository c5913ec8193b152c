#pragma once
// Comparisons of a refined level with closed forms and with OpenSubdiv, vertices matched by
// what they come from: a vertex, a face, or an edge by its two end vertices.

#include "OpenSubdivReference.h"
#include "PlainRefinement.h"
#include "subdivision/XSubdivisionLevel.h"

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

/// A level as the plain comparisons read it, cBelow the level it was made from.
inline PlainLevel AsPlain(const XSubdivisionLevel &cLevel, const XSubdivisionLevel &cBelow)
{
    PlainLevel cPlain;
    cPlain.m_iSidesBelow = cBelow.IsPolygonLevel() ? 0 : cBelow.SideCount();
    cPlain.m_iVertexCount = cLevel.VertexCount();
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            cPlain.m_aCorners.push_back(cLevel.QuadIndex(f, k));
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        cPlain.m_aPositions.push_back(cLevel.VertexPosition(v));
    uint32_t iFirst = 0;
    for (unsigned p = 0; p < cBelow.m_aGenericFaces.ItemCount(); ++p)
    {
        cPlain.m_aFirstChild.push_back(iFirst);
        iFirst += cBelow.m_aGenericFaces[p].CornerCount();
    }
    return cPlain;
}

/// The faces (polygons on a polygon level) and current positions of a level: the control
/// mesh of the level above it.
inline PlainMesh AsControlMesh(const XSubdivisionLevel &cLevel)
{
    PlainMesh cMesh;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        cMesh.m_aPositions.push_back(cLevel.VertexPosition(v));
    if (cLevel.IsPolygonLevel())
    {
        for (unsigned p = 0; p < cLevel.m_aGenericFaces.ItemCount(); ++p)
        {
            const GenericFace &cPolygon = cLevel.m_aGenericFaces[p];
            cMesh.m_aFaces.emplace_back(cPolygon.m_aCorners.begin(), cPolygon.m_aCorners.end());
        }
        return cMesh;
    }
    const bool bQuads = cLevel.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        std::vector<uint32_t> aFace;
        for (unsigned k = 0; k < cLevel.SideCount(); ++k)
            aFace.push_back(bQuads ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k));
        cMesh.m_aFaces.push_back(aFace);
    }
    return cMesh;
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

/// A level made from cControl against OpenSubdiv wherever the system's rules are Catmull-
/// Clark's: every face point; the edge point of every edge OpenSubdiv takes as manifold
/// (elsewhere it makes edges sharp, the system keeps them open); with bVertexRules the vertex
/// point of every vertex OpenSubdiv takes as manifold (elsewhere it makes corners, the system
/// applies its interior rule). Triangles below have their own vertex weights: bVertexRules
/// false. fTolerance absolute. Returns the number of points compared.
inline unsigned ExpectMatchesOpenSubdivWhereCatmullClark(const PlainMesh &cControl, const PlainLevel &cLevel,
                                                         bool bVertexRules, float fTolerance, const std::string &sName)
{
    const OpenSubdivReference cReference(cControl);
    const uint32_t V = uint32_t(cControl.m_aPositions.size());
    unsigned iCompared = 0;
    std::vector<bool> aUsed(V, false);
    for (const auto &aFace : cControl.m_aFaces)
        for (uint32_t v : aFace)
            aUsed[v] = true;
    for (uint32_t v = 0; bVertexRules && v < V; ++v)
        if (aUsed[v] && cReference.IsVertexManifold(v))
        {
            ExpectNear(cLevel.m_aPositions[v], cReference.VertexPoint(v), fTolerance, sName + " vertex " + std::to_string(v));
            ++iCompared;
        }
    for (uint32_t f = 0; f < cControl.m_aFaces.size(); ++f)
    {
        const uint32_t iFacePoint = cLevel.m_iSidesBelow == 0 ? cLevel.m_aCorners[4 * cLevel.m_aFirstChild[f] + 2]
                                                              : cLevel.m_aCorners[4 * cLevel.m_iSidesBelow * f + 2];
        ExpectNear(cLevel.m_aPositions[iFacePoint], cReference.FacePoint(f), fTolerance, sName + " face " + std::to_string(f));
        ++iCompared;
    }
    std::set<std::pair<uint32_t, uint32_t>> aSeen;
    for (uint32_t f = 0; f < cControl.m_aFaces.size(); ++f)
    {
        const auto &aFace = cControl.m_aFaces[f];
        for (unsigned j = 0; j < aFace.size(); ++j)
        {
            const uint32_t a = aFace[j], b = aFace[(j + 1) % aFace.size()];
            if (!aSeen.insert({std::min(a, b), std::max(a, b)}).second || !cReference.IsEdgeManifold(a, b))
                continue;
            const uint32_t e = EdgePointOf(cLevel, f, j);
            EXPECT_LT(e, cLevel.m_iVertexCount) << sName;
            if (e >= cLevel.m_iVertexCount)
                continue;
            ExpectNear(cLevel.m_aPositions[e], cReference.EdgePoint(a, b), fTolerance,
                       sName + " edge " + std::to_string(a) + "-" + std::to_string(b));
            ++iCompared;
        }
    }
    return iCompared;
}

} // namespace kalvex::test

#define SKIP_WITHOUT_OPENSUBDIV()                                                                                      \
    if (!OpenSubdivReference::Available())                                                                             \
    GTEST_SKIP() << "OpenSubdiv (libosd-dev) is not installed: no reference positions"
