// The adjacency build of the concrete mesh: links across shared edges, open edges, the
// t-shape report, forcing, and refused input.
#include "Error.h"
#include "mesh/XMesh.h"

#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#ifdef KALVEX_TEST_OPENMESH
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#endif

using namespace kalvex;
using kalvex::test::ServiceFixture;

namespace {

/// A mesh of the faces (all of one size: 3 or 4 corners) over iVertices vertices.
void Build(XMesh &cMesh, const std::vector<std::vector<unsigned>> &aFaces, unsigned iVertices)
{
    // The first face decides the type of the whole mesh. The empty check comes first because an
    // empty list has no aFaces[0]; it gives a triangle mesh without faces.
    const bool bQuads = !aFaces.empty() && aFaces[0].size() == 4;
    cMesh.SetType(bQuads ? Topology::typeQuad : Topology::typeTriangle);
    cMesh.SetVertexCount(iVertices);
    cMesh.SetFaceCount(unsigned(aFaces.size()));
    for (unsigned f = 0; f < aFaces.size(); ++f)
        for (unsigned k = 0; k < aFaces[f].size(); ++k)
            if (bQuads)
                cMesh.SetQuadIndex(f, k, aFaces[f][k]);
            else
                cMesh.SetTriangleIndex(f, k, aFaces[f][k]);
}

// An entry is sides per face × neighbour face + neighbour side: 23 in a quad mesh is side 3 of
// face 5. An open side holds ~0u.
unsigned Adjacency(const XMesh &cMesh, unsigned f, unsigned s)
{
    return cMesh.Type() == Topology::typeQuad ? cMesh.QuadAdjacency(f, s) : cMesh.TriangleAdjacency(f, s);
}

/// A closed cube of six quads, every one wound the same way seen from outside.
const std::vector<std::vector<unsigned>> s_aCube = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

} // namespace

TEST(XMeshAdjacency, LinksSharedEdgesAndCountsOpenOnes)
{
    struct Link
    {
        unsigned m_iFace, m_iSide, m_iValue;
    };
    const struct
    {
        const char *m_pName;
        std::vector<std::vector<unsigned>> m_aFaces;
        unsigned m_iVertices;
        // Counted per face side, so a joined pair takes two away: the two triangles have 6 − 2 =
        // 4, the two quads 8 − 2 = 6 and the cube 24 − 24 = 0.
        unsigned m_iOpenEdges;
        // Face, side and expected entry. In the two triangles, side 0 of face 0 runs 1 → 2 and
        // side 2 of face 1 runs 2 → 1, so they meet: 3 · 1 + 2 = 5 one way and 3 · 0 + 0 = 0 back.
        std::vector<Link> m_aLinks;
    } aCases[] = {
        {"two triangles", {{0, 1, 2}, {2, 1, 3}}, 4, 4, {{0, 0, 5}, {1, 2, 0}, {0, 1, ~0u}, {1, 0, ~0u}}},
        {"two quads", {{0, 1, 2, 3}, {1, 0, 4, 5}}, 6, 6, {{0, 0, 4}, {1, 0, 0}, {0, 2, ~0u}}},
        {"closed cube", s_aCube, 8, 0, {{0, 0, 4 * 5 + 0}, {2, 0, 4 * 0 + 3}}},
        // The shared edge runs 1 → 2 in both: inconsistent winding keeps it open on both.
        {"same direction", {{0, 1, 2}, {1, 2, 3}}, 4, 6, {{0, 0, ~0u}, {1, 2, ~0u}}},
    };
    for (const auto &c : aCases)
    {
        // Fresh services and a fresh capture for each case: the checks below expect the exact log
        // text, no message box and exactly one progress start and end, so nothing may carry over
        // from the case before.
        ServiceFixture cServices;
        test::LogCapture cLog;
        XMesh cMesh;
        Build(cMesh, c.m_aFaces, c.m_iVertices);
        cMesh.RecalculateAdjacency(false);
        EXPECT_TRUE(cMesh.m_bAdjacencyValid) << c.m_pName;
        EXPECT_EQ(cMesh.m_iOpenEdgeCount, c.m_iOpenEdges) << c.m_pName;
        for (const Link &l : c.m_aLinks)
            EXPECT_EQ(Adjacency(cMesh, l.m_iFace, l.m_iSide), l.m_iValue) << c.m_pName << " face " << l.m_iFace << " side " << l.m_iSide;
        EXPECT_FALSE(cMesh.HasTShape()) << c.m_pName;
        EXPECT_TRUE(cServices.m_cApplication.m_aMessageBoxes.empty()) << c.m_pName;
        EXPECT_EQ(cLog.Text(), QStringLiteral("Building adjacency. Number of open edges: %1\n").arg(c.m_iOpenEdges)) << c.m_pName;
        EXPECT_EQ(cServices.m_cApplication.m_sProgressText, QStringLiteral("calculating adjacency..."));
        EXPECT_EQ(cServices.m_cApplication.m_iProgressStarts, 1);
        EXPECT_EQ(cServices.m_cApplication.m_iProgressEnds, 1);
    }
}

