// Strokes through the controller with scripted picks: the stroke's begin and its refusals,
// steady stroke, stroke smoothing, the dabs of a step, the stroke's end and its undo record,
// and the flood.
#include "StrokeFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "StampConfiguration.h"
#include "brush/Stamp.h"
#include "interaction/StrokeSmoother.h"
#include "mesh/Layer3D.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kalvex::test {
namespace {

// Starts with one 4 by 4 grid in the scene. Tests place hits on it by hand, either as the cursor's
// hits, from which a stroke begins, or through the environment's pick script, which later steps
// consult.
class Strokes : public StrokeFixture
{
protected:
    // The grid can be added here because the base fixture, which owns the scene, is already
    // complete.
    Strokes() : m_pGeometry(Add(Grid(4, 4))) {}

    /// The cursor's hits: the geometry at the position, with its mirror image when asked.
    void CursorOver(XGeometry &cGeometry, const Vector &cPosition, bool bMirrored = false)
    {
        // Old hits are dropped first, so a second call moves the cursor instead of stacking
        // another target.
        I().ClearCursorHits();
        AddHit(I().CursorHits(), cGeometry, cPosition);
        if (bMirrored)
            AddHit(I().CursorHits(), cGeometry, Vector(-cPosition.x, cPosition.y, cPosition.z), 1);
    }
    void SetButtons(bool bMiddle, bool bLeft)
    {
        // A button event stores the buttons it carries; as a release it needs no view under it.
        GUI::PointerEvent cEvent;
        cEvent.m_bMiddle = bMiddle;
        cEvent.m_bLeft = bLeft;
        I().PointerButton(cEvent, false);
    }
    // Makes the geometry refuse strokes through its active sculpt layer; the geometry itself stays
    // unlocked. The layer is returned so that a test can lift the lock again.
    Layer3D *LockedLayer(XGeometry &cGeometry)
    {
        Layer3D *pLayer = cGeometry.CreateSculptLayer(nullptr, nullptr);
        cGeometry.SetActiveSculptLayer(pLayer);
        pLayer->SetLocked(true);
        return pLayer;
    }

