/*
 * Checks the sphere tree and the picker built on it: how the faces are divided, how the spheres
 * enclose them, and what happens with other thread counts, scarce memory and changed meshes. Most
 * tests make a mesh, build a tree over it and reduce that tree to plain values, a shape string and
 * a leaf-order face list, which can then be compared with ==. The walk helpers rely on each leaf's
 * face list ending in a sentinel. The OpenMP thread count is shared state between tests, so a
 * scoped guard sets and restores it around the builds that depend on it.
 */
#include "plugins/Rayforest/PickMeshes.h"

#include "Rayforest/BTPicker.h"
#include "Rayforest/Tree.h"

#include "SurfacePoint.h"
#include "support/ExpectError.h"
#include "support/MemoryLimit.h"
#include "support/LogCapture.h"
#include "support/TestMeshes.h"

#include <omp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace kalvex;
using kalvex::rayforest::TNode;
using kalvex::rayforest::Tree;

namespace {

/// "L<n>" for a leaf of n faces, "(<first>,<second>)" for an inner node, "" without root.
std::string TreeShape(const TNode *pNode)
{
    // An empty mesh builds successfully but leaves no root, so null is a valid input here and
    // gives "".
    if (!pNode)
        return {};
    if (pNode->IsLeaf())
    {
        // Leaves store no count that is used here; the faces are counted up to the sentinel, which
        // is itself not included.
        unsigned n = 0;
        while (pNode->Faces()[n] != TNode::s_iEndOfList)
            ++n;
        return "L" + std::to_string(n);
    }
    // Built from the children's strings: 11 faces split into 5 and 6, and the 6 into 3 and 3,
    // which gives "(L5,(L3,L3))".
    return "(" + TreeShape(pNode->FirstChild()) + "," + TreeShape(pNode->m_pSecond) + ")";
}

/// The faces below the node, leaf by leaf, first child first.
void CollectTreeFaces(const TNode *pNode, std::vector<uint32_t> &aFaces)
{
    // The node must not be null; TreeFaces makes that check once for the whole walk.
    if (pNode->IsLeaf())
    {
        for (const uint32_t *p = pNode->Faces(); *p != TNode::s_iEndOfList; ++p)
            aFaces.push_back(*p);
        return;
    }
    // The fixed order, first child before second, makes the list depend on which leaf holds a
    // face. Two lists are therefore equal only if the faces also come in the same order, not
    // merely if the same faces are present.
    CollectTreeFaces(pNode->FirstChild(), aFaces);
    CollectTreeFaces(pNode->m_pSecond, aFaces);
}

std::vector<uint32_t> TreeFaces(const TNode *pNode)
{
    std::vector<uint32_t> aFaces;
    if (pNode)
        CollectTreeFaces(pNode, aFaces);
    return aFaces;
}

Vector NodeCenter(const TNode *pNode)
{
    return Vector(pNode->m_fCenter[0], pNode->m_fCenter[1], pNode->m_fCenter[2]);
}

/// Every node: inner nodes have two children, leaves at most five faces, and the sphere is
/// centred on the box of its faces' corners and reaches the farthest of them.
void ExpectSoundNode(const Mesh &cMesh, const TNode *pNode)
{
    ASSERT_NE(pNode, nullptr);
    // The faces are gathered afresh at each node, so an inner sphere is checked against the
    // corners of its whole subtree and not against its children's spheres.
    const std::vector<uint32_t> aFaces = TreeFaces(pNode);
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    AxisAlignedBoundingBox cBox;
    std::vector<Vector> aCorners;
    // A vertex shared by several faces is added several times, which changes neither the box nor
    // the farthest distance.
    for (uint32_t f : aFaces)
        for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
        {
            aCorners.push_back(bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k));
            cBox.Extend(aCorners.back());
        }
    const Vector cCenter = NodeCenter(pNode);
    // The tolerance grows with the box, since rounding of the centre grows with the coordinates;
    // the added 1 keeps it above zero for very small boxes.
    EXPECT_LT((cCenter - cBox.Center()).Length(), 1e-4f * (1.0f + cBox.Size()));
    // Distances are taken from the centre stored in the node, not from the recomputed box centre,
    // so the small difference allowed above does not disturb the radius check. Squares are
    // compared with squares, without a root.
    float fFarthest = 0.0f;
    for (const Vector &p : aCorners)
        fFarthest = std::max(fFarthest, (p - cCenter).LengthSquare());
    EXPECT_FLOAT_EQ(pNode->m_fRadiusSquare, fFarthest);
    if (pNode->IsLeaf())
    {
        EXPECT_LE(aFaces.size(), Tree::s_iLeafFaces);
        return;
    }
    ASSERT_NE(pNode->FirstChild(), nullptr);
    // A failed ASSERT in here returns from this one call only, so the checks of sibling nodes
    // still run. A null second child is reported by the first assertion of its own call.
    ExpectSoundNode(cMesh, pNode->FirstChild());
    ExpectSoundNode(cMesh, pNode->m_pSecond);
}

