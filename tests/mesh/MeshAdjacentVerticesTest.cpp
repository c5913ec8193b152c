/*
 * Checks the walk around a vertex that EnumerateAdjacentVertices makes from a starting face, by
 * handing it a recorder and reading back the calls. The walk has three results: the returned
 * count, the calls themselves, and the border flag it leaves in the enumerator. One test compares
 * them with rings counted by hand; the other rebuilds the same meshes in OpenMesh and compares
 * valence, boundary state and neighbour sets from every face corner. Without OpenMesh the second
 * test reports itself as skipped.
 */
#include "AdjacentVertexEnumerator.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#ifdef KALVEX_TEST_OPENMESH
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#endif

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Keeps the calls in order and with duplicates, so a vertex reported twice shows as a list longer
// than the set built from it.
class RecordingRing : public AdjacentVertexEnumerator
{
public:
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override { m_aCalls.emplace_back(iVertex, iFace); }

    std::vector<std::pair<unsigned, unsigned>> m_aCalls;
};

// An empty m_aNeighbours does not mean that no neighbours are expected: it turns off the
// comparison by vertex number, and m_iCalls still holds.
struct RingCase
{
    const char *m_pName;
    std::function<std::unique_ptr<XMesh>()> m_fMesh;
    unsigned m_iVertex;
    unsigned m_iFace;
    unsigned m_iCalls;
    bool m_bBorder;
    std::set<unsigned> m_aNeighbours; ///< the vertices reported, each once
};

} // namespace

TEST(MeshAdjacentVertices, WalksTheRingOnce)
{
    // Fans: vertex 0 in the middle; the edge vertices are 1 to n (n + 1 when open), and the
    // diagonal vertices of the quads, which are never reported, follow them.
    const RingCase aCases[] = {
        {"closed fan of 5 quads", [] { return MakeXMesh(QuadFan(5, true)); }, 0, 2, 5, false, {1, 2, 3, 4, 5}},
        {"border vertex of 2 quads", [] { return MakeXMesh(QuadFan(2, false)); }, 0, 0, 3, true, {1, 2, 3}},
        {"border vertex of 2 quads from the other face", [] { return MakeXMesh(QuadFan(2, false)); }, 0, 1, 3, true, {1, 2, 3}},
        {"20 neighbours, reported up to 17", [] { return MakeXMesh(QuadFan(20, true)); }, 0, 0, 17, false, {}},
        {"closed fan of 6 triangles", [] { return MakeXMesh(TriangleFan(6, true)); }, 0, 3, 6, false, {1, 2, 3, 4, 5, 6}},
        {"border vertex of 3 triangles", [] { return MakeXMesh(TriangleFan(3, false)); }, 0, 1, 4, true, {1, 2, 3, 4}},
        {"corner of an open grid", [] { return MakeXMesh(Grid(2, 2)); }, 0, 0, 2, true, {1, 3}},
        {"cube corner", [] { return MakeXMesh(Cube()); }, 7, 1, 3, false, {3, 5, 6}},
        {"vertex that is no corner of the face", [] { return MakeXMesh(QuadFan(5, true)); }, 8, 0, 0, false, {}},
    };
    for (const RingCase &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        auto pMesh = cCase.m_fMesh();
        RecordingRing cRing;
        // Starts as true, so the closed fans, the cube corner and the vertex outside the face can
        // pass only if the call itself clears the flag.
        cRing.m_bBorder = true;
        EXPECT_EQ(pMesh->EnumerateAdjacentVertices(&cRing, cCase.m_iVertex, cCase.m_iFace), cCase.m_iCalls);
        EXPECT_EQ(cRing.m_aCalls.size(), cCase.m_iCalls);
        EXPECT_EQ(cRing.m_bBorder, cCase.m_bBorder);
        std::set<unsigned> aReported;
        for (const auto &[v, f] : cRing.m_aCalls)
        {
            aReported.insert(v);
            // Each neighbour comes with a face that holds the edge to it.
            bool bEdgeInFace = false;
            // The side count also selects the accessor below: QuadIndex for 4, TriangleIndex
            // otherwise.
            const unsigned n = pMesh->SideCount();
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned a = n == 4 ? pMesh->QuadIndex(f, k) : pMesh->TriangleIndex(f, k);
                const unsigned b = n == 4 ? pMesh->QuadIndex(f, (k + 1) % n) : pMesh->TriangleIndex(f, (k + 1) % n);
                // The modulo closes the outline, so for a quad k = 3 pairs corner 3 with corner 0.
                // Both directions count, because the face may run along the edge towards the
                // centre vertex or away from it.
                bEdgeInFace |= (a == cCase.m_iVertex && b == v) || (b == cCase.m_iVertex && a == v);
            }
            EXPECT_TRUE(bEdgeInFace) << v << " in face " << f;
        }
        if (!cCase.m_aNeighbours.empty())
        {
            EXPECT_EQ(aReported, cCase.m_aNeighbours);
        }
        else if (cCase.m_iCalls)
        {
            // Without a list of neighbours the calls must still name distinct vertices: the fan of
            // 20 makes 17 calls, so 17 different vertices are needed.
            EXPECT_EQ(aReported.size(), cCase.m_iCalls);
        }
    }
}