    XGeometry *m_pGeometry;
};

// The expected text is the modifier followed by the trigger. Left alone gives trigger 0, middle
// alone 1 and both together 2. The smoothing switch turns modifier 0 into 3 and an inverted brush
// turns it into 2. Inversion cancels an incoming 2, giving 0, but leaves 3 as it is.
TEST_F(Strokes, BeginPassesTriggerAndModifierToThePluginBrush)
{
    struct Case
    {
        bool m_bMiddle, m_bLeft, m_bAlternate, m_bInverted;
        int m_iModifier;
        const char *m_pBegin;
    };
    const Case aCases[] = {
        {false, true, false, false, 0, "begin 0 0"}, {true, false, false, false, 0, "begin 0 1"},
        {true, true, false, false, 0, "begin 0 2"},  {false, false, true, false, 0, "begin 3 0"},
        {false, false, false, true, 0, "begin 2 0"}, {false, false, false, true, 2, "begin 0 0"},
        {false, false, false, true, 3, "begin 3 0"},
    };
    I().SelectBrush(&m_cPlugin, false);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    for (const Case &c : aCases)
    {
        SetButtons(c.m_bMiddle, c.m_bLeft);
        I().smoothingStroke = c.m_bAlternate;
        I().CurrentOperation()->m_bInverted.SetValue(c.m_bInverted, 0);
        // Selecting the brush and ending the previous case have logged entries too. They must go,
        // or the first entry would not be this case's begin.
        RecordingBrushOperation::Events().clear();
        I().StrokeInput(true, c.m_iModifier);
        EXPECT_EQ(RecordingBrushOperation::Events().value(0), QString::fromLatin1(c.m_pBegin)) << c.m_pBegin;
        EXPECT_TRUE(I().IsStrokeInProgress());
        // Ends the stroke so that the next case begins a new one instead of continuing this one.
        I().EndStroke(false);
    }
}

// Walks one geometry through four refusals: locked layer, hidden layer, missing texture
// coordinates and missing paint layer. Each obstacle is removed before the next where it would
// hide the following reason.
TEST_F(Strokes, RefusedTargetsShowWhyAndBeginNothing)
{
    I().SelectBrush(&m_cBuiltIn, false);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    Layer3D *pLayer = LockedLayer(*m_pGeometry);
    I().StrokeInput(true, 0);
    // Unlocked before it is hidden, so that the second refusal can only come from the visibility.
    pLayer->SetLocked(false);
    pLayer->SetVisible(false);
    I().StrokeInput(true, 0);
    pLayer->SetVisible(true);

    ::Brush cPaint(QStringLiteral("Paint"), QStringLiteral("Paint"), 25);
    // The controller asks the environment for texture coordinates first. The scripted one just
    // notes the request, so the mesh still has none and the refusal follows.
    I().SelectBrush(&cPaint, false);
    I().StrokeInput(true, 0);
    EXPECT_TRUE(m_cEnvironment.m_aCalls.contains(QStringLiteral("create tc")));

    ::Brush cTexturing(QStringLiteral("Texturing"), QStringLiteral("Texturing"), 14, QStringLiteral("texturing"));
    // The missing paint layer shows up as a request to the widgets, not as one of the status texts
    // compared below.
    I().SelectBrush(&cTexturing, false);
    I().StrokeInput(true, 0);
    EXPECT_TRUE(m_cWidgets.m_aCalls.contains(QStringLiteral("new paint layer")));

    // Selecting a brush writes status texts as well, and the filters leave those out. The two
    // layer messages contain "!" and the third contains "cannot", so joining the two results keeps
    // the order in which they appeared.
    EXPECT_EQ(Status().filter(QStringLiteral("!")) + Status().filter(QStringLiteral("cannot")),
              QStringList({"Could not edit locked layer!", "Could not edit invisible layer!",
                           "This mesh does not have texture coordinates so cannot be painted."}));
    EXPECT_FALSE(I().IsStrokeInProgress());
    EXPECT_EQ(I().StrokeOperation(), nullptr);
    EXPECT_TRUE(RecordingStrokeOperation::s_aDabs.empty());
}

TEST_F(Strokes, BeginSetsTheStencilFlagAndTheSmootherSpacing)
{
    m_cBuiltIn.m_bCurvedStroke = true;
    m_cBuiltIn.m_fStrokeQuality = 0.25f;
    m_cEnvironment.m_bStencilVisible = true;
    I().SelectBrush(&m_cBuiltIn, false);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().StrokeInput(true, 0);
    // The spacing grows with the stroke quality: 0.25 × 8 + 0.5 = 2.5 pixels.
    EXPECT_FLOAT_EQ(GUI::StrokeSmoother::Instance().Parameters().m_fSpacing, 0.25f * 8.0f + 0.5f);
    EXPECT_TRUE(m_cEnvironment.m_bStencilStroke);
    EXPECT_TRUE(RecordingStrokeOperation::s_aDabs.empty()); // smoothed strokes dab from the smoother
    I().EndStroke(false);
    EXPECT_FALSE(m_cEnvironment.m_bStencilStroke);

    // The stencil is still visible here. A stencil that hides while sculpting must not count for
    // the stroke, so the flag stays off.
    m_cEnvironment.m_bHidesWhenSculpting = true;
    I().StrokeInput(true, 0);
    EXPECT_FALSE(m_cEnvironment.m_bStencilStroke);
    I().EndStroke(false);
}

// The stroke's point hangs behind the cursor as if on a string of 80 pixels. While the cursor
// moves inside that length the point stays put; beyond it the point is pulled along, always 80
// pixels behind on this straight path.
TEST_F(Strokes, SteadyStrokeHoldsWithinItsDistanceThenTrailsTheCursor)
{
    m_cBuiltIn.m_bLazyMouse = true;
    m_cBuiltIn.m_fLazyMouseDistance = 0.1f; // 80 pixels of 800
    I().SelectBrush(&m_cBuiltIn, false);
    PickAlways(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().SetNormalizedCursor(0.5f, 0.5f);
    I().StrokeInput(true, 0);

    // The begin may have left a dab; it is cleared so that the count below belongs to the next
    // step alone.
    RecordingStrokeOperation::s_aDabs.clear();
    I().SetNormalizedCursor(0.5f + 50.0f / 800.0f, 0.5f);
    I().StrokeInput(false, 0);
    // 50 pixels is less than 80, so the point holds at 400. The operation is still called, but
    // with size and strength zero, which leaves a dab without effect in the list.
    ASSERT_EQ(RecordingStrokeOperation::s_aDabs.size(), 1u);
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs[0].m_fSize, 0.0f);
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs[0].m_fStrength, 0.0f);
    EXPECT_FLOAT_EQ(m_cEnvironment.m_aPicks.back().first, 400.0f);

