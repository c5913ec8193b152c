/*
 * Checks BTPicker::Pick, which meets a segment with a mesh through a tree of spheres, against
 * brute force and against hits worked out by hand. The tests set a mesh, pick, and then look at
 * both the SurfacePoint and the tree's statistics. The pick count matters as much as the hit,
 * because a miss may be searched again on parts of the segment and on a lengthened one, and brute
 * force does neither. The last tests cover a picker without a tree, a mesh without faces and the
 * statistics logged when a mesh is replaced.
 */
#include "plugins/Rayforest/PickMeshes.h"

#include "Rayforest/BTPicker.h"
#include "Rayforest/Tree.h"

#include "SurfacePoint.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace kalvex;
using kalvex::rayforest::Tree;

namespace {

/// A picker set to its own mesh.
struct PickerOn
{
    // The mesh is declared before the picker, so it is built first and destroyed last; the picker
    // is handed only a raw pointer to it.
    explicit PickerOn(const test::PickFaceList &cList) : m_pMesh(test::MakePickMesh(cList)) { m_cPicker.SetMesh(m_pMesh.get()); }
    // Counts searches of the tree, not calls of Pick: a retried miss adds one for each further
    // search. It reads the current tree, so a mesh has to be set.
    uint32_t PickCount() const { return m_cPicker.CurrentTree()->CurrentStatistics().m_iPickCount; }

    std::unique_ptr<XMesh> m_pMesh;
    BTPicker m_cPicker;
};

/// One unit quad (or its two triangles) in the plane z = fHeight, facing +z, at (x, y) to (x + 1, y + 1).
void AddUnitSquare(test::PickFaceList &cList, float x, float y, float fHeight)
{
    // Read before the insertion, so it is the index of the first new corner: 4 for the second
    // square. Squares do not share corners even where they touch, so moving a corner of one leaves
    // its neighbours whole.
    const uint32_t v = uint32_t(cList.m_aPositions.size());
    cList.m_aPositions.insert(cList.m_aPositions.end(), {Vector(x, y, fHeight), Vector(x + 1, y, fHeight),
                                                         Vector(x + 1, y + 1, fHeight), Vector(x, y + 1, fHeight)});
    cList.AddFace(v, v + 1, v + 2, v + 3);
}

} // namespace

TEST(BTPicker, AgreesWithBruteForceOnRandomMeshes)
{
    // The meshes are large against their faces' spheres, so that no pick is retried on parts
    // (checked through the pick count): then the brute force over all faces is the truth.
    struct Case
    {
        const char *m_pName;
        test::PickFaceList m_cList;
        Vector m_cLow;
        Vector m_cHigh;
    };
    const Case aCases[] = {
        {"triangle soup", test::FaceSoup(2000, 1000.0f, false, 21), Vector(-100, -100, -100), Vector(1100, 1100, 1100)},
        {"quad soup", test::FaceSoup(1500, 1000.0f, true, 22), Vector(-100, -100, -100), Vector(1100, 1100, 1100)},
        {"quad grid", test::WavyGrid(40, 10.0f, 60.0f, true, 23), Vector(-20, -20, -90), Vector(420, 420, 90)},
        {"triangle grid", test::WavyGrid(30, 10.0f, 40.0f, false, 24), Vector(-20, -20, -60), Vector(320, 320, 60)}};
    // Taken by i % 4 while the sides go by i % 2, so the two are coupled: references 0 and 0.5 are
    // tried with both sides, 1 and 0.3 with the front side only.
    const float aReferences[] = {0.0f, 1.0f, 0.5f, 0.3f};
    for (const Case &c : aCases)
    {
        PickerOn cOn(c.m_cList);
        const std::vector<test::PickSegment> aSegments = test::RandomSegments(2500, c.m_cLow, c.m_cHigh, 25);
        unsigned iHits = 0, iTies = 0;
        for (size_t i = 0; i < aSegments.size(); ++i)
        {
            const test::PickSegment &s = aSegments[i];
            const bool bBothSides = i % 2 == 0;
            const float fReference = aReferences[i % 4];
            SurfacePoint cPoint;
            const bool bHit = cOn.m_cPicker.Pick(s.m_cFrom, s.m_cTo, bBothSides, cPoint, fReference);
            const test::BruteForcePick cTruth(*cOn.m_pMesh, s.m_cFrom, s.m_cTo, bBothSides, fReference);
            // Stops at the first wrong answer; the fields of cPoint are compared only where both
            // sides report a hit.
            ASSERT_EQ(bHit, cTruth.m_bHit) << c.m_pName << " segment " << i;
            if (!bHit)
                continue;
            ++iHits;
            EXPECT_NEAR(cPoint.m_fSegmentFraction, cTruth.m_cChosen.m_fT, 1e-6f) << c.m_pName << " segment " << i;
            EXPECT_EQ(cPoint.m_pMesh, cOn.m_pMesh.get());
            // Expected false for the even segments too, which may meet a face from behind.
            EXPECT_FALSE(cPoint.m_bBackFace);
            if (cPoint.m_iFace != cTruth.m_cChosen.m_iFace)
            {
                // Only an exact tie may pick another face: one equally near the reference.
                ++iTies;
                EXPECT_TRUE(cTruth.HasHit(cPoint.m_iFace, cPoint.m_fSegmentFraction, 1e-6f)) << c.m_pName << " segment " << i;
            }
        }
        // One search for each call shows that no miss was retried. A retry could find a hit that
        // brute force on the whole segment does not have, and the comparison above would no longer
        // be fair.
        EXPECT_EQ(cOn.PickCount(), aSegments.size()) << c.m_pName << ": some picks were retried";
        EXPECT_GT(iHits, aSegments.size() / 10) << c.m_pName;
        // Ties have to stay rare; a picker that often chose another face at the same fraction
        // would fail here.
        EXPECT_LT(iTies, 5u) << c.m_pName;
    }
}