/// Keeps the OpenMP thread count of the test's own choosing only while it lives.
struct OpenMPThreads
{
    // The old count is read in the initialiser, before the body sets the new one; the other way
    // round the destructor would restore the test's own value.
    explicit OpenMPThreads(int iThreads) : m_iPrevious(omp_get_max_threads()) { omp_set_num_threads(iThreads); }
    ~OpenMPThreads() { omp_set_num_threads(m_iPrevious); }
    // A copy would restore the count a second time, possibly while another guard is in force.
    OpenMPThreads(const OpenMPThreads &) = delete;
    OpenMPThreads &operator=(const OpenMPThreads &) = delete;
    int m_iPrevious;
};

} // namespace

TEST(RayforestTree, ShapesByFaceCount)
{
    struct Case
    {
        // 5 is the largest count that stays a single leaf and 6 the smallest that splits; 12 gives
        // 6 + 6 and so four leaves of three.
        unsigned m_iFaces;
        const char *m_pShape;
    };
    // count / 2 faces go to the first child: 11 → 5 + 6, 6 → 3 + 3.
    const Case aCases[] = {{0, ""},       {1, "L1"}, {5, "L5"}, {6, "(L3,L3)"}, {11, "(L5,(L3,L3))"},
                           {12, "((L3,L3),(L3,L3))"}};
    // The shape must follow from the face count alone, so random positions and both face types
    // have to give the same string. With no faces, Build still returns true.
    for (const Case &c : aCases)
        for (bool bQuads : {true, false})
        {
            auto pMesh = test::MakePickMesh(test::FaceSoup(c.m_iFaces, 10.0f, bQuads, 7 + c.m_iFaces));
            Tree cTree;
            EXPECT_TRUE(cTree.Build(pMesh.get()));
            EXPECT_EQ(TreeShape(cTree.Root()), c.m_pShape) << c.m_iFaces << " faces";
            EXPECT_EQ(cTree.LeafFaceCount(), c.m_iFaces);
            EXPECT_EQ(cTree.ElementCount(), c.m_iFaces);
        }
}

TEST(RayforestTree, EveryFaceSitsInOneLeafUnderSpheresThatEncloseIt)
{
    const test::PickFaceList aLists[] = {test::FaceSoup(733, 50.0f, true, 3), test::FaceSoup(1000, 50.0f, false, 4),
                                         test::NoisySphere(40, 20, 5.0f, 0.1f, false, 5), test::WavyGrid(30, 1.0f, 3.0f, true, 6)};
    for (const test::PickFaceList &cList : aLists)
    {
        auto pMesh = test::MakePickMesh(cList);
        Tree cTree;
        ASSERT_TRUE(cTree.Build(pMesh.get()));
        std::vector<uint32_t> aFaces = TreeFaces(cTree.Root());
        // Three checks together show that each face is in exactly one leaf: n entries, n distinct
        // values and a largest value of n - 1 leave only the numbers 0 to n - 1, each once.
        EXPECT_EQ(aFaces.size(), size_t(cList.FaceCount()));
        EXPECT_EQ(std::set<uint32_t>(aFaces.begin(), aFaces.end()).size(), size_t(cList.FaceCount()));
        EXPECT_EQ(*std::max_element(aFaces.begin(), aFaces.end()), cList.FaceCount() - 1);
        EXPECT_EQ(cTree.LeafFaceCount(), cList.FaceCount());
        ExpectSoundNode(*pMesh, cTree.Root());
    }
}

