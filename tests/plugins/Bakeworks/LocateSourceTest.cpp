/*
 * Checks how a transfer node finds the source point for a target point. The closest-point method
 * is compared with a plain scan of every face, then tried at its distance limit and from several
 * threads. Ray casting is run once against a picker with scripted answers and once against real
 * geometry. The picker is a child of the source level and is made by the first query that needs
 * it, so tests that want a new or a scripted one must delete the old child first.
 */
#include "TransferTestSupport.h"
#include "TargetMeshes.h"

#include "Bakeworks/AttributeTransfer.h"
#include "Bakeworks/RayCaster.h"

#include "Picker.h"
#include "SurfacePoint.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <random>
#include <thread>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A node set to the closest-point method with the limit given.
std::unique_ptr<AttributeTransfer> ClosestPointNode(float fLimit)
{
    // Method 0 is the closest-point search. It needs no Preprocess, so these tests can hand the
    // node a bare level. The limit is compared with squared distances.
    auto pNode = std::make_unique<AttributeTransfer>();
    pNode->m_iMethod.SetValue(0, Attribute::tfSilent);
    pNode->m_fSearchDistance.SetValue(fLimit, Attribute::tfSilent);
    return pNode;
}

/// Random points around the mesh's box, and every vertex (where several faces are equally near).
std::vector<Vector> QueryPoints(Mesh &cMesh, unsigned iCount, unsigned iSeed)
{
    // The box is widened by 1 on each side, more than the reach of the 0.5 limit (√0.5 ≈ 0.71), so
    // that some points find nothing. The fixed seed repeats the same points on every run.
    const AxisAlignedBoundingBox b = cMesh.BoundingBox();
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> x(b.low.x - 1.0f, b.high.x + 1.0f), y(b.low.y - 1.0f, b.high.y + 1.0f),
        z(b.low.z - 1.0f, b.high.z + 1.0f);
    std::vector<Vector> a;
    for (unsigned i = 0; i < iCount; ++i)
        a.push_back(Vector(x(cRandom), y(cRandom), z(cRandom)));
    // At a vertex all adjoining faces are at distance 0, so these points test which face wins a
    // tie.
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        a.push_back(cMesh.VertexPosition(v));
    return a;
}

} // namespace

TEST(LocateSource, ClosestPointAnswersWhatAScanOfEveryFaceAnswers)
{
    SceneFixture cScene;
    // Brings in the BTPicker class expected below, so it must come before the first query.
    LoadPickingPlugin();
    const struct
    {
        unsigned m_iSeed;
        bool m_bClosed;
    } aMeshes[] = {{11, false}, {12, true}, {13, false}};
    unsigned iFound = 0, iMissed = 0;
    for (const auto &cMesh : aMeshes)
    {
        auto pLevel = MakeLevel(RandomMesh(cMesh.m_iSeed, cMesh.m_bClosed, false, 30, 20));
        auto pNode = ClosestPointNode(0.5f);
        // 3333 random points for each of the three meshes, about 10000 in all, plus their
        // vertices.
        for (const Vector &p : QueryPoints(*pLevel, 10000 / 3, cMesh.m_iSeed))
        {
            const BruteNearest cExpected = ScanNearest(*pLevel, p);
            SurfacePoint cFound;
            const bool bFound = pNode->LocateSource(nullptr, p, Vector(0.0f, 0.0f, 1.0f), pLevel.get(), cFound);
            // The scan has no limit of its own, so its squared distance tells whether the node
            // should have found anything.
            ASSERT_EQ(bFound, cExpected.m_fDistanceSquared <= 0.5f) << cMesh.m_iSeed;
            if (!bFound)
            {
                ++iMissed;
                continue;
            }
            ++iFound;
            ASSERT_EQ(cFound.Mesh(), pLevel.get());
            // Face and coordinates are compared exactly, without a tolerance: the picker has to
            // settle on the same face as the scan, ties included, and arrive at the same numbers.
            ASSERT_EQ(cFound.FaceIndex(), cExpected.m_iFace) << cMesh.m_iSeed;
            ASSERT_EQ(cFound.FaceCoordinates().x, cExpected.m_fU);
            ASSERT_EQ(cFound.FaceCoordinates().y, cExpected.m_fV);
            ASSERT_EQ(cFound.FaceCoordinates().z, 0.0f);
        }
        // The picker made by the queries stays with the level, where later queries find it again.
        ASSERT_NE(pLevel->ChildByClass(Picker::StaticClass(), 0u), nullptr);
        EXPECT_EQ(pLevel->ChildByClass(Picker::StaticClass(), 0u)->RuntimeClass()->Name(), QStringLiteral("BTPicker"));
    }
    // Guards against a test that passes because nearly all points hit or nearly all miss.
    EXPECT_GT(iFound, 1000u);
    EXPECT_GT(iMissed, 1000u) << "the limit takes part";
}