#ifdef KALVEX_TEST_OPENMESH

TEST(MeshAdjacentVertices, AgreesWithOpenMeshOnValenceAndBorders)
{
    using PolyMesh = OpenMesh::PolyMesh_ArrayKernelT<>;
    // The largest ring in these meshes is the centre of the 9-triangle fan, well under the 17
    // reports at which the walk stops, so the valences can be compared directly.
    const std::function<std::unique_ptr<XMesh>()> aMeshes[] = {
        [] { return MakeXMesh(Grid(4, 3)); },
        [] { return MakeXMesh(Cube()); },
        [] { return MakeXMesh(QuadFan(7, true)); },
        [] { return MakeXMesh(QuadFan(4, false)); },
        [] { return MakeXMesh(TriangleFan(9, true)); },
        [] { return MakeXMesh(TriangleFan(5, false)); },
    };
    int iChecked = 0;
    for (const auto &fMesh : aMeshes)
    {
        auto pMesh = fMesh();
        const unsigned n = pMesh->SideCount();
        PolyMesh cReference;
        std::vector<PolyMesh::VertexHandle> aHandles;
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
        {
            const Vector &p = pMesh->VertexPosition(v);
            // Vertices are added in mesh order, so aHandles[v] stands for vertex v and its idx()
            // is v again. The neighbour sets below are compared by number and depend on this.
            aHandles.push_back(cReference.add_vertex(PolyMesh::Point(p.x, p.y, p.z)));
        }
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        {
            std::vector<PolyMesh::VertexHandle> aCorners;
            for (unsigned k = 0; k < n; ++k)
                aCorners.push_back(aHandles[n == 4 ? pMesh->QuadIndex(f, k) : pMesh->TriangleIndex(f, k)]);
            cReference.add_face(aCorners);
        }
        // Every corner of every face: the walk from there sees the whole ring.
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned v = n == 4 ? pMesh->QuadIndex(f, k) : pMesh->TriangleIndex(f, k);
                RecordingRing cRing;
                const unsigned iCalls = pMesh->EnumerateAdjacentVertices(&cRing, v, f);
                const auto hVertex = aHandles[v];
                EXPECT_EQ(iCalls, cReference.valence(hVertex)) << "vertex " << v << " face " << f;
                EXPECT_EQ(cRing.m_bBorder, cReference.is_boundary(hVertex)) << "vertex " << v;
                std::set<unsigned> aExpected;
                for (auto it = cReference.cvv_iter(hVertex); it.is_valid(); ++it)
                    aExpected.insert(unsigned(it->idx()));
                std::set<unsigned> aReported;
                for (const auto &[w, g] : cRing.m_aCalls)
                    aReported.insert(w);
                EXPECT_EQ(aReported, aExpected) << "vertex " << v;
                ++iChecked;
            }
    }
    // Guards against loops that ran empty. The four fans give 28 + 16 + 27 + 15 = 86 corners, so
    // the grid or the cube must have contributed too.
    EXPECT_GT(iChecked, 100);
}

#else

// Has the same name as the real test, so a build without OpenMesh lists it as skipped instead of
// losing it from the report.
TEST(MeshAdjacentVertices, AgreesWithOpenMeshOnValenceAndBorders)
{
    GTEST_SKIP() << "libopenmesh-dev is not installed: the ring walk is not cross-checked";
}

#endif