TEST(RayforestTree, SplitAxisAndKeys)
{
    // A flat grid of 5 × 3 unit quads in z = 0 splits along x (extent 5); the key 1·x + 0.01·y
    // of corner 0 orders each column by y, so the first 15 / 2 = 7 faces are columns 0 and 1
    // and the face at (2, 0): face indices y·5 + x.
    auto pFlat = test::MakeXMesh(test::Grid(5, 3));
    // The seven smallest keys are 0, 0.01 and 0.02 (faces 0, 5, 10), 1, 1.01 and 1.02 (faces 1, 6,
    // 11) and 2 (face 2); face 7 with 2.01 already belongs to the second child.
    Tree cFlat;
    ASSERT_TRUE(cFlat.Build(pFlat.get()));
    std::vector<uint32_t> aFirst = TreeFaces(cFlat.Root()->FirstChild());
    // Compared as sets, because the first child's seven faces are split again and their leaf order
    // is not the point here.
    EXPECT_EQ(std::set<uint32_t>(aFirst.begin(), aFirst.end()), (std::set<uint32_t>{0, 1, 2, 5, 6, 10, 11}));

    // No node of a flat mesh splits on z: each pair of children is ordered along x or y.
    auto pWide = test::MakeXMesh(test::Grid(12, 9));
    Tree cWide;
    ASSERT_TRUE(cWide.Build(pWide.get()));
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const TNode *)> fCheck = [&](const TNode *pNode) {
        if (pNode->IsLeaf())
            return;
        const std::vector<uint32_t> a = TreeFaces(pNode->FirstChild()), b = TreeFaces(pNode->m_pSecond);
        bool bOrdered = false;
        for (int iAxis : {0, 1})
        {
            // Only corner 0 is looked at, as it is the corner the split key is taken from. The
            // starting values lie far outside the grid's coordinates.
            float fMax = -1e30f, fMin = 1e30f;
            for (uint32_t f : a)
                fMax = std::max(fMax, pWide->QuadVertexPosition(f, 0)[iAxis]);
            for (uint32_t f : b)
                fMin = std::min(fMin, pWide->QuadVertexPosition(f, 0)[iAxis]);
            // Equality is allowed because a split can cut through a column or row: in the 5 × 3
            // grid above, column 2 has faces in both children.
            bOrdered = bOrdered || fMax <= fMin;
        }
        EXPECT_TRUE(bOrdered);
        fCheck(pNode->FirstChild());
        fCheck(pNode->m_pSecond);
    };
    fCheck(cWide.Root());

    // A cloud with equal extents splits along z first: the first child's corners 0 lie below
    // the second child's.
    test::PickFaceList cCloud = test::FaceSoup(40, 1.0f, false, 9);
    // 40 triangles use the positions 0 to 119, so the new ones are 120 to 122. The soup stays
    // within 0 to 1, so these three points make all three extents exactly 1.
    cCloud.m_aPositions.insert(cCloud.m_aPositions.end(), {Vector(0, 0, 0), Vector(1, 1, 1), Vector(1, 0, 1)});
    cCloud.m_aCorners.insert(cCloud.m_aCorners.end(), {120, 121, 122}); // spans the whole unit cube
    auto pCloud = test::MakePickMesh(cCloud);
    Tree cCloudTree;
    ASSERT_TRUE(cCloudTree.Build(pCloud.get()));
    // Both starting values lie outside the cube's range of 0 to 1, so the first face on each side
    // replaces them.
    float fMaxFirst = -1.0f, fMinSecond = 2.0f;
    for (uint32_t f : TreeFaces(cCloudTree.Root()->FirstChild()))
        fMaxFirst = std::max(fMaxFirst, pCloud->TriangleVertexPosition(f, 0).z);
    for (uint32_t f : TreeFaces(cCloudTree.Root()->m_pSecond))
        fMinSecond = std::min(fMinSecond, pCloud->TriangleVertexPosition(f, 0).z);
    EXPECT_LE(fMaxFirst, fMinSecond);
}