    RecordingStrokeOperation::s_aDabs.clear();
    I().SetNormalizedCursor(0.5f + 200.0f / 800.0f, 0.5f);
    I().StrokeInput(false, 0);
    // The cursor is at 400 + 200 = 600 pixels, so the point is pulled to 520. The pick is made
    // there and not under the cursor, and the dab has a real size again.
    EXPECT_NEAR(I().LaggedX() * 800.0f, 600.0f - 80.0f, 1e-3f);
    EXPECT_NEAR(m_cEnvironment.m_aPicks.back().first, 520.0f, 1e-3f);
    ASSERT_EQ(RecordingStrokeOperation::s_aDabs.size(), 1u);
    EXPECT_GT(RecordingStrokeOperation::s_aDabs[0].m_fSize, 0.0f);
}

// With no distance and no motion, the direction from the point to the cursor has length zero.
// Dividing by that length would give NaN, which the comparisons below would catch because NaN
// equals nothing.
TEST_F(Strokes, SteadyStrokeOfNoDistanceWithoutMotionStaysFinite)
{
    m_cBuiltIn.m_bLazyMouse = true;
    m_cBuiltIn.m_fLazyMouseDistance = 0.0f;
    I().SelectBrush(&m_cBuiltIn, false);
    PickAlways(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().SetNormalizedCursor(0.25f, 0.25f);
    I().StrokeInput(true, 0);
    I().StrokeInput(false, 0);
    EXPECT_FLOAT_EQ(I().LaggedX(), 0.25f);
    EXPECT_FLOAT_EQ(I().LaggedY(), 0.25f);
}

TEST_F(Strokes, SmoothedStrokeFeedsTheTabletPositionAndDabsFromTheCallback)
{
    m_cBuiltIn.m_bCurvedStroke = true;
    // The brush uses its own size of 4 instead of the global 25, which the radius worked out below
    // depends on.
    m_cBuiltIn.m_bSharedSize = false;
    m_cBuiltIn.m_fSize = 4.0f;
    I().SelectBrush(&m_cBuiltIn, false);
    PickAlways(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    // The tablet position has fractions of a pixel, so a pick at exactly these values shows that
    // they were not rounded on the way.
    I().SetTabletOffsets(300.5, 200.25);
    I().StrokeInput(true, 2);
    I().StrokeInput(false, 2);

    // The first point is stamped at once: a pick at the tablet position, then its dab.
    ASSERT_FALSE(m_cEnvironment.m_aPicks.empty());
    EXPECT_EQ(m_cEnvironment.m_aPicks.back(), std::make_pair(300.5f, 200.25f));
    // Two inputs give one dab: the begin of a smoothed stroke makes none itself, and the second
    // input brings no new distance to stamp along.
    ASSERT_EQ(RecordingStrokeOperation::s_aDabs.size(), 1u);
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs[0].m_iModifier, 2);
    // r = 800 × (projected half width of the brush at the hit) = 800 × 4 × 0.5 / 10 × 0.5.
    EXPECT_FLOAT_EQ(I().ScreenRadius(), 80.0f);
    I().EndStroke(false);
    EXPECT_EQ(I().ScreenRadius(), 0.0f);

    // The low-resolution switch was read at the first smoothed input: setting it now does not
    // take the tablet position away.
    setenv("KALVEX_USE_LOWRES_TABLET_DATA", "1", 1);
    I().StrokeInput(true, 0);
    I().StrokeInput(false, 0);
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv("KALVEX_USE_LOWRES_TABLET_DATA");
    EXPECT_EQ(m_cEnvironment.m_aPicks.back(), std::make_pair(300.5f, 200.25f));
    I().EndStroke(false);
}

TEST_F(Strokes, SmoothedStampedStrokeDabsAlongItsPathUpToTheRelease)
{
    I().SelectBrush(&m_cPlugin, false);
    BrushOperation &cBrush = *I().CurrentOperation();
    // A brush small on the screen, whose radius leaves the spacing to the smoothing distance.
    cBrush.SetBrushSize(0.5f);
    // Steady stroke would make the point trail the cursor and shift the positions checked at the
    // end.
    cBrush.SetSteadyStroke(false, 0.0f);
    cBrush.SetStrokeSmoothing(true, 1.0f); // stamps 8.5 px apart along the smoothed path
    StampConfiguration cStamp = cBrush.StampConfig();
    // A stamp that follows the stroke needs a direction. The first point has none yet, which is
    // why it waits.
    cStamp.m_bOrientToStroke = true;
    cStamp.m_bRandomize = false;
    cBrush.SetStampConfig(cStamp);
    I().OverlayStamp()->m_bImageLoaded = true;
    I().OverlayStamp()->m_bInUse = true;
    // Every pick finds the grid at x = pixel / 100.
    m_cEnvironment.m_fPick = [this](PickerLS &cHits, float fX, float) {
        // Writing the pixel into x lets the test read back from a patch where along the path it
        // was stamped.
        AddHit(cHits, *m_pGeometry, Vector(fX / 100.0f, 1.0f, 0.0f));
    };
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));

    // Press at 80 px, drag to 100, 120, 140 and 160 px, release.
    I().SetNormalizedCursor(0.1f, 0.5f);
    I().StrokeInput(true, 0);
    for (int i = 1; i <= 4; ++i)
    {
        // A step of 0.025 of the 800 pixel width is 20 pixels.
        I().SetNormalizedCursor(0.1f + 0.025f * float(i), 0.5f);
        I().StrokeInput(false, 0);
    }
    I().EndStroke(false);

    // The path starts at the press: its first stamp (at 80 px) waits for a direction; every
    // later one is a dab, 8.5 px apart from there on, the last ones from running the smoothed
    // path on to the release point, before the brush's end.
    const std::vector<std::pair<Vector, float>> &aPatches = RecordingBrushOperation::Patches();
    ASSERT_GE(aPatches.size(), 2u);
    // The first patch is one spacing after the press: 80 + 8.5 = 88.5 pixels. The last is nine
    // spacings after it: 80 + 9 × 8.5 = 156.5. A tenth would land at 165, past the release at 160.
    EXPECT_NEAR(aPatches.front().first.x, 0.885f, 1e-4f);
    EXPECT_NEAR(aPatches.back().first.x, 1.565f, 1e-4f);
    const QStringList &aEvents = RecordingBrushOperation::Events();
    // Patches and moves must match in number, so no stamp was applied without the brush hearing of
    // the move, and none was reported twice.
    EXPECT_EQ(aEvents.count(QStringLiteral("move on surface")), qsizetype(aPatches.size()));
    EXPECT_EQ(aEvents.count(QStringLiteral("end")), 1);
    // The stamps still owed at the release must reach the brush while its stroke is open, so the
    // end has to be the last entry.
    EXPECT_EQ(aEvents.last(), QStringLiteral("end"));
    EXPECT_FALSE(I().IsStrokeInProgress());
}

