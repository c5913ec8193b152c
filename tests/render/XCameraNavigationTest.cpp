/*
 * Tests the screen rectangles a camera redraws and the ways it is moved, reset and focused,
 * without creating a GL context. Rectangles are in fractions of the view, with (0, 0, 1, 1) as the
 * whole; redraw requests add to one pending region until a frame ends. The navigation tests place
 * a camera, call one operation and compare position, aim and axes. Resets and LookAtAim depend on
 * the camera's name, and Focus on a preference that a scoped helper supplies.
 */
#include "CameraTestSupport.h"
#include "objectmodel/KernelState.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using kalvex::test::ExpectNear;
using kalvex::test::PlacedCamera;
using kalvex::test::ViewPresence;

namespace {

/// "zoomwhilefocus" as the test sets it, read through the kernel's preference lookup.
class ZoomWhileFocus
{
public:
    // The lookup captures nothing and reads a static flag, so only one instance may live at a
    // time: a second would overwrite the flag, and its destructor would remove the lookup for
    // both.
    explicit ZoomWhileFocus(bool bOn)
    {
        s_bOn = bOn;
        // Only compared with null by the kernel.
        detail::SetPreferences(reinterpret_cast<Preferences *>(&s_bOn),
                               [](const QString &sID) { return sID == QLatin1String("zoomwhilefocus") && s_bOn; });
    }
    ~ZoomWhileFocus() { detail::SetPreferences(nullptr, nullptr); }
    // A copy's destructor would remove the lookup while the first instance still needs it.
    ZoomWhileFocus(const ZoomWhileFocus &) = delete;
    ZoomWhileFocus &operator=(const ZoomWhileFocus &) = delete;

private:
    // Static storage also keeps the address handed to the kernel valid for the whole run.
    static inline bool s_bOn = false;
};

} // namespace