TEST(BTPicker, ChoosesTheHitNearestToTheReference)
{
    // Three stacked squares at z = 0, 0.6 and 1.5, met by the segment from z = −1 to z = 2 at
    // t = 1/3, 1.6/3 and 2.5/3.
    for (bool bQuads : {true, false})
    {
        test::PickFaceList cList;
        cList.m_bQuads = bQuads;
        for (float z : {0.0f, 0.6f, 1.5f})
            AddUnitSquare(cList, 0.0f, 0.0f, z);
        PickerOn cOn(cList);
        // Maps a face index back to its square: in the triangle mesh faces 2 and 3 both give
        // square 1.
        const unsigned iFacesPerSquare = bQuads ? 1 : 2;
        struct Case
        {
            float m_fReference;
            unsigned m_iSquare;
            float m_fT;
        };
        // With reference 0.5 the hits lie 0.167, 0.033 and 0.333 away from it, so the middle
        // square wins although it is neither the first nor the last along the segment.
        for (const Case &c : {Case{0.0f, 0, 1.0f / 3.0f}, Case{1.0f, 2, 2.5f / 3.0f}, Case{0.5f, 1, 1.6f / 3.0f}})
        {
            SurfacePoint cPoint;
            // The point (0.3, 0.6) lies off both diagonals of the square, so in the triangle mesh
            // just one of the two triangles is met and the hit is unambiguous.
            ASSERT_TRUE(cOn.m_cPicker.Pick(Vector(0.3f, 0.6f, -1), Vector(0.3f, 0.6f, 2), true, cPoint, c.m_fReference));
            EXPECT_EQ(cPoint.m_iFace / iFacesPerSquare, c.m_iSquare) << "reference " << c.m_fReference;
            EXPECT_NEAR(cPoint.m_fSegmentFraction, c.m_fT, 1e-6f);
            EXPECT_NEAR(cPoint.m_cLocalPosition.x, 0.3f, 1e-5f);
            EXPECT_NEAR(cPoint.m_cLocalPosition.y, 0.6f, 1e-5f);
        }
    }
}