// The cursor lies over a locked geometry with an open one behind it. The stroke must skip the
// first and start on the second, and remember the start points of both the direct hit and its
// mirror image.
TEST_F(Strokes, BeginFindsTheFirstUnlockedTargetAndRemembersTheStart)
{
    XGeometry *pLocked = Add(Grid(2, 2));
    pLocked->SetLocked(true);
    I().SelectBrush(&m_cBuiltIn, false);
    I().ClearCursorHits();
    AddHit(I().CursorHits(), *pLocked, Vector(0.5f, 0.5f, 0.0f));
    AddHit(I().CursorHits(), *m_pGeometry, Vector(1.0f, 2.0f, 0.0f));
    // Pass 1 marks this as the mirrored hit, and it becomes the second start point.
    AddHit(I().CursorHits(), *m_pGeometry, Vector(-1.0f, 2.0f, 0.0f), 1);
    Preferences *pPreferences = Kernel()->Preferences();
    ASSERT_NE(pPreferences, nullptr);
    pPreferences->localfocus.SetValue(true, 0);
    I().StrokeInput(true, 0);
    // Switched back before the first check that could leave the test, since the preference would
    // otherwise stay on for later tests.
    pPreferences->localfocus.SetValue(false, 0);

    EXPECT_EQ(I().StrokeStartNode(), static_cast<Node *>(m_pGeometry->GetLowestLevel()));
    EXPECT_EQ(I().ActiveGeometry(), m_pGeometry);
    ASSERT_GE(I().StrokeStartPoints().ItemCount(), 2u);
    EXPECT_TRUE(Near(I().StrokeStartPoints()[0], Vector(1.0f, 2.0f, 0.0f)));
    EXPECT_TRUE(Near(I().StrokeStartPoints()[1], Vector(-1.0f, 2.0f, 0.0f)));
    if (auto *pCamera = dynamic_cast<XCamera *>(m_cScene.m_pScene->ActiveCamera()))
    {
        // The rotation centre comes from the nearest hit, even though that one is locked: (0.5,
        // 0.5, 0) is its position and not where the stroke began.
        EXPECT_TRUE(Near(pCamera->m_cRotationCenter.Value(), Vector(0.5f, 0.5f, 0.0f)));
    }
}