TEST(ScreenRect, UnitesExtendsClipsAndContains)
{
    ScreenRect cEmpty;
    EXPECT_TRUE(cEmpty.IsEmpty());
    // The first point replaces the empty state and gives a rectangle of zero size; growing from
    // (0, 0) instead would yield (0, 0, 0.3, 0.7).
    cEmpty.Extend(0.3f, 0.7f);
    EXPECT_EQ(cEmpty, ScreenRect(0.3f, 0.7f, 0.3f, 0.7f));
    cEmpty.Extend(0.1f, 0.9f);
    EXPECT_EQ(cEmpty, ScreenRect(0.1f, 0.7f, 0.3f, 0.9f));

    ScreenRect cUnited;
    cUnited.Unite(ScreenRect(0.2f, 0.2f, 0.4f, 0.4f));
    EXPECT_EQ(cUnited, ScreenRect(0.2f, 0.2f, 0.4f, 0.4f)) << "an empty rectangle takes the other";
    // The result spans both rectangles and the gap between them: minimum of the lower corners
    // (0.2, 0.1), maximum of the upper ones (0.6, 0.4).
    cUnited.Unite(ScreenRect(0.5f, 0.1f, 0.6f, 0.3f));
    EXPECT_EQ(cUnited, ScreenRect(0.2f, 0.1f, 0.6f, 0.4f));

    ScreenRect cClipped(-0.25f, 0.5f, 1.5f, 2.0f);
    // Starts at 1 to show that ClipTo adds the shift of the lower corner to what the caller
    // passes: 1 + 0.25. The cuts at x1 and y1 are not reported.
    float fDX = 1.0f;
    float fDY = 0.0f;
    cClipped.ClipTo(ScreenRect(0.0f, 0.0f, 1.0f, 1.0f), fDX, fDY);
    EXPECT_EQ(cClipped, ScreenRect(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(fDX, 1.25f) << "x0 moved by 0.25";
    EXPECT_EQ(fDY, 0.0f) << "y0 did not move";
    // Translating does not clip again, so x1 may reach 1.5.
    cClipped.Translate(0.5f, -0.5f);
    EXPECT_EQ(cClipped, ScreenRect(0.5f, 0.0f, 1.5f, 0.5f));
    EXPECT_TRUE(cClipped.Contains(1.5f, 0.0f)) << "edges count";
    EXPECT_FALSE(cClipped.Contains(0.4f, 0.25f));
}

TEST(XCameraRedraw, RequestsAccumulateUntilTheFrameEnds)
{
    struct Step
    {
        // Which camera call the step makes.
        enum Kind
        {
            Whole,
            Rect,
            EndFrame
        } m_eKind;
        // Read for Rect steps only; the other kinds leave it empty.
        ScreenRect m_cRect;
        // The three members from here on are the state expected after the step, not input to it.
        ScreenRect m_cRegion;
        bool m_bPending;
        bool m_bRepeat;
    };
    const ScreenRect cFull(0.0f, 0.0f, 1.0f, 1.0f);
    // A second whole-view request while one is pending sets the repeat flag. The next EndFrame
    // uses up that flag and leaves the redraw pending; the one after it clears the request.
    // Rectangles set no repeat, so a single EndFrame finishes them. Without a pending request the
    // region reads as the whole view, yet the next rectangle replaces it instead of uniting with
    // it.
    const std::pair<const char *, std::vector<Step>> aCases[] = {
        {"the whole view twice is drawn twice",
         {{Step::Whole, {}, cFull, true, false},
          {Step::Whole, {}, cFull, true, true},
          {Step::EndFrame, {}, cFull, true, false},
          {Step::EndFrame, {}, cFull, false, false}}},
        {"rectangles unite without repeat",
         {{Step::Rect, {0.2f, 0.2f, 0.4f, 0.4f}, {0.2f, 0.2f, 0.4f, 0.4f}, true, false},
          {Step::Rect, {0.5f, 0.1f, 0.6f, 0.3f}, {0.2f, 0.1f, 0.6f, 0.4f}, true, false},
          {Step::EndFrame, {}, cFull, false, false}}},
        {"after an idle frame a rectangle replaces the region",
         {{Step::Whole, {}, cFull, true, false},
          {Step::EndFrame, {}, cFull, false, false},
          {Step::Rect, {0.5f, 0.5f, 0.6f, 0.6f}, {0.5f, 0.5f, 0.6f, 0.6f}, true, false}}},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.first);
        // A new camera for each case, so no pending request carries over.
        XCamera cCamera;
        int iStep = 0;
        for (const Step &cStep : cCase.second)
        {
            if (cStep.m_eKind == Step::Whole)
                cCamera.RequestRedraw();
            else if (cStep.m_eKind == Step::Rect)
                cCamera.AddRedrawRect(cStep.m_cRect);
            else
                cCamera.EndRedrawFrame();
            EXPECT_EQ(cCamera.RedrawRegion(), cStep.m_cRegion) << "step " << iStep;
            EXPECT_EQ(cCamera.IsRedrawPending(), cStep.m_bPending) << "step " << iStep;
            EXPECT_EQ(cCamera.IsRedrawRepeated(), cStep.m_bRepeat) << "step " << iStep;
            ++iStep;
        }
    }
}

TEST(XCameraRedraw, ABoxAddsTheScreenAreaItCovers)
{
    test::ServiceFixture cServices;
    ViewPresence cView(QSize(200, 100));
    PlacedCamera cCamera;
    cCamera.CacheFrame(200, 100);
    cCamera->UpdateProjection(false);

    cCamera->AddRedrawBox(AxisAlignedBoundingBox());
    EXPECT_FALSE(cCamera->IsRedrawPending()) << "an empty box adds nothing";

    // A box around the aim covers the middle of the view, symmetrically.
    AxisAlignedBoundingBox cBox;
    // Two opposite corners are enough to span the box.
    cBox.Extend(Vector(-10.0f, -10.0f, -10.0f));
    cBox.Extend(Vector(10.0f, 10.0f, 10.0f));
    cCamera->AddRedrawBox(cBox);
    ASSERT_TRUE(cCamera->IsRedrawPending());
    const ScreenRect &cRegion = cCamera->RedrawRegion();
    // The edges lie symmetrically about 0.5 when they add up to 1.
    EXPECT_NEAR(cRegion.x0 + cRegion.x1, 1.0f, 1e-4f);
    EXPECT_NEAR(cRegion.y0 + cRegion.y1, 1.0f, 1e-4f);
    EXPECT_GT(cRegion.x0, 0.3f);
    EXPECT_LT(cRegion.x0, 0.5f);
    // The near face, 490 units away, sets the extent: 10 / (490 · tan 0.244) of the half height.
    EXPECT_NEAR(0.5f - cRegion.y0, 0.5f * 10.0f / (490.0f * std::tan(0.244f)), 1e-3f);
}

TEST(XCameraNavigation, MovesFollowTheCameraAxes)
{
    PlacedCamera cCamera;
    // Forward points from the aim towards the camera, so a positive step increases the distance,
    // here from 500 to 510.
    cCamera->MoveForward(10.0f);
    ExpectNear(cCamera->Position(), Vector(0.0f, 0.0f, 510.0f), 1e-4f);
    EXPECT_EQ(cCamera->Aim(), Vector(0.0f, 0.0f, 0.0f)) << "moving forward keeps the aim";
    cCamera->MoveBackward(10.0f);
    ExpectNear(cCamera->Position(), Vector(0.0f, 0.0f, 500.0f), 1e-4f);

    // Sideways and vertical moves carry the aim along, so the viewing direction stays the same.
    cCamera->MoveUp(10.0f);
    ExpectNear(cCamera->Position(), Vector(0.0f, 10.0f, 500.0f), 1e-4f);
    ExpectNear(cCamera->Aim(), Vector(0.0f, 10.0f, 0.0f), 1e-4f);
    cCamera->MoveRight(5.0f);
    cCamera->MoveDown(10.0f);
    ExpectNear(cCamera->Position(), Vector(5.0f, 0.0f, 500.0f), 1e-4f);
    ExpectNear(cCamera->Aim(), Vector(5.0f, 0.0f, 0.0f), 1e-4f);
    cCamera->MoveLeft(5.0f);
    ExpectNear(cCamera->Aim(), Vector(0.0f, 0.0f, 0.0f), 1e-4f);
}

TEST(XCameraNavigation, TheResetPutsEachNamedCameraAtItsPreset)
{
    test::ServiceFixture cServices;
    struct Case
    {
        const char *m_pName;
        Vector m_cPosition;
        Vector m_cUp;
    } aCases[] = {{"Side", Vector(500.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)},
                  {"Top", Vector(0.01f, 500.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f)},
                  {"Front", Vector(0.0f, 0.0f, 500.0f), Vector(0.0f, 1.0f, 0.0f)},
                  {"Perspective", Vector(0.0f, 200.0f, 500.0f), Vector(0.0f, 1.0f, 0.0f)}};
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        // Starts away from every preset in both position and aim, so a reset that does nothing
        // fails.
        PlacedCamera cCamera(Vector(30.0f, -40.0f, 70.0f), Vector(5.0f, 5.0f, 5.0f));
        cCamera->SetName(QString::fromLatin1(cCase.m_pName));
        cCamera->m_eReset.Trigger();
        ExpectNear(cCamera->Position(), cCase.m_cPosition, 1e-4f);
        EXPECT_EQ(cCamera->Aim(), Vector(0.0f, 0.0f, 0.0f));
        ExpectNear(cCamera->Forward(), cCase.m_cPosition.Normalized(), 1e-5f);
        // This camera looks down at a slant, so its up axis tilts with it, to about (0, 0.93,
        // -0.37), and cannot equal the preset's (0, 1, 0).
        if (std::string(cCase.m_pName) != "Perspective")
            ExpectNear(cCamera->Up(), cCase.m_cUp, 1e-5f);
        EXPECT_TRUE(cCamera->IsRedrawPending());
    }
}