TEST(LocateSource, TheLimitIsComparedWithTheSquaredDistance)
{
    SceneFixture cScene;
    LoadPickingPlugin();
    // The grid lies flat at z = 0 and the points are above its middle, so the distance is simply
    // their height.
    auto pLevel = MakeLevel(Grid(2, 2));
    auto pNode = ClosestPointNode(4.0f);
    SurfacePoint cFound;
    EXPECT_TRUE(pNode->LocateSource(nullptr, Vector(1.0f, 1.0f, 1.9f), Vector(), pLevel.get(), cFound)) << "3.61 ≤ 4";
    EXPECT_FALSE(pNode->LocateSource(nullptr, Vector(1.0f, 1.0f, 2.1f), Vector(), pLevel.get(), cFound)) << "4.41 > 4";
    // The point now lies on the surface itself, so a miss can only come from the method and not
    // from the limit.
    pNode->m_iMethod.SetValue(2, Attribute::tfSilent);
    EXPECT_FALSE(pNode->LocateSource(nullptr, Vector(1.0f, 1.0f, 0.0f), Vector(), pLevel.get(), cFound))
        << "other methods find nothing";
}

TEST(LocateSource, EightThreadsFindWhatOneThreadFinds)
{
    SceneFixture cScene;
    LoadPickingPlugin();
    auto pLevel = MakeLevel(RandomMesh(21, true, false, 40, 30));
    auto pNode = ClosestPointNode(1.0f);
    const std::vector<Vector> aPoints = QueryPoints(*pLevel, 4000, 21);
    // A miss becomes face −1, which no hit can give, so hits and misses compare in one tuple.
    auto Locate = [&](size_t i) {
        SurfacePoint c;
        const bool b = pNode->LocateSource(nullptr, aPoints[i], Vector(), pLevel.get(), c);
        return b ? std::tuple(int(c.FaceIndex()), c.FaceCoordinates().x, c.FaceCoordinates().y)
                 : std::tuple(-1, 0.0f, 0.0f);
    };
    std::vector<std::tuple<int, float, float>> aOne(aPoints.size()), aMany(aPoints.size());
    for (size_t i = 0; i < aPoints.size(); ++i)
        aOne[i] = Locate(i);
    pNode = ClosestPointNode(1.0f); // a fresh node: the first query of the threads builds the picker
    // The single-threaded pass left its picker on the level. Without this the threads would just
    // share that one and never meet while building it.
    pLevel->DeleteChildByClass(Picker::StaticClass());
    std::vector<std::thread> aThreads;
    // Thread t takes points t, t + 8, t + 16 and so on. Each result slot has one writer and the
    // vector keeps its size, so the results need no lock.
    for (unsigned t = 0; t < 8; ++t)
        aThreads.emplace_back([&, t] {
            for (size_t i = t; i < aPoints.size(); i += 8)
                aMany[i] = Locate(i);
        });
    for (std::thread &c : aThreads)
        c.join();
    EXPECT_EQ(aMany, aOne);
    // Children of a class are numbered from 0 without gaps, so the first null ends the count.
    size_t iOwnPickers = 0;
    for (unsigned i = 0; pLevel->ChildByClass(Picker::StaticClass(), i); ++i)
        ++iOwnPickers;
    EXPECT_EQ(iOwnPickers, 1u) << "one picker for all threads";
}

namespace {

/// Answers each pick from a script of (segment fraction, face) and records the segments' starts.
class ScriptedPicker : public Picker
{
    KALVEX_DECLARE_CLASS(ScriptedPicker)

public:
    // Ignored, because Pick takes the mesh from its parent. The picker must therefore be a child
    // of the level before it is asked.
    void SetMesh(Mesh *) override {}
    bool Pick(const Vector &cStart, const Vector &, bool, SurfacePoint &outResult, float) override
    {
        m_aStarts.push_back(cStart);
        // The number of starts recorded so far selects the answer, so a script needs an entry for
        // every call made.
        const auto [fFraction, iFace] = m_aAnswers[m_aStarts.size() - 1];
        // A negative face stands for a miss.
        if (iFace < 0)
            return false;
        outResult.Fill(dynamic_cast<Mesh *>(Parent()), unsigned(iFace), 0.25f, 0.5f);
        outResult.m_fSegmentFraction = fFraction;
        return true;
    }
    std::vector<std::pair<float, int>> m_aAnswers;
    std::vector<Vector> m_aStarts;
};

// Preference −1: never the picker the registry makes for Picker.
ClassDesc ScriptedPicker::s_cMyClass(Picker::StaticClass(), Picker::StaticClass(), QStringLiteral("ScriptedPicker"),
                                     QStringLiteral("ScriptedPicker"), &ScriptedPicker::CreateInstances, -1, 0);

} // namespace

