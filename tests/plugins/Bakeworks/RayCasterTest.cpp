/*
 * Checks how a ray caster finds, for a point on a target mesh, the matching point on one of
 * several source meshes. The locating tests share one path: a ListedExtraction names target and
 * source levels, the caster gets it as owner, the range and centre attributes are set,
 * PrepareMessage prepares the caster, and LocateSurfacePoint is asked for the hit. FacesPicker
 * stands under the source levels as a plain face-by-face picker, so results can be worked out by
 * hand on flat sheets. The class registry is shared by the whole process, so the test that loads a
 * picker plug-in must run after the one that expects none.
 */
#include "Bakeworks/Mapper.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/RayRangeWidget.h"
#include "Bakeworks/TargetLocation.h"

#include "Error.h"
#include "Kernel.h"
#include "Picker.h"
#include "foundation/XTransformation.h"
#include "app/PluginLoader.h"
#include "gui/GuiApplication.h"
#include "objectmodel/MemoryStream.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"
#include "LocatorTestSupport.h"
#include "TargetMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <thread>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Picks its parent mesh face by face with the surface point's own segment test, keeping the
/// hit whose segment parameter is nearest the given one (a later hit only when strictly nearer).
class FacesPicker : public Picker
{
    KALVEX_DECLARE_CLASS(FacesPicker)

public:
    void SetMesh(Mesh *) override { ++m_iSetMesh; }
    // Tests each face without an early exit, because a later face may hold a hit nearer to
    // fCentre. The outputs are written only for a hit that is kept, so outResult is untouched when
    // the function returns false.
    bool Pick(const Vector &cStart, const Vector &cEnd, bool bBothSides, SurfacePoint &outResult, float fCentre) override
    {
        // If the parent is not a Mesh the cast gives null, the loop condition fails at once and
        // the pick reports no hit.
        auto *pMesh = dynamic_cast<Mesh *>(Parent());
        bool bHit = false;
        float fBest = 0.0f;
        const Vector cSegment = cEnd - cStart;
        for (unsigned f = 0; pMesh && f < pMesh->FaceCount(); ++f)
        {
            SurfacePoint cPoint;
            if (!cPoint.Fill(pMesh, f, cStart, cEnd, bBothSides, true))
                continue;
            // Projects the hit onto the segment: 0 is the start, 1 the end. From z = 1 to z = −1 a
            // hit at z = 0.5 gives (−0.5 · −2) / 4 = 0.25.
            const float t = ((cPoint.LocalPosition() - cStart) | cSegment) / (cSegment | cSegment);
            // The first hit is taken without a comparison, since fBest holds no real parameter
            // yet. The strict test makes the lowest face index win a tie.
            if (bHit && !(std::fabs(t - fCentre) < std::fabs(fBest - fCentre)))
                continue;
            outResult = cPoint;
            // Set after the copy, which would otherwise overwrite the fraction.
            outResult.m_fSegmentFraction = t;
            fBest = t;
            bHit = true;
        }
        return bHit;
    }
    int m_iSetMesh = 0;
};

// Preference −1: never the picker the registry makes for Picker.
ClassDesc FacesPicker::s_cMyClass(Picker::StaticClass(), Picker::StaticClass(), QStringLiteral("FacesPicker"),
                                  QStringLiteral("FacesPicker"), &FacesPicker::CreateInstances, -1, 0);

/// A 4 × 4 grid at height z with normals (0, 0, 1).
std::unique_ptr<XSubdivisionLevel> Sheet(float z)
{
    PlainMesh m = Grid(4, 4);
    for (Vector &p : m.m_aPositions)
        p.z = z;
    auto pLevel = MakeLevel(m);
    // The normals are fixed by hand so that rays from an unrotated sheet run exactly along z,
    // which lets the tests expect x and y unchanged.
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->SetVertexNormal(v, Vector(0.0f, 0.0f, 1.0f));
    return pLevel;
}

} // namespace