TEST(BTPicker, FrontBackAndInPlaneSegments)
{
    struct Case
    {
        const char *m_pWhat;
        Vector m_cFrom;
        Vector m_cTo;
        bool m_bBothSides;
        bool m_bHit;
    };
    // The squares face +z, so a segment going down meets the front. The vertical segments through
    // (0.5, 0.5) run exactly through the diagonal shared by the two triangles, where a hit must
    // not slip between them. The segment of no length lies on the face itself and still counts as
    // a miss, as does one running within the face's plane.
    const Case aCases[] = {
        {"from the front", Vector(0.5f, 0.5f, 1), Vector(0.5f, 0.5f, -1), false, true},
        {"from behind, one side", Vector(0.5f, 0.5f, -1), Vector(0.5f, 0.5f, 1), false, false},
        {"from behind, both sides", Vector(0.5f, 0.5f, -1), Vector(0.5f, 0.5f, 1), true, true},
        {"in the face's plane", Vector(-1, 0.5f, 0), Vector(2, 0.5f, 0), true, false},
        {"ending before the face", Vector(0.5f, 0.5f, 1), Vector(0.5f, 0.5f, 0.5f), true, false},
        {"beside the face", Vector(1.5f, 0.5f, 1), Vector(1.5f, 0.5f, -1), true, false},
        {"of no length", Vector(0.5f, 0.5f, 0), Vector(0.5f, 0.5f, 0), true, false},
    };
    for (bool bQuads : {true, false})
    {
        test::PickFaceList cList;
        cList.m_bQuads = bQuads;
        AddUnitSquare(cList, 0.0f, 0.0f, 0.0f);
        PickerOn cOn(cList);
        for (const Case &c : aCases)
        {
            SurfacePoint cPoint;
            EXPECT_EQ(cOn.m_cPicker.Pick(c.m_cFrom, c.m_cTo, c.m_bBothSides, cPoint, 0.0f), c.m_bHit)
                << c.m_pWhat << (bQuads ? ", quad" : ", triangles");
        }
    }
}

TEST(BTPicker, HitsOnEdgesCornersAndPlanesAgreeWithBruteForceAtAnyScale)
{
    // Segments through the corners, edge midpoints and centres of a 3 × 3 grid of squares,
    // straight down, slanted, and ending or starting in the grid's plane: the cases a quick
    // rejection of faces would get wrong first. The grid and the segments are moved far from
    // the origin and scaled, where float rounding is coarsest.
    struct Placement
    {
        Vector m_cOffset;
        float m_fScale;
    };
    // At 1e6 neighbouring floats are 0.0625 apart, so the last placement also scales by 1000 to
    // keep the squares large against the rounding.
    const Placement aPlacements[] = {{Vector(0, 0, 0), 1.0f}, {Vector(1e4f, -1e4f, 1e3f), 1.0f},
                                     {Vector(1e6f, 1e6f, -1e6f), 1000.0f}};
    for (bool bQuads : {true, false})
        for (const Placement &c : aPlacements)
        {
            // Scales first and moves afterwards: the last placement takes (1, 0, 0) to (1001000,
            // 1000000, −1000000). Mesh and segments must go through the same function, or the
            // segments would no longer aim at the corners.
            auto fPlace = [&](const Vector &p) { return c.m_cOffset + p * c.m_fScale; };
            test::PickFaceList cList;
            cList.m_bQuads = bQuads;
            for (int i = 0; i < 9; ++i)
                AddUnitSquare(cList, float(i % 3), float(i / 3), 0.0f);
            for (Vector &p : cList.m_aPositions)
                p = fPlace(p);
            PickerOn cOn(cList);
            std::vector<test::PickSegment> aSegments;
            const Vector cSlant(0.7f, -0.4f, 1.0f), cUp(0, 0, 1);
            // Half steps from 0 to 3 give 7 × 7 = 49 points, which are the corners, edge midpoints
            // and centres in turn. Four segments for each make 196.
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; j <= 6; ++j)
                {
                    const Vector p(0.5f * float(i), 0.5f * float(j), 0.0f);
                    // The first two segments cross the plane halfway, the third ends in it at t =
                    // 1 and the fourth starts in it at t = 0.
                    for (const test::PickSegment &s : {test::PickSegment{p + cUp, p - cUp}, test::PickSegment{p + cSlant, p - cSlant},
                                                       test::PickSegment{p + cUp, p}, test::PickSegment{p, p - cUp}})
                        aSegments.push_back(test::PickSegment{fPlace(s.m_cFrom), fPlace(s.m_cTo)});
                }
            unsigned iHits = 0;
            for (size_t n = 0; n < aSegments.size(); ++n)
                for (bool bBothSides : {false, true})
                {
                    const test::PickSegment &s = aSegments[n];
                    // Taken before each pick because the count runs on over the whole life of the
                    // tree.
                    const uint32_t iPicks = cOn.PickCount();
                    SurfacePoint cPoint;
                    const bool bHit = cOn.m_cPicker.Pick(s.m_cFrom, s.m_cTo, bBothSides, cPoint, 0.0f);
                    ASSERT_EQ(cOn.PickCount(), iPicks + 1) << "segment " << n << " was retried";
                    const test::BruteForcePick cTruth(*cOn.m_pMesh, s.m_cFrom, s.m_cTo, bBothSides, 0.0f);
                    const std::string sWhat = "segment " + std::to_string(n) + (bBothSides ? ", both sides" : "") +
                                              (bQuads ? ", quads" : ", triangles") + ", scale " + std::to_string(c.m_fScale);
                    ASSERT_EQ(bHit, cTruth.m_bHit) << sWhat;
                    if (!bHit)
                        continue;
                    ++iHits;
                    EXPECT_NEAR(cPoint.m_fSegmentFraction, cTruth.m_cChosen.m_fT, 1e-6f) << sWhat;
                    // Up to four squares meet at a corner, and any of them is a right answer, so
                    // the face is only required to be among the brute force hits at that fraction.
                    EXPECT_TRUE(cTruth.HasHit(cPoint.m_iFace, cPoint.m_fSegmentFraction, 1e-6f)) << sWhat;
                }
            // The 196 segments are each picked twice, so more than 98 of 392 picks have to hit.
            EXPECT_GT(iHits, aSegments.size() / 2);
        }
}