// Begins a stroke and then hands hit lists straight to ApplyPicks, so that the order and the flags
// of the hits are under the test's control.
TEST_F(Strokes, DabsOfAStepFollowPressureOrderAndModifier)
{
    m_cBuiltIn.m_bPressureControlsSize = true;
    // The bias is a percentage: 25 means that a quarter of the size remains at zero pressure and
    // the other three quarters follow the pen.
    m_cBuiltIn.m_iSizeBias = 25;
    m_cBuiltIn.m_bSharedSize = false;
    m_cBuiltIn.m_fSize = 8.0f;
    I().SelectBrush(&m_cBuiltIn, false);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().StrokeInput(true, 0);
    I().SetPenPressure(0.5f);
    // The begin may have redrawn already, so the count is compared with this value and not with
    // zero.
    const size_t iRedraws = m_cEnvironment.m_aRedraws.size();

    // [mirrored, cursor]: the cursor's hit first; e = (0.75 × 0.5 + 0.25) × 8 = 5.
    PickerLS cHits;
    AddHit(cHits, *m_pGeometry, Vector(2.0f, 1.0f, 0.0f));
    AddHit(cHits, *m_pGeometry, Vector(-2.0f, 1.0f, 0.0f), 1);
    // Puts the mirrored hit in front. The cursor's side must still be dabbed first, so the order
    // has to come from the pass and not from the place in the list.
    std::swap(cHits.m_aHits[0], cHits.m_aHits[1]);
    RecordingStrokeOperation::s_aDabs.clear();
    I().ApplyPicks(cHits, false, 0);
    ASSERT_EQ(RecordingStrokeOperation::s_aDabs.size(), 2u);
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs[0].m_iSide, 0);
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs[1].m_iSide, 1);
    EXPECT_FLOAT_EQ(RecordingStrokeOperation::s_aDabs[0].m_fSize, 5.0f);
    // One redraw for the step, of both dabs' boxes.
    ASSERT_EQ(m_cEnvironment.m_aRedraws.size(), iRedraws + 1);
    // The recording operation reports a box holding just the hit's position, so the joined box
    // reaches from x = -2 to x = 2.
    EXPECT_FLOAT_EQ(m_cEnvironment.m_aRedraws.back().low.x, -2.0f);
    EXPECT_FLOAT_EQ(m_cEnvironment.m_aRedraws.back().high.x, 2.0f);

    // A lone mirrored hit, modifier 3, a hit the picker flagged, and no strength: no dab.
    PickerLS cMirrored;
    AddHit(cMirrored, *m_pGeometry, Vector(-2.0f, 1.0f, 0.0f), 1);
    RecordingStrokeOperation::s_aDabs.clear();
    I().ApplyPicks(cMirrored, false, 0);
    I().ApplyPicks(cHits, false, 3);
    PickerLS cFlagged;
    AddHit(cFlagged, *m_pGeometry, Vector(2.0f, 1.0f, 0.0f));
    cFlagged.Hit(0)->m_bLocked = true;
    I().ApplyPicks(cFlagged, false, 0);
    m_cBuiltIn.m_bPressureControlsStrength = true;
    m_cBuiltIn.m_iStrengthBias = 0;
    I().SetPenPressure(0.0f);
    I().ApplyPicks(cFlagged, false, 0);
    EXPECT_TRUE(RecordingStrokeOperation::s_aDabs.empty());

    // A flagged first hit reaches an operation that needs no surface.
    I().StrokeOperation()->m_bNeedsSurfacePoint = false;
    // Strength follows pressure since the step above with a bias of 0, so the pen must press
    // again. At zero pressure the strength would hold the dab back whatever the operation needs.
    I().SetPenPressure(1.0f);
    I().ApplyPicks(cFlagged, false, 0);
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs.size(), 1u);
}