TEST(RayCaster, StoredFormInItsOrderAndVersionZeroHasNoLowestLevelSwitch)
{
    ListedExtraction cMapper;
    RayCaster c;
    c.m_pOwner = &cMapper;
    // Flag 0 lets the change handlers run, and they derive the clips and the centre. The silent
    // calls below change just the value they name.
    c.m_fRayRange.SetValue(2.0f, 0); // the clips follow: 2 and −2
    c.m_iRayCenter.SetValue(2, 0);   // centre 0.5
    c.m_bPickBothSides.SetValue(false, Attribute::tfSilent);
    c.m_bPickLowestLevel.SetValue(true, Attribute::tfSilent);
    detail::MemoryStream cStream;
    c.Serialize(cStream);

    detail::MemoryStream cExpected;
    // The streams are compared byte for byte, so moving, adding or resizing a field in Serialize
    // fails here. The derived clips and centre are stored beside the attributes they come from: 2
    // and −2 for range 2, 0.5 for item 2.
    cExpected << 2.0f << -2.0f << 0.5f << false << int32_t(2) << 2.0f << true;
    cExpected.WritePointer(&cMapper);
    QString sEmpty;
    cExpected == sEmpty;
    cExpected == sEmpty;
    cExpected << int32_t(0);
    EXPECT_EQ(cStream.Bytes(), cExpected.Bytes());

    VersionZeroStream<RayCaster> cOld;
    // This form goes from the range straight to the owner pointer. A reader that still expected
    // the switch would take a byte of the pointer for it and misread what follows, which the owner
    // check at the end would show.
    cOld << 3.0f << -3.0f << 1.0f << true << int32_t(1) << 3.0f;
    cOld.WritePointer(&cMapper);
    cOld == sEmpty;
    cOld == sEmpty;
    cOld << int32_t(0);
    cOld.Reopen(false);
    RayCaster cRead;
    cRead.Serialize(cOld);
    EXPECT_EQ(cRead.m_fClipA.Value(), 3.0f);
    EXPECT_EQ(cRead.m_fClipB.Value(), -3.0f);
    EXPECT_EQ(cRead.m_fCentre, 1.0f);
    EXPECT_EQ(cRead.m_iRayCenter.Value(), 1);
    EXPECT_FALSE(cRead.m_bPickLowestLevel.Value());
    EXPECT_EQ(cRead.m_pOwner, &cMapper);
}

TEST(RayCaster, RangeAndCentreEvents)
{
    auto pTarget = Sheet(0.0f); // 4 × 4: largest edge 4
    ListedExtraction cMapper;
    RayCaster c;
    c.m_pOwner = &cMapper;
    c.m_fRayRange.SetValue(4.0f, 0);
    EXPECT_EQ(c.m_fClipA.Value(), 4.0f);
    EXPECT_EQ(c.m_fClipB.Value(), -4.0f) << "a range attribute holds values beyond its range";

    cMapper.m_aTargetLevels = {pTarget.get()};
    // A negative range asks for a guess, which replaces the −1 in the attribute itself: a tenth of
    // the largest target edge, 0.1 × 4 = 0.4. The clips then follow the guess, not the −1.
    c.m_fRayRange.SetValue(-1.0f, 0);
    EXPECT_FLOAT_EQ(c.m_fRayRange.Value(), 0.4f);
    EXPECT_FLOAT_EQ(c.m_fClipB.Value(), -0.4f);

    cMapper.m_aTargetLevels.clear(); // and no scene geometry
    // With nothing to measure the guess falls back to 10, and again the clips follow.
    c.m_fRayRange.SetValue(-1.0f, 0);
    EXPECT_EQ(c.m_fRayRange.Value(), 10.0f);
    EXPECT_EQ(c.m_fClipA.Value(), 10.0f);

    const float aCentres[] = {0.0f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        c.m_iRayCenter.SetValue(i, 0);
        EXPECT_EQ(c.m_fCentre, aCentres[i]) << i;
    }
    // Item 2 was set last, so the centre is already 0.5 and an unknown item must not disturb it.
    c.m_iRayCenter.SetValue(7, 0);
    EXPECT_EQ(c.m_fCentre, 0.5f) << "another item leaves the centre";
}