TEST(RayforestTree, ParallelDepthFollowsTheThreadCountAndChangesNothing)
{
    auto pMesh = test::MakePickMesh(test::NoisySphere(60, 30, 5.0f, 0.1f, true, 11));
    struct Case
    {
        int m_iThreads;
        uint32_t m_iDepth;
    };
    // The depth is the whole part of the base-2 logarithm of the thread count: 7 threads give 2,
    // since 4 ≤ 7 < 8, and 8 give 3.
    const Case aCases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {15, 3}};
    std::string sShape;
    std::vector<uint32_t> aFaces;
    for (const Case &c : aCases)
    {
        OpenMPThreads cThreads(c.m_iThreads);
        Tree cTree;
        ASSERT_TRUE(cTree.Build(pMesh.get()));
        EXPECT_EQ(cTree.ParallelDepth(), c.m_iDepth) << c.m_iThreads << " threads";
        // The same tree whatever the threads: same shape, same faces in the same leaves.
        if (sShape.empty())
        {
            // The first case, with one thread, provides the reference. The mesh has 1800 faces, so
            // its shape is never empty and this happens once.
            sShape = TreeShape(cTree.Root());
            aFaces = TreeFaces(cTree.Root());
        }
        EXPECT_EQ(TreeShape(cTree.Root()), sShape);
        EXPECT_EQ(TreeFaces(cTree.Root()), aFaces);
    }

    // And pickers built with 1 and with 8 threads answer alike.
    BTPicker cOne, cEight;
    {
        // Each guard ends with its block, so only the build runs with the chosen count and both
        // pickers answer under the same one.
        OpenMPThreads cThreads(1);
        cOne.SetMesh(pMesh.get());
    }
    {
        OpenMPThreads cThreads(8);
        cEight.SetMesh(pMesh.get());
    }
    for (const test::PickSegment &s : test::RandomSegments(500, Vector(-8, -8, -8), Vector(8, 8, 8), 12))
    {
        // The box reaches past the sphere, whose noisy radius is at most 5.5, so a segment may
        // miss. Face and fraction are compared only after a hit.
        SurfacePoint a, b;
        const bool bA = cOne.Pick(s.m_cFrom, s.m_cTo, true, a, 0.0f);
        ASSERT_EQ(cEight.Pick(s.m_cFrom, s.m_cTo, true, b, 0.0f), bA);
        if (bA)
        {
            EXPECT_EQ(a.m_iFace, b.m_iFace);
            // Compared without tolerance: equal trees must give the very same number.
            EXPECT_EQ(a.m_fSegmentFraction, b.m_fSegmentFraction);
        }
    }
}

TEST(RayforestTree, AFailedAllocationDiscardsTheWholeTree)
{
    test::LogCapture cLog;
    // 10000 quads need the face records (80000 bytes) and more than one pool block; the
    // memory limit lets only the first block through.
    auto pMesh = test::MakePickMesh(test::WavyGrid(100, 1.0f, 2.0f, true, 13));
    auto pPicker = std::make_unique<BTPicker>();
    {
        // 80000 bytes for the face records and 100000 for the first pool block leave 4096, far too
        // little for a second block of 100000.
        test::MemoryLimitAbove cLimit(80000 + 100000 + 4096);
        pPicker->SetMesh(pMesh.get());
    }
    EXPECT_EQ(pPicker->CurrentTree(), nullptr);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral(" discarded: its nodes could not be allocated\n")));
    SurfacePoint cPoint;
    // SetMesh itself does not throw when the build fails; it leaves the picker without a tree, and
    // the error is raised by the next pick.
    EXPECT_TRUE(test::RaisedGeneralError([&] { pPicker->Pick(Vector(5, 5, 9), Vector(5, 5, -9), true, cPoint, 0.0f); }));

    // The same tree on its own: no root, nothing left in the pool.
    {
        test::MemoryLimitAbove cLimit(80000 + 100000 + 4096);
        Tree cTree;
        // The result, not the root, tells failure from emptiness: a mesh without faces also leaves
        // a null root, but its Build returns true.
        EXPECT_FALSE(cTree.Build(pMesh.get()));
        EXPECT_EQ(cTree.Root(), nullptr);
        EXPECT_EQ(cTree.PoolBytes(), 0u);
        EXPECT_EQ(cTree.Radius(), 0.0f);
    }

    // Without the limit the same mesh builds.
    pPicker->SetMesh(pMesh.get());
    // The failed build leaves the picker usable: setting the same mesh again gives a full tree of
    // 100 × 100 quads.
    ASSERT_NE(pPicker->CurrentTree(), nullptr);
    EXPECT_EQ(pPicker->CurrentTree()->LeafFaceCount(), 10000u);
    EXPECT_TRUE(pPicker->Pick(Vector(5, 5, 9), Vector(5, 5, -9), true, cPoint, 0.0f));
}