TEST(XMeshAdjacency, ThirdFaceOnAnEdgeIsReportedAsTShape)
{
    ServiceFixture cServices;
    test::LogCapture cLog;
    XMesh cMesh;
    // Two groups of three quads sharing one edge each: faces 1 and 4 keep a link that the
    // face across no longer returns.
    Build(cMesh,
          {{0, 1, 2, 3}, {1, 0, 4, 5}, {1, 0, 6, 7}, {10, 11, 12, 13}, {11, 10, 14, 15}, {11, 10, 16, 17}}, 18);
    // Faces 1 and 2 both run 1 → 0 against side 0 of face 0, which can hold one partner only. It
    // ends with face 2, 4 · 2 + 0 = 8, while face 1 still points at face 0. That one-sided link
    // puts face 1 in the report, and face 4 likewise.
    cMesh.RecalculateAdjacency(false);

    EXPECT_TRUE(cMesh.HasTShape());
    EXPECT_TRUE(cMesh.m_bAdjacencyValid);
    // Each of the six quads has three unshared sides, 6 · 3 = 18. The sides on an overfull edge do
    // not count as open, although not every link there is returned.
    EXPECT_EQ(cMesh.m_iOpenEdgeCount, 18u);
    EXPECT_EQ(cMesh.QuadAdjacency(0, 0), 8u);
    EXPECT_EQ(cMesh.QuadAdjacency(1, 0), 0u);
    EXPECT_TRUE(cLog.Text().startsWith(
        QStringLiteral("Building adjacency. Number of corrupt edges (which are shared by more than two polygons): 2\n"
                       " Number of open edges: 18\n")));
    ASSERT_EQ(cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    const auto &cBox = cServices.m_cApplication.m_aMessageBoxes[0];
    EXPECT_EQ(cBox.m_eType, Kernel::mtWarning);
    EXPECT_EQ(cBox.m_sTitle, QStringLiteral("Non-manifold topology"));
    EXPECT_EQ(cBox.m_sText, QStringLiteral("There are t-shapes in this mesh."));
    EXPECT_EQ(cBox.m_sDetails, QStringLiteral("There are t-shapes around these faces: 1, 4."));
    // Without a user the route logs the details on the line after the text.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral(
        "Non-manifold topology: There are t-shapes in this mesh.\nThere are t-shapes around these faces: 1, 4.\n")));

    // A later build that finds nothing leaves the flag set.
    Build(cMesh, s_aCube, 8);
    // The open count is replaced by each build, here 18 by 0, but the t-shape flag tells about all
    // builds of this object so far, not just the last.
    cMesh.RecalculateAdjacency(true);
    EXPECT_EQ(cMesh.m_iOpenEdgeCount, 0u);
    EXPECT_TRUE(cMesh.HasTShape());
}

TEST(XMeshAdjacency, BuildsOnlyWhenInvalidOrForced)
{
    ServiceFixture cServices;
    test::LogCapture cLog;
    XMesh cMesh;
    Build(cMesh, {{0, 1, 2}, {2, 1, 3}}, 4);
    cMesh.BuildAdjacency(false);
    EXPECT_EQ(cMesh.m_iOpenEdgeCount, 4u);

    // Turn the second triangle so that the shared edge runs the same way in both: without
    // force nothing is rebuilt, with force the count follows.
    cMesh.SetTriangleIndex(1, 1, 0);
    cLog.Clear();
    // Changing an index does not by itself make the adjacency invalid, so code that edits faces
    // must force the build. The empty log shows that no build ran.
    cMesh.BuildAdjacency(false);
    EXPECT_EQ(cLog.Text(), QString());
    EXPECT_EQ(cMesh.m_iOpenEdgeCount, 4u);
    cMesh.BuildAdjacency(true);
    // Triangle 1 is now {2, 0, 3} and its side 2 runs 2 → 0, just as side 1 of face 0 does. The
    // old partner of 1 → 2 is gone, so all 2 · 3 sides are open.
    EXPECT_EQ(cMesh.m_iOpenEdgeCount, 6u);
    EXPECT_EQ(cMesh.TriangleAdjacency(0, 0), ~0u);

    // A mesh without faces completes.
    XMesh cEmpty;
    cLog.Clear();
    cEmpty.RecalculateAdjacency(false);
    EXPECT_TRUE(cEmpty.m_bAdjacencyValid);
    EXPECT_EQ(cEmpty.m_iOpenEdgeCount, 0u);
    EXPECT_EQ(cLog.Text(), QStringLiteral("Building adjacency. Number of open edges: 0\n"));
}