TEST(RayCaster, PrepareRefusesNoSearchDistanceAndTheFrameworksOwnPicker)
{
    auto pSource = Sheet(0.5f);
    ListedExtraction cMapper;
    cMapper.m_aSourceLevels = {pSource.get()};
    RayCaster c;
    c.m_pOwner = &cMapper;
    // A source is listed already, so the zero range is what gets refused. Zero is not a request
    // for a guess, unlike a negative value.
    c.m_fRayRange.SetValue(0.0f, 0);
    EXPECT_EQ(PrepareMessage(c), "Search distance must be greater than zero when using raycasting to extract maps");

    c.m_fRayRange.SetValue(1.0f, 0);
    EXPECT_EQ(PrepareMessage(c), "Ray casting needs a picker plug-in");
    EXPECT_EQ(pSource->ChildByClass(Picker::StaticClass(), 0u), nullptr) << "the bare picker is deleted again";

    // The source level is handed the picker and nothing here deletes it. With a usable picker as a
    // child, the same caster and range that were just refused now prepare.
    auto *pPicker = new FacesPicker();
    pSource->AddChild(pPicker);
    EXPECT_EQ(PrepareMessage(c), "");
    EXPECT_EQ(pPicker->m_iSetMesh, 1) << "a kept picker is set to the mesh again";
}

TEST(RayCaster, LocateTakesTheHitNearestThePreferredPoint)
{
    auto pTarget = Sheet(0.0f);
    auto pUpper = Sheet(0.5f), pLower = Sheet(-0.3f), pUpperTwin = Sheet(0.5f), pFar = Sheet(3.0f);
    for (XSubdivisionLevel *pLevel : {pUpper.get(), pLower.get(), pUpperTwin.get(), pFar.get()})
        pLevel->AddChild(new FacesPicker());
    TargetLocation cTarget;
    // Face 5 lies in the second row and second column of the 4-wide grid, so its corner is (1, 1)
    // and the parameters 0.25 and 0.5 are added to that.
    cTarget.Fill(pTarget.get(), 5, 0.25f, 0.5f, 1.0f); // (1.25, 1.5, 0)

    struct Case
    {
        const char *m_pName;
        std::vector<SubdivisionLevel *> m_aSources;
        int m_iCentre;
        float m_fRange;
        SubdivisionLevel *m_pExpected; ///< null: nothing within reach
    };
    // With range 1 the segment runs from z = 1 to z = −1, so the upper sheet is hit at fraction
    // 0.25 and the lower at 0.65. Centre 0 is nearer to 0.25 and centre 1 nearer to 0.65. Centre
    // 0.5 is 0.25 from the upper hit and 0.15 from the lower, so the lower wins. The twins both
    // lie at 0.25, and z = 3 is beyond the segment.
    const Case aCases[] = {
        {"item 0 takes the outer hit", {pUpper.get(), pLower.get()}, 0, 1.0f, pUpper.get()},
        {"item 1 takes the inner hit", {pUpper.get(), pLower.get()}, 1, 1.0f, pLower.get()},
        {"item 2 takes the hit nearest the surface", {pUpper.get(), pLower.get()}, 2, 1.0f, pLower.get()},
        {"equal distance keeps the earlier source", {pUpper.get(), pUpperTwin.get()}, 2, 1.0f, pUpper.get()},
        {"nothing within reach", {pFar.get()}, 2, 1.0f, nullptr},
    };
    for (const Case &cCase : aCases)
    {
        ListedExtraction cMapper;
        cMapper.m_aTargetLevels = {pTarget.get()};
        cMapper.m_aSourceLevels = cCase.m_aSources;
        RayCaster c;
        c.m_pOwner = &cMapper;
        c.m_fRayRange.SetValue(cCase.m_fRange, 0);
        c.m_iRayCenter.SetValue(cCase.m_iCentre, 0);
        ASSERT_EQ(PrepareMessage(c), "") << cCase.m_pName;
        SurfacePoint cSource;
        EXPECT_EQ(c.LocateSurfacePoint(cSource, cTarget), cCase.m_pExpected != nullptr) << cCase.m_pName;
        // This also covers the miss: the expected pointer is then null, so the result must not
        // name a mesh.
        EXPECT_EQ(cSource.Mesh(), cCase.m_pExpected) << cCase.m_pName;
        // The lines below read through m_pExpected, which is null for a miss.
        if (!cCase.m_pExpected)
            continue;
        const float z = cCase.m_pExpected->VertexPosition(0).z;
        ExpectNear(cSource.LocalPosition(), Vector(1.25f, 1.5f, z), 1e-5f, cCase.m_pName);
    }
}