TEST(BTPicker, FacesBeyondTheFaceCountAndBrokenFacesAreMissed)
{
    test::PickFaceList cList;
    AddUnitSquare(cList, 0.0f, 0.0f, 0.0f);
    AddUnitSquare(cList, 1.0f, 0.0f, 0.0f);
    AddUnitSquare(cList, 2.0f, 0.0f, 0.0f);
    PickerOn cOn(cList);
    SurfacePoint cPoint;
    // A corner of face 2 becomes NaN after the build.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // SetMesh is not called again, so the tree still describes the old, finite corner. The pick
    // reaches the changed face through it and has to treat NaN as a miss.
    cOn.m_pMesh->SetVertexPosition(cOn.m_pMesh->QuadIndex(2, 1), Vector(fNaN, 0, 0));
    EXPECT_FALSE(cOn.m_cPicker.Pick(Vector(2.5f, 0.5f, 1), Vector(2.5f, 0.5f, -1), true, cPoint, 0.0f));
    // Here the NaN is in the segment, while the face it would otherwise aim at is whole.
    EXPECT_FALSE(cOn.m_cPicker.Pick(Vector(fNaN, 0.5f, 1), Vector(0.5f, 0.5f, -1), true, cPoint, 0.0f));

    // Face 1 is dropped from the mesh after the build; face 0 is still hit.
    ASSERT_TRUE(cOn.m_cPicker.Pick(Vector(1.5f, 0.5f, 1), Vector(1.5f, 0.5f, -1), true, cPoint, 0.0f));
    // Shows that face 1 can be hit while it exists, so that the miss after the next step is due to
    // the face count.
    EXPECT_EQ(cPoint.m_iFace, 1u);
    // Leaves only face 0 valid, while the tree was built with three faces. The picker has to
    // compare face indices with the mesh's present count.
    cOn.m_pMesh->SetFaceCount(1);
    EXPECT_FALSE(cOn.m_cPicker.Pick(Vector(1.5f, 0.5f, 1), Vector(1.5f, 0.5f, -1), true, cPoint, 0.0f));
    ASSERT_TRUE(cOn.m_cPicker.Pick(Vector(0.5f, 0.5f, 1), Vector(0.5f, 0.5f, -1), true, cPoint, 0.0f));
    EXPECT_EQ(cPoint.m_iFace, 0u);
}