TEST(LocateSource, RayCastingKeepsTheHitNearestTheCentreOfThreeJitteredRays)
{
    // Hits are ranked by how far their fraction is from 0.5. In the first row the distances are
    // 0.4, 0.05 and 0.3, so face 1 wins. In the second they are 0.4, 0.25 and 0.25; 0.75 and 0.25
    // are exact in binary, so it is a true tie and the earlier call keeps its place.
    const struct
    {
        const char *m_pName;
        std::vector<std::pair<float, int>> m_aAnswers;
        bool m_bFound;
        unsigned m_iFace;
    } aCases[] = {
        {"the middle call nearest", {{0.1f, 0}, {0.45f, 1}, {0.8f, 2}}, true, 1},
        {"equal nearness keeps the earlier", {{0.1f, 0}, {0.75f, 1}, {0.25f, 2}}, true, 1},
        {"only the last hits", {{0.0f, -1}, {0.0f, -1}, {0.9f, 3}}, true, 3},
        {"no call hits", {{0.0f, -1}, {0.0f, -1}, {0.0f, -1}}, false, 0},
    };
    for (const auto &cCase : aCases)
    {
        TransferScene s(Grid(2, 2), 1, Grid(2, 2), 1);
        ScriptedBoxes cBoxes;
        ASSERT_TRUE(s.m_pNode->Preprocess());
        SubdivisionLevel *pWorking = s.m_pNode->WorkingSourceLevel();
        // The old picker has to go first, so that the scripted one is the only picker on the
        // level. The swap is done before Prepare, so the locator is prepared with the new one in
        // place.
        pWorking->DeleteChildByClass(Picker::StaticClass());
        auto *pPicker = new ScriptedPicker();
        pPicker->m_aAnswers = cCase.m_aAnswers;
        pWorking->AddChild(pPicker);
        s.m_pNode->Locator()->Prepare();
        EXPECT_EQ(s.m_pNode->Locator()->m_fCentre, 0.5f);

        const Vector P(0.5f, 0.5f, 0.0f), N(0.0f, 0.0f, 1.0f);
        SurfacePoint cFound;
        EXPECT_EQ(s.m_pNode->LocateSource(s.m_pTarget->LowestLevel(), P, N, pWorking, cFound), cCase.m_bFound)
            << cCase.m_pName;
        // All three rays are cast in every case, even when an earlier one has already hit.
        ASSERT_EQ(pPicker->m_aStarts.size(), 3u) << cCase.m_pName;
        // Each segment starts "Search Distance" out along the normal from its origin.
        const Vector aOrigins[] = {P, P + Vector(1e-5f, 1e-5f, -1e-5f), P + Vector(-1e-5f, 1e-5f, -1e-5f)};
        for (unsigned k = 0; k < 3; ++k)
            ExpectNear(pPicker->m_aStarts[k], aOrigins[k] + N, 1e-7f, cCase.m_pName);
        if (cCase.m_bFound)
        {
            EXPECT_EQ(cFound.Mesh(), pWorking) << cCase.m_pName;
            EXPECT_EQ(cFound.FaceIndex(), cCase.m_iFace) << cCase.m_pName;
            EXPECT_NEAR(cFound.FaceCoordinates().x, 0.25f, 1e-5f) << cCase.m_pName;
            EXPECT_NEAR(cFound.FaceCoordinates().y, 0.5f, 1e-5f) << cCase.m_pName;
        }
    }
}

TEST(LocateSource, RayCastingFindsTheSourceAboveTheTarget)
{
    // The source floats 0.5 above the flat target, within reach along the normal, and the level's
    // real picker is used this time.
    PlainMesh cLifted = Grid(2, 2);
    for (Vector &p : cLifted.m_aPositions)
        p.z = 0.5f;
    TransferScene s(Grid(2, 2), 1, cLifted, 1);
    ScriptedBoxes cBoxes;
    ASSERT_TRUE(s.m_pNode->Preprocess());
    SurfacePoint cFound;
    ASSERT_TRUE(s.m_pNode->LocateSource(s.m_pTarget->LowestLevel(), Vector(1.25f, 0.5f, 0.0f), Vector(0.0f, 0.0f, 1.0f),
                                        s.m_pNode->WorkingSourceLevel(), cFound));
    // Face 1 covers x from 1 to 2 and y from 0 to 1, so x = 1.25 is 0.25 across it. The tolerance
    // of 1e-4 leaves room for the 1e-5 shifts of the jittered rays.
    EXPECT_EQ(cFound.FaceIndex(), 1u);
    ExpectNear(cFound.LocalPosition(), Vector(1.25f, 0.5f, 0.5f), 1e-4f, "hit");
    EXPECT_NEAR(cFound.FaceCoordinates().x, 0.25f, 1e-4f);
    EXPECT_NEAR(cFound.FaceCoordinates().y, 0.5f, 1e-4f);
}