TEST(RayCaster, PanelHoldsItsEditorsAndTheBestGuessButton)
{
    test::GuiApplication();
    ListedExtraction cMapper;
    auto pCaster = std::make_unique<RayCaster>();
    pCaster->m_pOwner = &cMapper;
    pCaster->m_fRayRange.SetValue(10.0f, 0); // clips 10 and −10: the empty scene's guess
    // The silent change leaves the clips at ±10 while the range says 3. Reading 10 afterwards
    // therefore shows that UserInterface itself changed the range.
    pCaster->m_fRayRange.SetValue(3.0f, Attribute::tfSilent);
    std::unique_ptr<QWidget> pPanel(pCaster->UserInterface());
    EXPECT_EQ(pCaster->m_fRayRange.Value(), 10.0f) << "opening the panel made a new guess";

    auto *pLayout = qobject_cast<QVBoxLayout *>(pPanel->layout());
    ASSERT_NE(pLayout, nullptr);
    EXPECT_EQ(pLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(pLayout->count(), Kernel()->IsTestModeOn() ? 4 : 3);
    auto *pRange = qobject_cast<RayRangeWidget *>(pLayout->itemAt(1)->widget());
    ASSERT_NE(pRange, nullptr);
    QPushButton *pButton = pRange->BestGuessButton();
    EXPECT_EQ(pButton->text(), QStringLiteral("Best Guess"));
    EXPECT_EQ(pButton->toolTip(),
              QStringLiteral("<body>Set the Search Distance to a good first guess based on the bounding boxes of the "
                             "objects.<p>Note: This may not provide a good guess if the source and target surfaces are "
                             "too far apart.</body>"));

    pCaster->m_fRayRange.SetValue(2.0f, 0);
    // Emitting the signal directly runs the connected handler without a shown window or mouse
    // events.
    emit pButton->released();
    EXPECT_EQ(pCaster->m_fRayRange.Value(), 10.0f) << "the button asked for a guess";
    // The panel is held by its own pointer, so the button outlives the caster and can still be
    // released.
    pCaster.reset();
    emit pButton->released(); // the attribute is gone: nothing happens
}

TEST(RayCaster, ThreadsGiveTheAnswersOfOneThread)
{
    auto pTarget = Sheet(0.0f);
    auto pUpper = Sheet(0.5f), pLower = Sheet(-0.3f);
    for (XSubdivisionLevel *pLevel : {pUpper.get(), pLower.get()})
        pLevel->AddChild(new FacesPicker());
    ListedExtraction cMapper;
    cMapper.m_aTargetLevels = {pTarget.get()};
    cMapper.m_aSourceLevels = {pUpper.get(), pLower.get()};
    RayCaster c;
    c.m_pOwner = &cMapper;
    // The reach in z shrinks with the tilt: a normal along (−0.5, −0.5, 1) has z = 0.816 once
    // normalized, so 0.6 reaches only 0.49 and misses the sheet at 0.5. An upright normal reaches
    // it. Hits and misses are thus both exercised.
    c.m_fRayRange.SetValue(0.6f, 0); // the upper sheet only within reach of part of the texels
    c.m_iRayCenter.SetValue(2, 0);
    ASSERT_EQ(PrepareMessage(c), "");

    // The fixed seed gives the same targets on each run of a build, so a difference can be
    // reproduced.
    std::mt19937 cRandom(41);
    std::uniform_real_distribution<float> cUnit(0.0f, 1.0f);
    std::vector<TargetLocation> aTargets(100000);
    for (TargetLocation &t : aTargets)
    {
        t.Fill(pTarget.get(), unsigned(cRandom() % pTarget->FaceCount()), cUnit(cRandom), cUnit(cRandom), 1.0f);
        // Tilted normals reach the two sheets at different distances.
        t.m_cLocalNormal = Vector(cUnit(cRandom) - 0.5f, cUnit(cRandom) - 0.5f, 1.0f).Normalized();
    }
    // A miss is turned into a point at x = −99, far outside the sheets, so a hit in one run and a
    // miss in the other counts as a difference too.
    auto Answer = [&](const TargetLocation &t) {
        SurfacePoint cPoint;
        return c.LocateSurfacePoint(cPoint, t) ? cPoint.LocalPosition() : Vector(-99.0f, 0.0f, 0.0f);
    };
    // Both vectors get their full size before any thread starts. Each thread then writes only its
    // own elements, which needs no lock and never reallocates.
    std::vector<Vector> aSerial(aTargets.size()), aParallel(aTargets.size());
    for (size_t i = 0; i < aTargets.size(); ++i)
        aSerial[i] = Answer(aTargets[i]);
    std::vector<std::thread> aThreads;
    // Thread t takes every eighth target from t on, so thread 3 does 3, 11, 19 and so on, and no
    // index is shared. The loop counter must be captured by value because it changes while threads
    // run. The rest is captured by reference and must live until the joins.
    for (unsigned t = 0; t < 8; ++t)
        aThreads.emplace_back([&, t] {
            for (size_t i = t; i < aTargets.size(); i += 8)
                aParallel[i] = Answer(aTargets[i]);
        });
    for (std::thread &cThread : aThreads)
        cThread.join();
    size_t iDifferent = 0;
    // The comparison is exact, without tolerance: the same target must give the same floats
    // whichever thread asks. Differences are counted so that a failure prints one line, not
    // thousands.
    for (size_t i = 0; i < aTargets.size(); ++i)
        iDifferent += aSerial[i] != aParallel[i];
    EXPECT_EQ(iDifferent, 0u);
}

TEST(RayCaster, LowestLevelPicksAreMappedUpToTheSourceLevel)
{
    ServiceFixture cServices;
    auto *pGeometry = new XGeometry();
    XSubdivisionLevel *pBase = Sheet(0.5f).release();
    pGeometry->AddLevel(pBase, false);
    ASSERT_TRUE(pBase->MapNextLevel(true));
    XSubdivisionLevel *pFine = pBase->NextLevel(false);
    ASSERT_NE(pFine, nullptr);
    // Both levels get a picker because the first pass picks on the fine level and the second
    // starts from the lowest one.
    pBase->AddChild(new FacesPicker());
    pFine->AddChild(new FacesPicker());
    auto pTarget = Sheet(0.0f);
    TargetLocation cTarget;
    // Subdivision halves the cells, which puts a fine edge at y = 1.5. The parameters 0.3 and 0.6
    // keep clear of it, so one fine face alone can be the right answer and the face indices can be
    // compared.
    cTarget.Fill(pTarget.get(), 5, 0.3f, 0.6f, 1.0f); // (1.3, 1.6, 0): inside one fine face

    SurfacePoint aResults[2];
    // Pass 0 picks the source level directly and serves as the reference for pass 1, which has the
    // switch on.
    for (int iLowest = 0; iLowest < 2; ++iLowest)
    {
        ListedExtraction cMapper;
        cMapper.m_aTargetLevels = {pTarget.get()};
        cMapper.m_aSourceLevels = {pFine};
        RayCaster c;
        c.m_pOwner = &cMapper;
        c.m_fRayRange.SetValue(1.0f, 0);
        c.m_bPickLowestLevel.SetValue(iLowest == 1, Attribute::tfSilent);
        ASSERT_EQ(PrepareMessage(c), "");
        ASSERT_TRUE(c.LocateSurfacePoint(aResults[iLowest], cTarget)) << iLowest;
    }
    EXPECT_EQ(aResults[1].Mesh(), pFine) << "mapped up to the source level";
    EXPECT_EQ(aResults[1].FaceIndex(), aResults[0].FaceIndex()) << "the face a direct pick finds";
    ExpectNear(aResults[1].LocalPosition(), aResults[0].LocalPosition(), 1e-5f, "the same point");
    // The sheet at 0.5 is met at (1 − 0.5) / 2 = 0.25 of the segment. Mapping to another level
    // must carry this fraction along, since hits are ranked by it.
    EXPECT_NEAR(aResults[1].m_fSegmentFraction, aResults[0].m_fSegmentFraction, 1e-6f) << "its place on the segment kept";
    delete pGeometry;
}

TEST(RayCaster, SegmentsFollowThePlacementsOfTargetAndSource)
{
    // The target point (1.25, 1.5, 0) of a sheet, cast onto a sheet at local height 0.3; each
    // mesh's geometry sits under a placement of its own.
    struct Placement
    {
        Vector m_cPosition, m_cDegrees, m_cScale{1.0f, 1.0f, 1.0f};
    };
    struct Case
    {
        const char *m_pName;
        Placement m_cTarget, m_cSource;
        Vector m_cExpected; ///< the hit in the source's local space
    };
    // The expected point is the target point taken to world space and then into the source's
    // space. Turned by 180° about z and moved by (4, 4), (1.25, 1.5) becomes (2.75, 2.5). A source
    // scaled by 2 halves it to (0.625, 0.75) and stands at world height 0.6, still within range 1.
    // With the target turned over the normal points down, and the sheet is reached through the
    // negative clip.
    const Case aCases[] = {
        {"target moved", {{0.5f, 0.0f, 0.0f}, {}}, {}, {1.75f, 1.5f, 0.3f}},
        {"target turned about z and moved", {{4.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 180.0f}}, {}, {2.75f, 2.5f, 0.3f}},
        {"target turned over and moved (normal down)", {{0.0f, 4.0f, 0.0f}, {180.0f, 0.0f, 0.0f}}, {}, {1.25f, 2.5f, 0.3f}},
        {"source moved", {}, {{0.5f, 0.25f, -0.2f}, {}}, {0.75f, 1.25f, 0.3f}},
        {"source scaled", {}, {{}, {}, {2.0f, 2.0f, 2.0f}}, {0.625f, 0.75f, 0.3f}},
        {"both turned alike", {{4.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 180.0f}}, {{4.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 180.0f}},
         {1.25f, 1.5f, 0.3f}},
    };
    ServiceFixture cServices;
    for (const Case &cCase : aCases)
    {
        XSubdivisionLevel *aLevels[2] = {Sheet(0.0f).release(), Sheet(0.3f).release()};
        aLevels[1]->AddChild(new FacesPicker());
        // The placements hold the geometries, which hold the released levels, so the array must
        // outlive the mapper's plain pointers to those levels. Being declared before the mapper,
        // it is destroyed after it.
        std::unique_ptr<XTransformation> aPlacements[2];
        for (int i = 0; i < 2; ++i)
        {
            const Placement &c = i == 0 ? cCase.m_cTarget : cCase.m_cSource;
            aPlacements[i] = std::make_unique<XTransformation>();
            auto *pGeometry = new XGeometry();
            aPlacements[i]->AddChild(pGeometry);
            pGeometry->AddLevel(aLevels[i], false);
            aPlacements[i]->SetRotation(c.m_cDegrees);
            aPlacements[i]->SetScale(c.m_cScale);
            aPlacements[i]->SetPosition(c.m_cPosition);
        }
        ListedExtraction cMapper;
        cMapper.m_aTargetLevels = {aLevels[0]};
        cMapper.m_aSourceLevels = {aLevels[1]};
        RayCaster c;
        c.m_pOwner = &cMapper;
        c.m_fRayRange.SetValue(1.0f, 0);
        ASSERT_EQ(PrepareMessage(c), "") << cCase.m_pName;
        TargetLocation cTarget;
        cTarget.Fill(aLevels[0], 5, 0.25f, 0.5f, 1.0f);
        SurfacePoint cSource;
        ASSERT_TRUE(c.LocateSurfacePoint(cSource, cTarget)) << cCase.m_pName;
        EXPECT_EQ(cSource.Mesh(), aLevels[1]) << cCase.m_pName;
        // The result stays in the source's local space, so the height is 0.3 in each case,
        // wherever the source is placed.
        ExpectNear(cSource.LocalPosition(), cCase.m_cExpected, 1e-4f, cCase.m_pName);
    }
}

// Last in this file: loading the picking plug-in makes its picker the one every later
// Picker child of this process gets.
TEST(RayCaster, PicksThroughThePickingPlugInsPicker)
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    // The folder holds a link to this one plug-in, so loading from it brings in no others.
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rayforest.kvp"), cFolder.filePath(QStringLiteral("Rayforest.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    auto pTarget = Sheet(0.0f);
    // No FacesPicker is added here: preparing the caster has to supply the pickers itself, through
    // the class the plug-in registered.
    auto pUpper = Sheet(0.5f), pLower = Sheet(-0.3f);
    TargetLocation cTarget;
    cTarget.Fill(pTarget.get(), 5, 0.25f, 0.5f, 1.0f); // (1.25, 1.5, 0)
    const struct
    {
        int m_iCentre;
        SubdivisionLevel *m_pExpected;
    } aCases[] = {{0, pUpper.get()}, {1, pLower.get()}, {2, pLower.get()}};
    for (const auto &cCase : aCases)
    {
        ListedExtraction cMapper;
        cMapper.m_aTargetLevels = {pTarget.get()};
        cMapper.m_aSourceLevels = {pUpper.get(), pLower.get()};
        RayCaster c;
        c.m_pOwner = &cMapper;
        c.m_fRayRange.SetValue(1.0f, 0);
        c.m_iRayCenter.SetValue(cCase.m_iCentre, 0);
        ASSERT_EQ(PrepareMessage(c), "");
        // The picker is looked up after preparing, as a child of the source level. Checking its
        // class name shows that the hits below come from the plug-in.
        auto *pPicker = pUpper->ChildByClass(Picker::StaticClass(), 0u);
        ASSERT_NE(pPicker, nullptr);
        EXPECT_EQ(pPicker->RuntimeClass()->Name(), QStringLiteral("BTPicker"));
        SurfacePoint cSource;
        ASSERT_TRUE(c.LocateSurfacePoint(cSource, cTarget)) << cCase.m_iCentre;
        EXPECT_EQ(cSource.Mesh(), cCase.m_pExpected) << cCase.m_iCentre;
        ExpectNear(cSource.LocalPosition(), Vector(1.25f, 1.5f, cCase.m_pExpected->VertexPosition(0).z), 1e-5f,
                   "item " + std::to_string(cCase.m_iCentre));
    }
}