TEST(XCameraNavigation, ResetOptionsChooseWhatIsReset)
{
    test::ServiceFixture cServices;
    PlacedCamera cCamera(Vector(30.0f, -40.0f, 70.0f), Vector(5.0f, 5.0f, 5.0f));
    cCamera->SetName(QStringLiteral("Side"));
    cCamera->SetScale2D(1.5f);
    cCamera->SetAngle2D(0.5f);
    cCamera->SetPosition2D(Vector(0.25f, -0.25f, 0.0f));

    // Only the zoom of the 2D view.
    cCamera->m_c2DResetOptions.SetValue(0u, false, Attribute::tfSilent);
    cCamera->m_c2DResetOptions.SetValue(1u, false, Attribute::tfSilent);
    cCamera->m_e2DReset.Trigger();
    EXPECT_EQ(cCamera->Scale2D(), 1.0f);
    EXPECT_EQ(cCamera->Angle2D(), 0.5f);
    EXPECT_EQ(cCamera->Position2D(), Vector(0.25f, -0.25f, 0.0f));
    EXPECT_TRUE(cCamera->IsRedrawPending());

    // Only the position of the camera reset: it keeps its aim and orientation.
    for (unsigned i : {0u, 1u, 3u})
        cCamera->m_cResetOptions.SetValue(i, false, Attribute::tfSilent);
    const Vector cForward = cCamera->Forward();
    cCamera->m_eReset.Trigger();
    ExpectNear(cCamera->Position(), Vector(500.0f, 0.0f, 0.0f), 1e-4f);
    EXPECT_EQ(cCamera->Aim(), Vector(5.0f, 5.0f, 5.0f));
    ExpectNear(cCamera->Forward(), cForward, 1e-6f);

    // Events other than a firing gate are ignored.
    cCamera->m_cResetOptions.SetValue(1u, true, Attribute::tfSilent);
    cCamera->m_c2DResetOptions.SetValue(1u, true, Attribute::tfSilent);
    // The position option is still on, so an event wrongly taken for a firing gate would move the
    // camera to (500, 0, 0).
    cCamera->SetPosition(Vector(1.0f, 1.0f, 1.0f));
    for (NodeEventType eType : {etSourceChanged, etTargetsChanged, etContentChanged})
    {
        cCamera->OnNodeEvent(cCamera->m_eReset, eType);
        cCamera->OnNodeEvent(cCamera->m_e2DReset, eType);
    }
    EXPECT_EQ(cCamera->Position(), Vector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(cCamera->Angle2D(), 0.5f);
}

TEST(XCameraNavigation, FocusKeepsTheDistanceOrFramesTheSize)
{
    test::ServiceFixture cServices;
    const Vector cPoint(10.0f, 20.0f, 30.0f);
    {
        // The block ends this preference before the next one is installed; overlapping, the two
        // would share one flag.
        ZoomWhileFocus cOff(false);
        PlacedCamera cCamera(Vector(0.0f, 0.0f, 500.0f));
        cCamera->Focus(cPoint, 10.0f);
        EXPECT_EQ(cCamera->Aim(), cPoint);
        EXPECT_EQ(cCamera->m_cRotationCenter.Value(), cPoint);
        // The camera moves with its aim, from (0, 0, 500) to (10, 20, 530).
        EXPECT_NEAR((cCamera->Position() - cPoint).Length(), 500.0f, 1e-3f);
        ExpectNear(cCamera->Forward(), Vector(0.0f, 0.0f, 1.0f), 1e-6f); // the orientation stays
    }
    {
        ZoomWhileFocus cOn(true);
        PlacedCamera cCamera(Vector(0.0f, 0.0f, 500.0f));
        cCamera->Focus(cPoint, 10.0f);
        // 10 / tan(0.488 / 2) = 40.17
        EXPECT_NEAR((cCamera->Position() - cPoint).Length(), 40.17f, 1e-2f);
        ExpectNear(cCamera->Position(), cPoint + Vector(0.0f, 0.0f, 10.0f / std::tan(0.244f)), 1e-3f);

        // A size of 0, or a field of view without a positive tangent, keeps the distance.
        cCamera->Focus(Vector(), 0.0f);
        EXPECT_NEAR(cCamera->Position().Length(), 40.17f, 1e-2f);
        // The tangent is 0 here, and dividing the size by it would give no finite distance.
        cCamera->SetFOV(0.0f);
        cCamera->Focus(cPoint, 10.0f);
        EXPECT_NEAR((cCamera->Position() - cPoint).Length(), 40.17f, 1e-2f);
    }
}

TEST(XCameraNavigation, LookAtAimUsesTheUpOfTheNamedView)
{
    // The starting up axis is neither of the two expected below, so each must come from LookAtAim.
    PlacedCamera cCamera(Vector(0.01f, 500.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f));
    cCamera->SetName(QStringLiteral("Top"));
    cCamera->LookAtAim();
    ExpectNear(cCamera->Up(), Vector(0.0f, 0.0f, -1.0f), 1e-5f);
    cCamera->SetName(QStringLiteral("Other"));
    // From the old place, almost straight above the aim, the view would run nearly parallel to the
    // expected up axis (0, 1, 0).
    cCamera->SetPosition(Vector(0.0f, 0.0f, 500.0f));
    cCamera->LookAtAim();
    ExpectNear(cCamera->Up(), Vector(0.0f, 1.0f, 0.0f), 1e-5f);
}
