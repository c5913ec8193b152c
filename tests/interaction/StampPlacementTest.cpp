// The stamp placement of each hit of a stroke step, with seeded draws, identity
// transformations and a camera whose up vector is (0, 1, 0): the frame, the jitter of size,
// flips and position, mirrored hits, orientation to the stroke, a locked stamp width and
// stamps sized by dragging from the stroke's start.
#include "StrokeFixture.h"

#include "BrushOperation.h"
#include "Image.h"
#include "Kernel.h"
#include "StampConfiguration.h"
#include "brush/Stamp.h"
#include "interaction/StampPlacement.h"
#include "objectmodel/InterfaceServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace kalvex::test {
namespace {

/// A seed after which draw number iDraw (0 is r1) has the value.
unsigned SeedFor(int iDraw, int iValue)
{
    // The sequence of std::rand differs between libraries, so a fitting seed is searched for and
    // not written down. Seeds are tried from 1 upwards and the first match is returned.
    for (unsigned iSeed = 1; iSeed < 50000000u; ++iSeed)
    {
        std::srand(iSeed);
        int iDrawn = 0;
        // Draws up to and including number iDraw are made, so iDraw 5 compares the sixth value
        // after seeding.
        for (int i = 0; i <= iDraw; ++i)
            iDrawn = GUI::DrawStampRandom();
        if (iDrawn == iValue)
            return iSeed;
    }
    // The failure is recorded, but the function still returns a usable seed, so the calling test
    // runs to its end.
    ADD_FAILURE() << "no seed draws " << iValue;
    return 1;
}

bool IsFinite(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sets up one grid and a brush of size 20, and records the dabs of a press. Configure has to come
// before Press, since the stamp is placed during the press.
class StampPlacement : public StrokeFixture
{
protected:
    StampPlacement() : m_pGeometry(Add(Grid(4, 4)))
    {
        // The brush uses its own size of 20 and not a shared one, so the expected sizes below can
        // be worked out from it.
        m_cBuiltIn.m_bSharedSize = false;
        m_cBuiltIn.m_fSize = 20.0f;
    }

    /// The built-in brush's stamp: no orientation to the stroke and no randomising unless the
    /// function sets them.
    void Configure(const std::function<void(StampConfiguration &)> &fSet)
    {
        // The attribute's value is copied, changed and set again as a whole, so the brush sees the
        // complete new configuration at once.
        StampConfiguration cConfiguration = m_cBuiltIn.m_aStampConfiguration.Value();
        cConfiguration.m_bOrientToStroke = false;
        cConfiguration.m_bRandomize = false;
        fSet(cConfiguration);
        m_cBuiltIn.m_aStampConfiguration.SetValue(cConfiguration, 0);
    }
    /// Selects the brush with a loaded stamp and presses on (1, 1, 0), with its mirror image
    /// when asked, after seeding the draws.
    void Press(::Brush &cBrush, bool bMirrored, unsigned iSeed = 1)
    {
        I().SelectBrush(&cBrush, false);
        // Only the flag is set and no image is attached, which is enough for the placement. The
        // mask queries also ask for the image itself.
        I().OverlayStamp()->m_bImageLoaded = true;
        I().OverlayStamp()->m_bInUse = true;
        I().ClearCursorHits();
        AddHit(I().CursorHits(), *m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
        // The last argument marks the hit as side 1, the mirrored one.
        if (bMirrored)
            AddHit(I().CursorHits(), *m_pGeometry, Vector(-1.0f, 1.0f, 0.0f), 1);
        // Seeding comes directly before the input, so no other draw can shift the numbering that
        // SeedFor counts on.
        std::srand(iSeed);
        I().StrokeInput(true, 0);
    }
    // The list is static and grows with each stroke, so a test that presses more than once clears
    // it in between.
    const std::vector<RecordingStrokeOperation::Dab> &Dabs() const { return RecordingStrokeOperation::s_aDabs; }

    XGeometry *m_pGeometry;
};

TEST_F(StampPlacement, WithoutRandomiseNoJitterAppliesAndTheStampStandsUpright)
{
    // The jitter is at its full value, but randomising is off, so the size must stay exactly 20.
    Configure([](StampConfiguration &c) { c.m_fScaleJitter = 1.0f; });
    Press(m_cBuiltIn, false);
    ASSERT_EQ(Dabs().size(), 1u);
    const RecordingStrokeOperation::Dab &cDab = Dabs()[0];
    EXPECT_EQ(cDab.m_fSize, 20.0f);
    EXPECT_EQ(cDab.m_cOffset, Vector());
    EXPECT_EQ(cDab.m_fStrengthFactor, 1.0f);
    EXPECT_EQ(cDab.m_fWidth, 20.0f);
    EXPECT_EQ(cDab.m_fHeight, 20.0f);
    EXPECT_TRUE(Near(cDab.m_cCentre, Vector(1.0f, 1.0f, 0.0f)));
    // n = (0, 0, 1), up (0, 1, 0): V = up × n = (1, 0, 0), U = n × V = (0, 1, 0).
    EXPECT_EQ(cDab.m_cDirection, Vector(0.0f, 1.0f, 0.0f));
    // The position was not moved, so no new pick through the camera was needed.
    EXPECT_TRUE(m_cEnvironment.m_aCameraPicks.empty());
}

// Brushes read the placed stamp through their mask queries: in use only while switched on with
// an image, with its placement, name and direction; a turn keeps the centre.
TEST_F(StampPlacement, BrushesReadThePlacedStampThroughTheirMaskQueries)
{
    Configure([](StampConfiguration &) {});
    Press(m_cBuiltIn, false);
    ::Stamp &cStamp = *I().OverlayStamp();
    const detail::InterfaceServices &cServices = detail::InterfaceServices::Current();
    // The fixture's interface must be the current service object, or the queries below would read
    // another stamp.
    ASSERT_EQ(&cServices, static_cast<detail::InterfaceServices *>(&I()));
    EXPECT_FALSE(cServices.IsStampInUse()) << "no image";

    // An object of another class becomes null in the cast, and the assertion below then stops the
    // test. The stamp owns the image from here on.
    cStamp.m_pImage.reset(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    ASSERT_NE(cStamp.m_pImage, nullptr);
    cStamp.m_sFileName = QStringLiteral("Stamps/knife.tif");
    EXPECT_TRUE(cServices.IsStampInUse());
    EXPECT_EQ(cServices.StampImage(), cStamp.m_pImage.get());
    EXPECT_EQ(cServices.StampName(), QStringLiteral("Stamps/knife.tif"));
    EXPECT_TRUE(cServices.StampMatrix() == cStamp.m_cStampMatrix);
    EXPECT_EQ(cServices.StampDirection(), cStamp.m_cDirection);

    // The centre is copied, because cStamp refers to the live stamp, which the turn changes.
    const Vector cCentre = cStamp.m_cCentre;
    I().TurnStamp(Vector(0.0f, 0.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cStamp.m_cDirection, Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cStamp.m_cCentre, cCentre);
    EXPECT_TRUE(cServices.StampMatrix() == cStamp.m_cStampMatrix);

    // The image is still there; the switch alone takes the stamp out of use.
    cStamp.m_bInUse = false;
    EXPECT_FALSE(cServices.IsStampInUse());
    // Press leaves the stroke open, so it is ended here.
    I().EndStroke(false);
}

TEST_F(StampPlacement, AnUpVectorAlongTheNormalGivesAFiniteFrame)
{
    Configure([](StampConfiguration &) {});
    // Up along the normal and against it both make up × n zero, and the replacement axis does not
    // depend on up, so both give the same direction.
    for (const Vector &cUp : {Vector(0.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, -1.0f)})
    {
        m_cEnvironment.m_cUp = cUp;
        RecordingStrokeOperation::s_aDabs.clear();
        Press(m_cBuiltIn, false);
        ASSERT_EQ(Dabs().size(), 1u);
        // (0, 0, 1) × n is zero, and a zero vector normalises to (0, 1, 0): U = (−1, 0, 0).
        EXPECT_TRUE(IsFinite(Dabs()[0].m_cDirection));
        EXPECT_EQ(Dabs()[0].m_cDirection, Vector(-1.0f, 0.0f, 0.0f));
        I().EndStroke(false);
    }
}

TEST_F(StampPlacement, SizeJitterSpansHalfToDoubleAndHoldsForTheRestOfTheStep)
{
    // The other jitters are 0, so a change in the dab can come only from the size.
    Configure([](StampConfiguration &c) {
        c.m_bRandomize = true;
        c.m_fScaleJitter = 1.0f;
        c.m_fRotateJitter = c.m_fPositionXJitter = c.m_fPositionYJitter = 0.0f;
    });
    struct Case
    {
        int m_iDraw;
        float m_fSize;
    };
    // The lowest draw, 0, halves the size from 20 to 10; the highest, 32767, doubles it to 40.
    for (const Case &c : {Case{0, 10.0f}, Case{32767, 40.0f}})
    {
        RecordingStrokeOperation::s_aDabs.clear();
        // Draw 5 decides the size. The press is mirrored, and both dabs must have the same size,
        // so the second hit does not get a size of its own.
        Press(m_cBuiltIn, true, SeedFor(5, c.m_iDraw));
        ASSERT_EQ(Dabs().size(), 2u);
        for (const RecordingStrokeOperation::Dab &cDab : Dabs())
        {
            EXPECT_FLOAT_EQ(cDab.m_fSize, c.m_fSize) << c.m_iDraw;
            EXPECT_FLOAT_EQ(cDab.m_fHeight, c.m_fSize) << c.m_iDraw;
        }
        I().EndStroke(false);
    }
}

TEST_F(StampPlacement, RandomFlipTurnsBelow16383)
{
    Configure([](StampConfiguration &c) {
        c.m_bRandomize = true;
        c.m_bFlipRandomizeX = true;
        c.m_fRotateJitter = c.m_fPositionXJitter = c.m_fPositionYJitter = 0.0f;
    });
    // The two values lie on either side of the limit: 16383 leaves the stamp as it is, and 16382
    // flips it.
    for (int iDraw : {16383, 16382})
    {
        RecordingStrokeOperation::s_aDabs.clear();
        // Draw 1 decides the flip in x.
        Press(m_cBuiltIn, false, SeedFor(1, iDraw));
        ASSERT_EQ(Dabs().size(), 1u);
        EXPECT_EQ(Dabs()[0].m_bFlipX, iDraw == 16382) << iDraw;
        I().EndStroke(false);
    }
}

TEST_F(StampPlacement, AMirroredHitMirrorsTheAngleAndTurnsTheFlip)
{
    // An angle of 0.5 is neither zero nor a half turn, so a mirrored angle differs visibly from
    // the original.
    Configure([](StampConfiguration &c) { c.m_fRotation = 0.5f; });
    MirrorX(m_cBuiltIn);
    Press(m_cBuiltIn, true);
    ASSERT_EQ(Dabs().size(), 2u);
    // U = cos a × (0, 1, 0) + sin a × (1, 0, 0), with a = 0.5 and then 2π − 0.5.
    EXPECT_NEAR(Dabs()[0].m_cDirection.x, std::sin(0.5f), 1e-5f);
    // The sine of 2π − 0.5 is −0.479 and the cosine stays 0.878, so the direction changes sides in
    // x and keeps its y.
    EXPECT_NEAR(Dabs()[1].m_cDirection.x, -std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(Dabs()[1].m_cDirection.y, std::cos(0.5f), 1e-5f);
    EXPECT_FALSE(Dabs()[0].m_bFlipX);
    EXPECT_TRUE(Dabs()[1].m_bFlipX);
}

TEST_F(StampPlacement, OrientationWithoutALastDabWaitsForEveryHitOfTheStep)
{
    // The direction of a stroke needs an earlier dab to measure from, and a first press has none.
    Configure([](StampConfiguration &c) { c.m_bOrientToStroke = true; });
    Press(m_cBuiltIn, true);
    ASSERT_EQ(Dabs().size(), 2u);
    EXPECT_TRUE(Dabs()[0].m_bWaiting);
    // The first hit of the step does not serve as the last dab for the second, or the mirrored
    // side would be oriented along the line between the two sides.
    EXPECT_TRUE(Dabs()[1].m_bWaiting);
}

TEST_F(StampPlacement, ALockedWidthKeepsTheBrushSizeWhileTheHeightFollowsTheJitter)
{
    Configure([](StampConfiguration &c) {
        c.m_bRandomize = true;
        c.m_fScaleJitter = 1.0f;
        c.m_fRotateJitter = c.m_fPositionXJitter = c.m_fPositionYJitter = 0.0f;
    });
    // This option locks the stamp's width to the brush size.
    m_cBuiltIn.m_bStampOption = true;
    // Draw 5 is 0, the smallest size: the height goes from 20 to 10 while the width stays at 20.
    Press(m_cBuiltIn, false, SeedFor(5, 0));
    ASSERT_EQ(Dabs().size(), 1u);
    EXPECT_FLOAT_EQ(Dabs()[0].m_fWidth, 20.0f);
    EXPECT_FLOAT_EQ(Dabs()[0].m_fHeight, 10.0f);
}

TEST_F(StampPlacement, AJitteredPositionOffScreenSkipsOnlyThatHit)
{
    Configure([](StampConfiguration &c) {
        c.m_bRandomize = true;
        c.m_fPositionXJitter = c.m_fPositionYJitter = 1.0f;
    });
    m_cBuiltIn.m_fSize = 2.0f;
    MirrorX(m_cBuiltIn);
    // Only the mirrored side is off screen, so one press covers both a kept and a skipped hit.
    m_cEnvironment.m_bMirrorOffScreen = true;
    Press(m_cBuiltIn, true);
    ASSERT_EQ(Dabs().size(), 1u);
    EXPECT_EQ(Dabs()[0].m_iSide, 0);
    EXPECT_GT(Dabs()[0].m_cOffset.Length(), 0.0f);
    // One pick was made, for the side on screen; the skipped hit did not reach the picking.
    ASSERT_EQ(m_cEnvironment.m_aCameraPicks.size(), 1u);
    EXPECT_FALSE(m_cEnvironment.m_aCameraPicks[0].m_bMirror);
}

TEST_F(StampPlacement, DragSizedStampsCentreOnTheStartOrTheMidpointAndUseTheRepick)
{
    struct Case
    {
        int m_iMode;
        Vector m_cCentre;
        // The full distance of 5 when the stamp is centred on the start, and half of it, 2.5, when
        // it is centred on the midpoint.
        float m_fSize;
        // Screen position of the centre in a view of 800 × 600. The midpoint (1.5, 2) shows at
        // 0.15 and 0.2, so x is 400 + 0.15 × 400 = 460 and y is 300 − 0.2 × 300 = 240.
        float m_fPickX, m_fPickY;
    };
    // The start (0, 0, 0) and the hit (3, 4, 0) are 5 apart; the camera shows x / 10, y / 10.
    for (const Case &c : {Case{1, Vector(0.0f, 0.0f, 0.0f), 5.0f, 400.0f, 300.0f},
                          Case{2, Vector(1.5f, 2.0f, 0.0f), 2.5f, 460.0f, 240.0f}})
    {
        RecordingBrushOperation::s_iSizingMode = c.m_iMode;
        RecordingBrushOperation::Patches().clear();
        I().SelectBrush(&m_cPlugin, false);
        I().OverlayStamp()->m_bImageLoaded = true;
        I().OverlayStamp()->m_bInUse = true;
        I().ClearCursorHits();
        AddHit(I().CursorHits(), *m_pGeometry, Vector(0.0f, 0.0f, 0.0f));
        I().StrokeInput(true, 0);
        EXPECT_TRUE(RecordingBrushOperation::Patches().empty()) << c.m_iMode; // no size yet

        // From here each pick returns (3.5, 0.5, 0), a point that is neither the start, the hit
        // nor the midpoint. A patch found there must come from the new pick.
        PickAlways(*m_pGeometry, Vector(3.5f, 0.5f, 0.0f));
        PickerLS cHits;
        AddHit(cHits, *m_pGeometry, Vector(3.0f, 4.0f, 0.0f));
        I().ApplyPicks(cHits, false, 0);
        EXPECT_TRUE(Near(I().OverlayStamp()->m_cCentre, c.m_cCentre)) << c.m_iMode;
        ASSERT_FALSE(m_cEnvironment.m_aPicks.empty());
        EXPECT_FLOAT_EQ(m_cEnvironment.m_aPicks.back().first, c.m_fPickX) << c.m_iMode;
        EXPECT_FLOAT_EQ(m_cEnvironment.m_aPicks.back().second, c.m_fPickY) << c.m_iMode;
        ASSERT_EQ(RecordingBrushOperation::Patches().size(), 1u) << c.m_iMode;
        EXPECT_TRUE(Near(RecordingBrushOperation::Patches()[0].first, Vector(3.5f, 0.5f, 0.0f))) << c.m_iMode;
        EXPECT_FLOAT_EQ(RecordingBrushOperation::Patches()[0].second, c.m_fSize) << c.m_iMode;
        EXPECT_TRUE(m_cEnvironment.m_bStampDrag);
        I().EndStroke(false);
        // The fixed pick is removed, so the next mode starts without it.
        m_cEnvironment.m_fPick = nullptr;
    }
}

} // namespace
} // namespace kalvex::test