TEST(BTPicker, APassBetweenTheRootsChildrenChecksOnlyTheRoot)
{
    // Two clusters of six squares, 100 apart: the segment at x = 50 passes by both children,
    // and the root's radius square (about 51.5²) is far above a hundredth of its length.
    test::PickFaceList cList;
    // The clusters span x = 0 to 3 and 100 to 103, which puts the middle of the whole at x = 51.5.
    // The segment at x = 50 therefore passes well inside the root's sphere but far from either
    // cluster.
    for (float x0 : {0.0f, 100.0f})
        for (int i = 0; i < 6; ++i)
            AddUnitSquare(cList, x0 + float(i % 3), float(i / 3), 0.0f);
    PickerOn cOn(cList);
    SurfacePoint cPoint;
    EXPECT_FALSE(cOn.m_cPicker.Pick(Vector(50, 1, 10), Vector(50, 1, -10), true, cPoint, 0.0f));
    const Tree::Statistics s = cOn.m_cPicker.CurrentTree()->CurrentStatistics();
    // A hundredth of the segment's length is 0.2, far below the root's radius square, so the miss
    // is final after one search.
    EXPECT_EQ(s.m_iPickCount, 1u);
    // The children are turned down without being counted as checked nodes.
    EXPECT_EQ(s.m_iCheckedNodes, 1u);
    EXPECT_EQ(s.m_iCheckedFaces, 0u);
}

TEST(BTPicker, AMissAmongSmallSpheresIsRetriedOnPartsAndOnceLengthened)
{
    // A triangle 0.002 wide facing +z at the origin. Every search visits the root, whose
    // radius square (about 1e-6) is below a hundredth of every part, so a miss splits down to
    // depth 10: 2^11 − 1 searches, and one more on the lengthened segment.
    test::PickFaceList cList;
    cList.m_bQuads = false;
    cList.m_aPositions = {Vector(-1e-3f, -1e-3f, 0), Vector(1e-3f, -1e-3f, 0), Vector(0, 1e-3f, 0)};
    cList.m_aCorners = {0, 1, 2};
    PickerOn cOn(cList);
    SurfacePoint cPoint;
    // Splitting 20 units ten times leaves parts of about 0.0195, and a hundredth of that,
    // 0.000195, is still above the radius square of 1e-6. Depth, not length, therefore ends the
    // splitting: 1 + 2 + … + 1024 = 2047 searches, and the lengthened one makes 2048.
    EXPECT_FALSE(cOn.m_cPicker.Pick(Vector(5, 5, 10), Vector(5, 5, -10), true, cPoint, 0.0f));
    EXPECT_EQ(cOn.PickCount(), 2048u);

    // The segment stops 0.3 short of the triangle (3 % of its length): only the lengthened
    // search meets it, and the hit is reported on the caller's segment, beyond its end:
    // t = 10 / 9.7.
    ASSERT_TRUE(cOn.m_cPicker.Pick(Vector(0, 0, 10), Vector(0, 0, 0.3f), false, cPoint, 0.0f));
    // The count includes the pick before: this one also runs through its 2047 failing searches
    // before the lengthened one hits.
    EXPECT_EQ(cOn.PickCount(), 2 * 2048u);
    // The fraction is about 1.031, so a caller cannot rely on a hit having a fraction of at most
    // 1.
    EXPECT_NEAR(cPoint.m_fSegmentFraction, 10.0f / 9.7f, 1e-5f);
    EXPECT_NEAR(cPoint.m_cLocalPosition.z, 0.0f, 1e-6f);
}

TEST(BTPicker, PickingWithoutTreeRaisesAnError)
{
    BTPicker cPicker;
    SurfacePoint cPoint;
    try
    {
        cPicker.Pick(Vector(0, 0, 1), Vector(0, 0, -1), true, cPoint, 0.0f);
        ADD_FAILURE() << "no error raised";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Mesh not yet specified for balanced picking"));
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_STREQ(pError->Function(), "BTPicker::Pick");
        EXPECT_STREQ(pError->File(), "plugins/Rayforest/picker");
        // File and line are compared as fixed values, so changing what the picker reports means
        // changing them here as well.
        EXPECT_EQ(pError->Line(), 561u);
        pError->Discard();
    }

    // Given a mesh and then none, it has no tree again.
    auto pMesh = test::MakeXMesh(test::Grid(2, 2));
    cPicker.SetMesh(pMesh.get());
    ASSERT_NE(cPicker.CurrentTree(), nullptr);
    // Setting no mesh has to drop both the tree and the mesh pointer, after which Pick raises an
    // error as it did before the first mesh.
    cPicker.SetMesh(nullptr);
    EXPECT_EQ(cPicker.CurrentTree(), nullptr);
    EXPECT_EQ(cPicker.CurrentMesh(), nullptr);
    EXPECT_TRUE(test::RaisedGeneralError([&] { cPicker.Pick(Vector(0, 0, 1), Vector(0, 0, -1), true, cPoint, 0.0f); }));
}