TEST(RayforestTree, AllocateHandsOutWholeBlocks)
{
    Tree cTree;
    // One byte more than a block holds is refused. The pool size checked below, a single block,
    // shows that this request added nothing.
    EXPECT_EQ(cTree.Allocate(100001), nullptr);
    char *p = static_cast<char *>(cTree.Allocate(20));
    char *q = static_cast<char *>(cTree.Allocate(32));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(q - p, 24) << "pieces start on 8-byte boundaries";
    EXPECT_EQ(cTree.PoolBytes(), 100000u);
    // The pieces so far take 24 + 32 = 56 bytes, so this request ends exactly at the end of the
    // block. Even the 8 bytes asked for next then need a second one.
    EXPECT_NE(cTree.Allocate(100000 - 56), nullptr);
    EXPECT_EQ(cTree.PoolBytes(), 100000u) << "the request just fits the first block";
    EXPECT_NE(cTree.Allocate(8), nullptr);
    EXPECT_EQ(cTree.PoolBytes(), 200000u);
}

TEST(RayforestTree, IsOutsideAndRadius)
{
    // 10 × 10 unit quads in z = 0: the root sphere is centred at (5, 5, 0) with radius √50.
    auto pMesh = test::MakeXMesh(test::Grid(10, 10));
    Tree cTree;
    ASSERT_TRUE(cTree.Build(pMesh.get()));
    EXPECT_FLOAT_EQ(cTree.Radius(), std::sqrt(50.0f));
    struct Case
    {
        Vector m_cPoint;
        float m_fDistance;
        bool m_bOutside;
    };
    // Distances from the root sphere (radius about 7.07) explain the answers: (5, 5, 50) is about
    // 42.9 away, beyond 1 but within 60; (30, 5, 0) is about 17.9 away, beyond 10 but within 21;
    // (-3, -3, 0) is about 4.2 away, beyond 2.
    const Case aCases[] = {{Vector(5, 5, 50), 1.0f, true},   {Vector(5, 5, 0.1f), 0.2f, false},
                           {Vector(5, 5, 50), 60.0f, false}, {Vector(30, 5, 0), 10.0f, true},
                           {Vector(30, 5, 0), 21.0f, false}, {Vector(-3, -3, 0), 2.0f, true}};
    for (const Case &c : aCases)
        EXPECT_EQ(cTree.IsOutside(c.m_cPoint, c.m_fDistance), c.m_bOutside)
            << c.m_cPoint.x << " " << c.m_cPoint.y << " " << c.m_cPoint.z << " within " << c.m_fDistance;

    Tree cEmpty;
    auto pNoFaces = test::MakePickMesh(test::FaceSoup(0, 1.0f, true, 1));
    EXPECT_TRUE(cEmpty.Build(pNoFaces.get()));
    // Without faces there is nothing to be near, so each point counts as outside even for a huge
    // distance.
    EXPECT_TRUE(cEmpty.IsOutside(Vector(0, 0, 0), 1e9f));
    EXPECT_EQ(cEmpty.Radius(), 0.0f);

    // Eight threads at once get the answers of one.
    const std::vector<test::PickSegment> aPoints = test::RandomSegments(2000, Vector(-5, -5, -3), Vector(15, 15, 3), 17);
    std::vector<char> aExpected;
    for (const test::PickSegment &s : aPoints)
        aExpected.push_back(cTree.IsOutside(s.m_cFrom, s.m_cTo.x * 0.2f));
    // All eight vectors exist before the threads start and each thread appends only to its own, so
    // the answers need no lock.
    std::vector<std::vector<char>> aAnswers(8);
    std::vector<std::thread> aThreads;
    for (unsigned t = 0; t < 8; ++t)
        aThreads.emplace_back([&, t] {
            // The thread's number is captured by value, since the loop variable changes while the
            // threads run; the tree and the points are shared and only read here.
            for (const test::PickSegment &s : aPoints)
                aAnswers[t].push_back(cTree.IsOutside(s.m_cFrom, s.m_cTo.x * 0.2f));
        });
    // The answers may be read only after all threads have been joined.
    for (std::thread &cThread : aThreads)
        cThread.join();
    for (const std::vector<char> &a : aAnswers)
        EXPECT_EQ(a, aExpected);
}