TEST_F(Strokes, PluginBrushMovesWithoutSurfaceAndEndsItsOwnStroke)
{
    I().SelectBrush(&m_cPlugin, false);
    I().CurrentOperation()->SetBrushSize(10.0f);
    // With smoothing and steady stroke off, inputs are applied directly, and the begin alone
    // already adds a patch.
    I().CurrentOperation()->SetStrokeSmoothing(false, 0.0f);
    I().CurrentOperation()->SetSteadyStroke(false, 0.0f);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().StrokeInput(true, 0);
    EXPECT_EQ(RecordingBrushOperation::Patches().size(), 1u);

    // Modifier 3 applies no dab, but the brush still hears of the move.
    RecordingBrushOperation::Events().clear();
    I().StrokeInput(false, 3);
    // Comparing the whole list also shows that nothing else was called; a bare "move" means that
    // the sample had no surface point.
    EXPECT_EQ(RecordingBrushOperation::Events(), QStringList({"move"}));

    // Without a surface the brush gets the move with the step's box.
    PickerLS cNone;
    RecordingBrushOperation::Events().clear();
    I().ApplyPicks(cNone, false, 0);
    EXPECT_EQ(RecordingBrushOperation::Events(), QStringList({"move"}));

    RecordingBrushOperation::Events().clear();
    I().EndStroke(false);
    EXPECT_EQ(RecordingBrushOperation::Events(), QStringList({"end"}));
    // No operation was passed to StoreOperation: the controller keeps no undo record of its own
    // for a plug-in brush's stroke.
    EXPECT_TRUE(I().m_aStored.empty());
}

TEST_F(Strokes, EndStoresABuiltInStrokeOnceAndResetsTheStroke)
{
    LogCapture cLog;
    // Held by pointer so that test mode can be ended right after the stroke, before the checks.
    auto pTestMode = std::make_unique<TestMode>();
    I().EndStroke(false); // no stroke: nothing, also in test mode
    EXPECT_TRUE(cLog.Text().isEmpty());

    I().SelectBrush(&m_cBuiltIn, false);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().StrokeInput(true, 0);
    I().Icon().m_bShown = true;
    // Moves the anchor away from zero, so that the zero read after the end shows a reset.
    I().SetSteadyStrokeAnchor(0.3f, 0.4f);
    // Drops what the begin logged, so that the timing text found later must come from the end.
    cLog.Clear();
    I().EndStroke(true);
    pTestMode.reset();

    ASSERT_EQ(I().m_aStored.size(), 1u);
    // 40 is the type code of the recording operation, so the record is the stroke's own operation.
    EXPECT_EQ(I().m_aStored[0].m_iTypeCode, 40);
    EXPECT_TRUE(I().m_aStored[0].m_bClearOther);
    EXPECT_TRUE(I().m_aStored[0].m_bGroup);
    EXPECT_TRUE(I().m_aStored[0].m_bExecute);
    EXPECT_EQ(I().StrokeOperation(), nullptr);
    EXPECT_FALSE(I().IsStrokeInProgress());
    EXPECT_FALSE(I().Overlay().m_bShown);
    EXPECT_EQ(I().LaggedX(), 0.0f);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Timing for poststroke\n")));
}