TEST(BTPicker, AMeshWithoutFacesIsNeverHitAndCountsNothing)
{
    PickerOn cOn(test::FaceSoup(0, 1.0f, true, 1));
    SurfacePoint cPoint;
    EXPECT_FALSE(cOn.m_cPicker.Pick(Vector(0, 0, 1), Vector(0, 0, -1), true, cPoint, 0.0f));
    // There is a tree, but it has no root. That differs from having no tree: Pick returns false
    // and raises nothing, and the search is not counted.
    EXPECT_EQ(cOn.m_cPicker.CurrentTree()->Root(), nullptr);
    EXPECT_EQ(cOn.PickCount(), 0u);
}

TEST(BTPicker, ReplacingTheMeshLogsTheStatistics)
{
    test::LogCapture cLog;
    auto pGrid = test::MakeXMesh(test::Grid(4, 4));
    BTPicker cPicker;
    cPicker.SetMesh(pGrid.get());
    SurfacePoint cPoint;
    for (float x : {0.5f, 1.5f, 2.5f})
        ASSERT_TRUE(cPicker.Pick(Vector(x, 0.5f, 1), Vector(x, 0.5f, -1), false, cPoint, 0.0f));
    // Copied before the next SetMesh, which replaces the tree and its counts with it.
    const Tree::Statistics s = cPicker.CurrentTree()->CurrentStatistics();
    ASSERT_EQ(s.m_iPickCount, 3u);
    EXPECT_GT(s.m_iCheckedFaces, 0u);
    // The largest pick is at least the average, so three times the maximum cannot fall below the
    // total.
    EXPECT_GE(s.m_iMaxNodesPerPick * 3, s.m_iCheckedNodes);

    // Drops what was logged so far, so that the text compared below begins with the next SetMesh.
    cLog.Clear();
    // Giving the same mesh again still logs the old tree's statistics and builds a new tree.
    cPicker.SetMesh(pGrid.get());
    // The averages are whole-number divisions: 7 checked nodes over 3 picks would be logged as 2.
    const QString sExpected = QStringLiteral("====================\n"
                                             "Statistics for btree:\n"
                                             "\tpick count: 3\n"
                                             "\tnumber of checked faces: %1\n"
                                             "\tnumber of checked nodes: %2\n"
                                             "\taverage number of faces per pick: %3\n"
                                             "\taverage number of nodes per pick: %4\n"
                                             "\tmaximum number of faces per pick: %5\n"
                                             "\tmaximum number of nodes per pick: %6\n"
                                             "====================\n")
                                  .arg(s.m_iCheckedFaces)
                                  .arg(s.m_iCheckedNodes)
                                  .arg(s.m_iCheckedFaces / 3)
                                  .arg(s.m_iCheckedNodes / 3)
                                  .arg(s.m_iMaxFacesPerPick)
                                  .arg(s.m_iMaxNodesPerPick);
    // Only the start is compared, which leaves room for anything logged after the statistics.
    EXPECT_TRUE(cLog.Text().startsWith(sExpected)) << cLog.Text().toStdString();

    // The new tree had no picks: its averages are 0.
    cLog.Clear();
    cPicker.SetMesh(nullptr);
    EXPECT_EQ(cLog.Text(), QStringLiteral("====================\n"
                                          "Statistics for btree:\n"
                                          "\tpick count: 0\n"
                                          "\tnumber of checked faces: 0\n"
                                          "\tnumber of checked nodes: 0\n"
                                          "\taverage number of faces per pick: 0\n"
                                          "\taverage number of nodes per pick: 0\n"
                                          "\tmaximum number of faces per pick: 0\n"
                                          "\tmaximum number of nodes per pick: 0\n"
                                          "====================\n"));
}