TEST(RayforestTree, RefreshKeepsTheTreeOnlyWhileEveryCornerIsUnchanged)
{
    // Each case changes the mesh (or not) between the build and the refresh; a kept tree still
    // counts the pick made before, a new one starts at none.
    struct Case
    {
        const char *m_pName;
        std::function<void(XMesh &)> m_fChange;
        bool m_bKept;
    };
    const Case aCases[] = {
        {"unchanged", [](XMesh &) {}, true},
        {"same value written again", [](XMesh &m) { m.SetVertexPosition(7, m.VertexPosition(7)); }, true},
        {"one coordinate one step off",
         [](XMesh &m) {
             // The last vertex and the smallest possible float step: a comparison that stopped
             // early or allowed a tolerance would keep the old tree.
             Vector p = m.VertexPosition(m.VertexCount() - 1);
             p.z = std::nextafter(p.z, 1e9f);
             m.SetVertexPosition(m.VertexCount() - 1, p);
         },
         false},
        {"a corner names another vertex", [](XMesh &m) { m.SetQuadIndex(5, 2, m.QuadIndex(6, 2)); }, false},
        {"two corners swapped",
         [](XMesh &m) {
             // Both indices are read before either is written. The face keeps the same set of
             // corners, so this case shows that their order counts too; corner 0 feeds the split
             // key.
             const unsigned a = m.QuadIndex(9, 0), b = m.QuadIndex(9, 1);
             m.SetQuadIndex(9, 0, b);
             m.SetQuadIndex(9, 1, a);
         },
         false},
    };
    for (const Case &c : aCases)
    {
        auto pMesh = test::MakePickMesh(test::WavyGrid(30, 1.0f, 2.0f, true, 31));
        BTPicker cPicker;
        // The picker has no mesh yet, so this first refresh has to build a tree.
        cPicker.RefreshMesh(pMesh.get());
        ASSERT_NE(cPicker.CurrentTree(), nullptr) << c.m_pName;
        SurfacePoint cPoint;
        // Made before the change so that the tree's pick count is 1; whether the segment hits does
        // not matter here.
        cPicker.Pick(Vector(5.5f, 5.5f, 9), Vector(5.5f, 5.5f, -9), true, cPoint, 0.0f);
        c.m_fChange(*pMesh);
        cPicker.RefreshMesh(pMesh.get());
        ASSERT_NE(cPicker.CurrentTree(), nullptr) << c.m_pName;
        EXPECT_EQ(cPicker.CurrentTree()->CurrentStatistics().m_iPickCount, c.m_bKept ? 1u : 0u) << c.m_pName;
        // Kept or not, the tree is the one a new build over the mesh makes now.
        Tree cFresh;
        ASSERT_TRUE(cFresh.Build(pMesh.get()));
        EXPECT_EQ(TreeShape(cPicker.CurrentTree()->Root()), TreeShape(cFresh.Root())) << c.m_pName;
        EXPECT_EQ(TreeFaces(cPicker.CurrentTree()->Root()), TreeFaces(cFresh.Root())) << c.m_pName;
    }

    // Another mesh with the same corners, and setting the mesh outright, build anew.
    auto pFirst = test::MakePickMesh(test::WavyGrid(10, 1.0f, 2.0f, true, 32));
    // The same seed gives the same corners, so only the identity of the mesh differs.
    auto pSecond = test::MakePickMesh(test::WavyGrid(10, 1.0f, 2.0f, true, 32));
    BTPicker cPicker;
    cPicker.SetMesh(pFirst.get());
    SurfacePoint cPoint;
    cPicker.Pick(Vector(2.5f, 2.5f, 9), Vector(2.5f, 2.5f, -9), true, cPoint, 0.0f);
    cPicker.RefreshMesh(pSecond.get());
    EXPECT_EQ(cPicker.CurrentMesh(), pSecond.get());
    EXPECT_EQ(cPicker.CurrentTree()->CurrentStatistics().m_iPickCount, 0u);
    // Raises the new tree's count to 1; otherwise the 0 expected after SetMesh would also hold for
    // a tree that was kept.
    cPicker.Pick(Vector(2.5f, 2.5f, 9), Vector(2.5f, 2.5f, -9), true, cPoint, 0.0f);
    cPicker.SetMesh(pSecond.get());
    EXPECT_EQ(cPicker.CurrentTree()->CurrentStatistics().m_iPickCount, 0u);
}