// The stroke begins on the open grid and then meets a second geometry whose active layer is
// locked. ApplyPicks must end the stroke by itself, without an EndStroke from the test, and the
// dab already made must still be recorded.
TEST_F(Strokes, AMeshThatRefusesMidStrokeEndsTheStrokeAndKeepsItUndoable)
{
    XGeometry *pOther = Add(Grid(2, 2));
    LockedLayer(*pOther);
    I().SelectBrush(&m_cBuiltIn, false);
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().StrokeInput(true, 0);
    ASSERT_EQ(RecordingStrokeOperation::s_aDabs.size(), 1u);

    PickerLS cHits;
    AddHit(cHits, *pOther, Vector(0.5f, 0.5f, 0.0f));
    I().ApplyPicks(cHits, false, 0);
    EXPECT_FALSE(I().IsStrokeInProgress());
    EXPECT_EQ(I().StrokeOperation(), nullptr);
    EXPECT_EQ(I().m_aStored.size(), 1u);
}

// Here the refusal arises inside the smoother's stamping, with more stamps, further inputs and an
// EndStroke still to come. None of them may store the stroke again or repeat the message.
TEST_F(Strokes, ASmoothedStrokeThatReachesARefusingMeshEndsOnce)
{
    XGeometry *pOther = Add(Grid(2, 2));
    LockedLayer(*pOther);
    m_cBuiltIn.m_bCurvedStroke = true;
    m_cBuiltIn.m_fStrokeQuality = 1.0f; // stamps 8.5 px apart
    I().SelectBrush(&m_cBuiltIn, false);
    // Left of 150 px the picks find the open geometry, from there on the locked one.
    m_cEnvironment.m_fPick = [this, pOther](PickerLS &cHits, float fX, float) {
        // Stamps are 8.5 pixels apart from 80 on: the ninth lies at 148 and finds the open grid,
        // the tenth at 156.5 finds the locked one.
        AddHit(cHits, fX < 150.0f ? *m_pGeometry : *pOther, Vector(fX / 100.0f, 1.0f, 0.0f));
    };
    CursorOver(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().SetNormalizedCursor(0.1f, 0.5f);
    I().StrokeInput(true, 0);
    // In pixels these are 100, 200 and 240, so the path crosses the border at 150 during the loop
    // and not at its end.
    for (const float fX : {0.125f, 0.25f, 0.3f})
    {
        I().SetNormalizedCursor(fX, 0.5f);
        I().StrokeInput(false, 0);
    }
    I().EndStroke(false);

    // The first stamp on the locked geometry ends the stroke: it is recorded once, with the
    // dabs before it, and the refusal is shown once.
    EXPECT_FALSE(I().IsStrokeInProgress());
    ASSERT_EQ(I().m_aStored.size(), 1u);
    EXPECT_FALSE(RecordingStrokeOperation::s_aDabs.empty());
    // A dab on any other mesh would mean that the locked geometry was touched before the refusal
    // took hold.
    for (const RecordingStrokeOperation::Dab &cDab : RecordingStrokeOperation::s_aDabs)
        EXPECT_EQ(cDab.m_pMesh, static_cast<const XMesh *>(m_pGeometry->GetLowestLevel()));
    EXPECT_EQ(Status().count(QStringLiteral("Could not edit locked layer!")), 1);
}

// Adds two more geometries to the grid and selects the built-in brush. That selection writes a
// status text, which therefore comes first in the status list of these tests.
class Flood : public Strokes
{
protected:
    Flood() : m_pB(Add(Grid(2, 2))), m_pC(Add(Grid(2, 2))) { I().SelectBrush(&m_cBuiltIn, false); }
    std::vector<Mesh *> Flooded() const { return RecordingStrokeOperation::s_aFloods; }
    // Floods work on the active level, whereas the scripted hits lie on the lowest one.
    static Mesh *Level(XGeometry *p) { return p->GetActiveLevel(); }

    XGeometry *m_pB;
    XGeometry *m_pC;
};

// Shows the order of preference by taking away one candidate after another. Selected faces win
// over a selected geometry, and the geometry under the cursor counts when nothing is selected or
// active.
TEST_F(Flood, ChoosesFacesSelectionActiveGeometryOrTheGeometryUnderTheCursor)
{
    m_pB->GetLowestLevel()->SetFaceSelected(0, true, true, false);
    I().SelectGeometry(m_pGeometry, true, false);
    I().Flood(false);
    EXPECT_EQ(Flooded(), std::vector<Mesh *>{Level(m_pB)});
    // With the faces deselected, the selected geometry is next in line.
    m_pB->GetLowestLevel()->SetFaceSelected(0, false, true, false);

    RecordingStrokeOperation::s_aFloods.clear();
    I().Flood(false);
    EXPECT_EQ(Flooded(), std::vector<Mesh *>{Level(m_pGeometry)});

    RecordingStrokeOperation::s_aFloods.clear();
    I().SelectGeometry(m_pGeometry, false, false);
    // Deselecting is not enough, since an active geometry would still be chosen before the one
    // under the cursor.
    I().SetActiveGeometry(nullptr);
    CursorOver(*m_pC, Vector(0.5f, 0.5f, 0.0f));
    I().Flood(false);
    EXPECT_EQ(Flooded(), std::vector<Mesh *>{Level(m_pC)});
    // Flooding by cursor also makes that geometry the active one.
    EXPECT_EQ(I().ActiveGeometry(), m_pC);
}

TEST_F(Flood, FloodsAllChosenAsOneUndoStepWithTheStampOff)
{
    for (XGeometry *p : {m_pGeometry, m_pB, m_pC})
        I().SelectGeometry(p, true, false);
    I().OverlayStamp()->m_bInUse = true;
    m_cBuiltIn.m_bInverted = true;
    std::vector<bool> aStampDuringFlood;
    // Events are processed while the flood runs, which gives the test a look at the stamp in the
    // middle of it.
    m_cEnvironment.m_fOnEvents = [&] { aStampDuringFlood.push_back(I().OverlayStamp()->m_bInUse); };
    LogCapture cLog;
    I().Flood(true);

    EXPECT_EQ(Flooded(), (std::vector<Mesh *>{Level(m_pGeometry), Level(m_pB), Level(m_pC)}));
    // Modifier 2 stands for the inverted brush, just as at the begin of a stroke.
    EXPECT_EQ(RecordingStrokeOperation::s_aFloodModifiers, (std::vector<int>{2, 2, 2}));
    ASSERT_EQ(I().m_aStored.size(), 3u);
    // The first record opens a new undo step and the other two join it, so one undo takes back the
    // whole flood.
    EXPECT_FALSE(I().m_aStored[0].m_bGroup);
    EXPECT_TRUE(I().m_aStored[1].m_bGroup);
    EXPECT_TRUE(I().m_aStored[2].m_bGroup);
    EXPECT_EQ(aStampDuringFlood, (std::vector<bool>{false, false, false}));
    // The stamp was off at all three looks and must be on again afterwards, as the user had it.
    EXPECT_TRUE(I().OverlayStamp()->m_bInUse);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Flood\n")), 3);
    EXPECT_EQ(Status(), QStringList({"Clay brush brush selected", "flooding...", "done."}));
}

// The geometries are flooded in the order of their selection. The second refuses, so the third is
// never reached, while the first keeps its flood and its undo record.
TEST_F(Flood, ARefusalStopsTheFloodAndKeepsWhatWasFlooded)
{
    for (XGeometry *p : {m_pGeometry, m_pB, m_pC})
        I().SelectGeometry(p, true, false);
    LockedLayer(*m_pB);
    I().Flood(false);
    EXPECT_EQ(Flooded(), std::vector<Mesh *>{Level(m_pGeometry)});
    EXPECT_EQ(I().m_aStored.size(), 1u);
    EXPECT_FALSE(I().IsStrokeInProgress());
}

TEST_F(Flood, AGeometryDeletedWhileEventsRunIsSkipped)
{
    for (XGeometry *p : {m_pGeometry, m_pB, m_pC})
        I().SelectGeometry(p, true, false);
    // The levels are read before the flood, and m_pB is left out because it will no longer exist
    // when the results are compared.
    Mesh *pFirst = Level(m_pGeometry);
    Mesh *pLast = Level(m_pC);
    bool bDeleted = false;
    m_cEnvironment.m_fOnEvents = [&] {
        // The events run more than once during a flood. Without the flag the next run would remove
        // a geometry that is already gone.
        if (!bDeleted)
            m_cScene.m_pScene->RemoveGeometry(m_pB);
        bDeleted = true;
    };
    I().Flood(false);
    // The flood must notice that the second geometry has left the scene and go on to the third,
    // instead of using the old pointer or stopping there.
    EXPECT_EQ(Flooded(), (std::vector<Mesh *>{pFirst, pLast}));
}

} // namespace
} // namespace kalvex::test