TEST(XMeshAdjacency, VertexIndexOutOfRangeStopsTheBuild)
{
    ServiceFixture cServices;
    XMesh cMesh;
    // Valid indices are 0 to 5, so the 9 in the last corner of face 1 is refused. Face 0 is in
    // order, and its entries can show whether anything was written before the refusal.
    Build(cMesh, {{0, 1, 2, 3}, {1, 0, 4, 9}}, 6);
    cMesh.AddFaceComponent(Topology::compAdjacency);
    // No build of two quads could give 77, as entries run up to 4 · 1 + 3 = 7. Finding it
    // afterwards means the old adjacency was left untouched.
    for (unsigned s = 0; s < 4; ++s)
        cMesh.SetQuadAdjacency(0, s, 77);
    try
    {
        cMesh.RecalculateAdjacency(true);
        ADD_FAILURE() << "the build ran";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_EQ(pError->Message(), QStringLiteral("Face 1 uses vertex 9 of 6 vertices"));
        pError->Discard();
    }
    EXPECT_FALSE(cMesh.m_bAdjacencyValid);
    EXPECT_EQ(cMesh.QuadAdjacency(0, 0), 77u);
    EXPECT_EQ(cServices.m_cApplication.m_iProgressStarts, 0);
}

TEST(XMeshAdjacency, AgreesWithAnIndependentHalfEdgeMesh)
{
#ifndef KALVEX_TEST_OPENMESH
    GTEST_SKIP() << "libopenmesh-dev is not installed: no reference to compare with";
#else
    std::mt19937 cRandom(7);
    for (int iRun = 0; iRun < 6; ++iRun)
    {
        // A grid of W × H cells with renumbered vertices, faces in random order and a few
        // cells left out along the border; quads, or triangles with random diagonals.
        const unsigned W = 5 + iRun, H = 4 + iRun % 3;
        const bool bQuads = iRun % 2 == 0;
        const unsigned iVertices = (W + 1) * (H + 1);
        std::vector<unsigned> aLabel(iVertices);
        std::iota(aLabel.begin(), aLabel.end(), 0u);
        std::shuffle(aLabel.begin(), aLabel.end(), cRandom);
        auto V = [&](unsigned x, unsigned y) { return aLabel[y * (W + 1) + x]; };
        std::vector<std::vector<unsigned>> aFaces;
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
            {
                // Only cells of the first row are dropped, about one in three. The faces left
                // around a vertex then stay one connected fan, though a vertex on that border may
                // end up in no face.
                if (y == 0 && cRandom() % 3 == 0)
                    continue;
                // a, b, c, d go round the cell in one direction and both triangle splits keep it,
                // so neighbouring faces run through their shared edge in opposite directions.
                const unsigned a = V(x, y), b = V(x + 1, y), c = V(x + 1, y + 1), d = V(x, y + 1);
                if (bQuads)
                    aFaces.push_back({a, b, c, d});
                else if (cRandom() % 2)
                {
                    aFaces.push_back({a, b, c});
                    aFaces.push_back({a, c, d});
                }
                else
                {
                    aFaces.push_back({a, b, d});
                    aFaces.push_back({b, c, d});
                }
            }
        // Shuffled before either mesh is filled: both take the faces in this order, so a face has
        // the same number in both and idx() can be compared.
        std::shuffle(aFaces.begin(), aFaces.end(), cRandom);

        ServiceFixture cServices;
        XMesh cMesh;
        Build(cMesh, aFaces, iVertices);
        cMesh.BuildAdjacency(true);

        OpenMesh::PolyMesh_ArrayKernelT<> cReference;
        std::vector<OpenMesh::VertexHandle> aHandles;
        for (unsigned i = 0; i < iVertices; ++i)
            aHandles.push_back(cReference.add_vertex(OpenMesh::Vec3f(0, 0, 0)));
        for (const auto &aFace : aFaces)
        {
            std::vector<OpenMesh::VertexHandle> aCorners;
            for (unsigned v : aFace)
                aCorners.push_back(aHandles[v]);
            ASSERT_TRUE(cReference.add_face(aCorners).is_valid());
        }

        unsigned iOpen = 0;
        const unsigned S = cMesh.SideCount();
        for (unsigned f = 0; f < aFaces.size(); ++f)
            for (unsigned s = 0; s < S; ++s)
            {
                // Quad side s runs from corner s to s + 1; triangle side s lies opposite corner s.
                const unsigned iFrom = bQuads ? s : (s + 1) % 3, iTo = bQuads ? (s + 1) % 4 : (s + 2) % 3;
                const auto h = cReference.find_halfedge(aHandles[aFaces[f][iFrom]], aHandles[aFaces[f][iTo]]);
                ASSERT_TRUE(h.is_valid());
                // h is the half-edge of face f itself. The face on its opposite is the neighbour,
                // and an invalid handle there means a border side.
                const auto g = cReference.face_handle(cReference.opposite_halfedge_handle(h));
                const unsigned a = Adjacency(cMesh, f, s);
                if (!g.is_valid())
                {
                    ++iOpen;
                    EXPECT_EQ(a, ~0u) << "run " << iRun << " face " << f << " side " << s;
                }
                else
                    EXPECT_EQ(a / S, unsigned(g.idx())) << "run " << iRun << " face " << f << " side " << s;
            }
        EXPECT_EQ(cMesh.m_iOpenEdgeCount, iOpen) << "run " << iRun;
        EXPECT_FALSE(cMesh.HasTShape());
    }
#endif
}