TEST(RayforestTree, CornerPrintIsTheSameOnAnyThreadCount)
{
    auto pMesh = test::MakePickMesh(test::NoisySphere(120, 60, 5.0f, 0.1f, false, 33));
    // The value itself is not fixed by the test; one thread's result is the reference for the
    // others.
    uint64_t iOne = 0;
    {
        OpenMPThreads cThreads(1);
        iOne = Tree::CornerPrint(*pMesh);
    }
    for (int iThreads : {2, 3, 8})
    {
        OpenMPThreads cThreads(iThreads);
        EXPECT_EQ(Tree::CornerPrint(*pMesh), iOne) << iThreads << " threads";
    }
}

TEST(RayforestTree, TasksAndPiecesBuildTheTreeOfOneThreadBitForBit)
{
    // Large enough for subtrees handed to other threads and for corner passes in pieces.
    std::function<void(const TNode *, std::vector<float> &)> fDump = [&](const TNode *pNode, std::vector<float> &a) {
        // Four floats per node, the parent before its first and then its second child, so equal
        // shapes put the same node at the same place in two dumps.
        a.insert(a.end(), {pNode->m_fCenter[0], pNode->m_fCenter[1], pNode->m_fCenter[2], pNode->m_fRadiusSquare});
        if (!pNode->IsLeaf())
        {
            fDump(pNode->FirstChild(), a);
            fDump(pNode->m_pSecond, a);
        }
    };
    for (const bool bQuads : {true, false})
    {
        // 300 × 300 cells give 90000 quads; 190 × 190 cells with two triangles each give 72200
        // faces.
        auto pMesh = test::MakePickMesh(test::WavyGrid(bQuads ? 300 : 190, 1.0f, 20.0f, bQuads, 34));
        std::string sShape;
        std::vector<uint32_t> aFaces;
        std::vector<float> aSpheres;
        for (int iThreads : {1, 3, 8, 15})
        {
            OpenMPThreads cThreads(iThreads);
            Tree cTree;
            ASSERT_TRUE(cTree.Build(pMesh.get()));
            ASSERT_NE(cTree.Root(), nullptr);
            EXPECT_EQ(cTree.LeafFaceCount(), pMesh->FaceCount());
            std::vector<float> aDump;
            fDump(cTree.Root(), aDump);
            // The count 1 has to stay first in the list, as it fills the reference values for the
            // later ones.
            if (iThreads == 1)
            {
                sShape = TreeShape(cTree.Root());
                aFaces = TreeFaces(cTree.Root());
                aSpheres = aDump;
                continue;
            }
            EXPECT_EQ(TreeShape(cTree.Root()), sShape) << iThreads << " threads";
            EXPECT_EQ(TreeFaces(cTree.Root()), aFaces) << iThreads << " threads";
            // Vectors of floats are compared without tolerance, so a difference of one float step
            // in a single centre or radius fails.
            EXPECT_EQ(aDump, aSpheres) << iThreads << " threads";
        }
    }
}
