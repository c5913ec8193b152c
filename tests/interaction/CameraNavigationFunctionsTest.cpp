// Camera and light drags on the scene's real perspective camera and a directional light.
#include "FunctionBlockFixture.h"

#include "Light.h"
#include "Matrix.h"
#include "Preferences.h"
#include "Scene.h"
#include "Transformation.h"
#include "render/XCamera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

constexpr float s_fPi = 3.14159265358979f;

// With b of unit length the result is the signed length of a along b; the tests use it to split a
// camera displacement into its forward, right and up parts.
float Dot(const Vector &a, const Vector &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Runs named view functions on the fixture's camera with every sensitivity fixed at 2, so each
// expected value below carries a plain factor of 2.
class CameraNavigation : public test::FunctionBlockFixture
{
protected:
    CameraNavigation()
    {
        // Without a view there is no camera to set up, so the sensitivities are left alone.
        if (!m_pView)
            return;
        // The literal 2.0f in the expected displacements and angles stands for these settings;
        // changing one here means changing those expectations too.
        Camera().SetDollySensitivity(2.0f);
        Camera().SetTrackSensitivity(2.0f);
        Camera().SetRotateSensitivity(2.0f);
    }
    // Read live from the camera, so a test that needs the distance before a drag has to store it
    // first.
    float AimDistance() { return (Camera().Position() - Camera().m_cAim.Value()).Length(); }
    /// Press, one move with the cursor change and release of the named drag.
    void Drag(const char *pName, float fX0, float fY0, float fX1, float fY1)
    {
        // The cursor change is set between press and move because the move is the step that turns
        // it into camera motion.
        Run(FunctionEvent::Press, pName);
        MoveCursor(fX0, fY0, fX1, fY1);
        Run(FunctionEvent::Move, pName);
        Run(FunctionEvent::Release, pName);
    }
};

TEST_F(CameraNavigation, ZoomMovesAlongTheViewBySumOfTheCursorChange)
{
    struct Case
    {
        float m_fDX, m_fDY, m_fFactor; ///< displacement = factor × d × dollySens, backwards
    };
    // The last case has changes that cancel: 0.1 − 0.1 = 0, so the camera must not move along the
    // view. With both at 0.1 the factor is 0.2 and the displacement −0.2 × d × 2 = −0.4 d.
    const Case aCases[] = {{0.1f, 0.0f, 0.1f}, {0.0f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.2f}, {0.1f, -0.1f, 0.0f}};
    for (const char *pName : {"Zoom", "Zoom 2"})
        for (const Case &c : aCases)
        {
            // Start, direction and distance are taken before the drag, since the drag itself
            // changes the position and with it the distance.
            const Vector cStart = Camera().Position();
            const Vector cForward = Camera().Forward();
            const float d = AimDistance();
            Drag(pName, 0.5f, 0.5f, 0.5f + c.m_fDX, 0.5f + c.m_fDY);
            const Vector cMove = Camera().Position() - cStart;
            EXPECT_NEAR(Dot(cMove, cForward), -c.m_fFactor * d * 2.0f, 1e-3f * d) << pName << " " << c.m_fDX << " " << c.m_fDY;
            // Puts the camera back so that the next case starts from the same distance; otherwise
            // the displacements would add up.
            Camera().SetPosition(cStart);
        }
}

TEST_F(CameraNavigation, WheelZoomMovesOnPressByTheWheelValue)
{
    const Vector cStart = Camera().Position();
    const Vector cForward = Camera().Forward();
    const float d = AimDistance();
    I().SetWheelValue(120.0f);
    // The press alone does the zoom here; no move or release follows, unlike the two dragged
    // zooms.
    Run(FunctionEvent::Press, "Zoom 3");
    // −(d × 2) × 0.0005 × 120 = −0.12 d
    EXPECT_NEAR(Dot(Camera().Position() - cStart, cForward), -0.12f * d, 1e-3f * d);
    EXPECT_TRUE(I().ShowsBrushCursor()) << "the wheel leaves the brush cursor alone";
}

TEST_F(CameraNavigation, PanMovesAcrossTheViewByTheVisibleHeight)
{
    const Vector cStart = Camera().Position();
    const Vector cRight = Camera().Right(), cUp = Camera().Up();
    // Height of the view at the distance of the aim, 2 d tan(FOV / 2); the width used below is
    // this height times the aspect ratio.
    const float h = 2.0f * AimDistance() * std::tan(0.5f * Camera().FOV());
    Drag("Pan", 0.5f, 0.5f, 0.6f, 0.45f);
    const Vector cMove = Camera().Position() - cStart;
    // The horizontal change is negated: dragging 0.1 to the right moves the camera left by 0.2 of
    // the visible width.
    EXPECT_NEAR(Dot(cMove, cRight), -(h * Camera().AspectRatio()) * 2.0f * 0.1f, 1e-3f * h);
    // The vertical change keeps its sign: −0.05 gives −0.1 h along the up vector.
    EXPECT_NEAR(Dot(cMove, cUp), h * 2.0f * -0.05f, 1e-3f * h);
}

TEST_F(CameraNavigation, RollTurnsAboutTheViewAndKeepsTheReferenceAngles)
{
    Camera().SetYawPitchRoll(Vector(0.0f, 0.0f, 0.0f));
    const float fBefore = Camera().Roll();
    Drag("Roll", 0.5f, 0.5f, 0.55f, 0.55f);
    // (0.05 + 0.05) × 2 × 0.017453292 × π
    const float fExpected = 0.1f * 2.0f * 0.017453292f * s_fPi;
    // The remainder folds the difference into −π to π, so an angle that wrapped by a full turn
    // still compares equal. The expected turn is about 0.011 radians.
    EXPECT_NEAR(std::remainder(Camera().Roll() - fBefore, 2.0f * s_fPi), fExpected, 1e-4f);
    const Vector cReference = Camera().ReferenceOrientation();
    EXPECT_FLOAT_EQ(cReference.x, Camera().Yaw());
    EXPECT_FLOAT_EQ(cReference.y, Camera().Pitch());
    EXPECT_FLOAT_EQ(cReference.z, Camera().Roll());
}

TEST_F(CameraNavigation, LocksStopOnlyTheMovesTheyName)
{
    // One zoom lock has to stop all three zoom functions, the two drags and the wheel, while
    // panning stays free.
    Camera().m_bLockZoom.SetValue(true, 0);
    const Vector cStart = Camera().Position();
    for (const char *pName : {"Zoom", "Zoom 2"})
        Drag(pName, 0.5f, 0.5f, 0.7f, 0.7f);
    I().SetWheelValue(120.0f);
    Run(FunctionEvent::Press, "Zoom 3");
    EXPECT_FLOAT_EQ((Camera().Position() - cStart).Length(), 0.0f);
    Drag("Pan", 0.5f, 0.5f, 0.7f, 0.7f);
    EXPECT_GT((Camera().Position() - cStart).Length(), 0.0f) << "a zoom lock still pans";

    // A locked camera node ignores every move, but press and release still run.
    Camera().m_bLockZoom.SetValue(false, 0);
    Camera().SetLocked(true);
    const Vector cLocked = Camera().Position();
    Run(FunctionEvent::Press, "Rotate around");
    // The press hides the brush cursor even though the camera is locked, and the release below
    // brings it back. Ending the press or release early for a locked node would break this
    // pairing.
    EXPECT_FALSE(I().ShowsBrushCursor());
    MoveCursor(0.5f, 0.5f, 0.7f, 0.6f);
    Run(FunctionEvent::Move, "Rotate around");
    Run(FunctionEvent::Release, "Rotate around");
    EXPECT_TRUE(I().ShowsBrushCursor());
    EXPECT_FLOAT_EQ((Camera().Position() - cLocked).Length(), 0.0f);
}

TEST_F(CameraNavigation, TumbleTurnsAboutTheAimAndFlipsTheSideUpsideDown)
{
    Preferences &cPreferences = *Kernel()->Preferences();
    cPreferences.cameracontrolmode.SetValue(0, 0);
    cPreferences.localfocus.SetValue(false, 0);
    for (const float fFirst : {0.0f, s_fPi})
    {
        // The camera angles and the reference orientation are set to the same values, so the drag
        // starts from a matching pair; a first angle of π is the upside down case.
        Camera().SetYawPitchRoll(Vector(fFirst, 0.0f, 0.0f));
        Camera().SetReferenceOrientation(Vector(fFirst, 0.0f, 0.0f));
        const float d = AimDistance();
        // Only the horizontal cursor position changes, so the whole expected turn comes from 0.05:
        // about 0.314 upright and −0.314 upside down.
        Drag("Rotate around", 0.5f, 0.5f, 0.55f, 0.5f);
        // The second angle moves by s × π × 2 × 0.05, s = −1 upside down.
        const float fExpected = (fFirst == 0.0f ? 1.0f : -1.0f) * s_fPi * 2.0f * 0.05f;
        EXPECT_NEAR(std::remainder(Camera().ReferenceOrientation().y, 2.0f * s_fPi), fExpected, 1e-4f) << fFirst;
        EXPECT_NEAR(AimDistance(), d, 1e-3f * d) << "the camera stays at its distance from the aim";
        EXPECT_TRUE(Camera().m_cRotationCenter.Value() == Camera().m_cAim.Value());
    }
}

TEST_F(CameraNavigation, BorderRollGrowsTowardsTheBorderAndNeverComesBackWithinADrag)
{
    Preferences &cPreferences = *Kernel()->Preferences();
    cPreferences.cameracontrolmode.SetValue(1, 0);
    // With a roll area of 0.2 the band starts 0.4 from the centre and ends at the border, 0.5 from
    // it, so the strength climbs from 0 to 1 over a distance of 0.1.
    cPreferences.rollarea.SetValue(0.2f, 0);
    Run(FunctionEvent::Press, "Rotate around");
    MoveCursor(0.5f, 0.5f, 0.51f, 0.5f);
    Run(FunctionEvent::Move, "Rotate around");
    EXPECT_FALSE(I().IsRollIndicatorShown()) << "the centre tumbles only";
    Run(FunctionEvent::Release, "Rotate around");

    // A new press starts a new drag, so the full strength of 1 can be reached again.
    Run(FunctionEvent::Press, "Rotate around");
    MoveCursor(1.0f, 0.49f, 1.0f, 0.5f); // 0.5 from the centre: all roll
    Run(FunctionEvent::Move, "Rotate around");
    ASSERT_TRUE(I().IsRollIndicatorShown());
    EXPECT_EQ(I().RollIndicatorIcon(), QStringLiteral("icons/roll.png"));
    EXPECT_FLOAT_EQ(I().RollIndicatorStrength(), 1.0f);
    MoveCursor(0.95f, 0.49f, 0.95f, 0.5f); // (0.45 − 0.4) × 5 × 2 = 0.5
    Run(FunctionEvent::Move, "Rotate around");
    EXPECT_NEAR(I().RollIndicatorStrength(), 0.5f, 1e-3f);
    // Back at the border, where the first move gave 1, the strength stays at 0.5: within one drag
    // it can fall but not rise.
    MoveCursor(1.0f, 0.49f, 1.0f, 0.5f);
    Run(FunctionEvent::Move, "Rotate around");
    EXPECT_NEAR(I().RollIndicatorStrength(), 0.5f, 1e-3f) << "moving out again within the drag";
    Run(FunctionEvent::Release, "Rotate around");
    EXPECT_FALSE(I().IsRollIndicatorShown());
}

TEST_F(CameraNavigation, ARollAreaOfZeroTumblesWithoutRoll)
{
    Preferences &cPreferences = *Kernel()->Preferences();
    cPreferences.cameracontrolmode.SetValue(1, 0);
    cPreferences.rollarea.SetValue(0.0f, 0);
    // The cursor sits on the right border, where the roll area of 0.2 in the test above gives full
    // roll.
    Drag("Rotate around", 1.0f, 0.5f, 1.0f, 0.55f);
    EXPECT_FALSE(I().IsRollIndicatorShown());
    // The factor 5 above is 1 / 0.2, which has no finite counterpart for an area of zero; a NaN or
    // infinity from it would show up in these values.
    for (const float f : {Camera().Yaw(), Camera().Pitch(), Camera().Roll(), Camera().Position().x})
        EXPECT_TRUE(std::isfinite(f));
}

TEST_F(CameraNavigation, TwoDimensionalDragsAddToTheViewAttributesWithoutLockTest)
{
    // Both locks are on, yet all the drags below still change their values.
    Camera().m_bLockPan.SetValue(true, 0);
    Camera().m_bLockRotate.SetValue(true, 0);
    const float fAngle = Camera().m_f2DAngle.Value(), fScale = Camera().m_f2DScale.Value();
    const float fX = Camera().m_f2DXPos.Value(), fY = Camera().m_f2DYPos.Value();
    // Rotation and scale both add the plain sum of the changes, 0.1 + 0.05 = 0.15, without a
    // sensitivity factor.
    Drag("Camera 2D Rotate", 0.5f, 0.5f, 0.6f, 0.55f);
    EXPECT_NEAR(Camera().m_f2DAngle.Value(), fAngle + 0.15f, 1e-5f);
    Drag("Camera 2D Scale", 0.5f, 0.5f, 0.6f, 0.55f);
    EXPECT_NEAR(Camera().m_f2DScale.Value(), fScale + 0.15f, 1e-5f);
    Drag("Camera 2D Pan", 0.5f, 0.5f, 0.6f, 0.55f);
    // The ratio 320 / 240 applies to x alone: 0.1 adds about 0.267 in x, while 0.05 takes 0.1 off
    // y.
    EXPECT_NEAR(Camera().m_f2DXPos.Value(), fX + 320.0f / 240.0f * 2.0f * 0.1f, 1e-5f);
    EXPECT_NEAR(Camera().m_f2DYPos.Value(), fY - 2.0f * 0.05f, 1e-5f);
}

TEST_F(CameraNavigation, WithoutAnActiveCameraNothingIsWritten)
{
    m_pView->m_cScene.m_pScene->SetActiveCamera(nullptr);
    Run(FunctionEvent::Press, "Pan");
    Run(FunctionEvent::Press, "Rotate around");
    // A press of this function hides the brush cursor even for a locked camera, so a cursor still
    // shown means the press stopped before that step.
    EXPECT_TRUE(I().ShowsBrushCursor());
}

// The base constructor has run by the time the light is created, so the camera is already set up.
class LightNavigation : public CameraNavigation
{
protected:
    LightNavigation()
    {
        if (m_pView)
            m_pView->m_cScene.m_pScene->CreateDefaultLight();
    }
    // Dereferences the active light directly, so a test may call it only while the scene has one.
    Transformation &LightTransformation() { return *Kernel()->Scene()->ActiveLight()->Transformation(); }
};

TEST_F(LightNavigation, LightDirectionAtTheViewCentreClearsTheRotation)
{
    ASSERT_NE(Kernel()->Scene()->ActiveLight(), nullptr);
    // Starts from a clearly turned light, so that a command doing nothing would fail the check.
    LightTransformation().SetRotation(Vector(30.0f, 40.0f, 0.0f));
    // The cursor change is not zero, but it ends exactly at the centre, and that end point is what
    // gives the identity.
    MoveCursor(0.4f, 0.4f, 0.5f, 0.5f);
    Run(FunctionEvent::Move, "Light direction");
    // R is the identity, so W2L(camera) × R × L2W(camera) is too.
    Matrix cRotation;
    // The transformation holds degrees while the matrix takes radians, hence the factor π / 180.
    cRotation.FromEuler(LightTransformation().Rotation() * (s_fPi / 180.0f));
    const Vector cAxis = cRotation * Vector(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(cAxis.z, 1.0f, 1e-4f);
}

TEST_F(LightNavigation, LightRotationWithoutCursorChangeKeepsTheLightsTurn)
{
    LightTransformation().SetRotation(Vector(30.0f, 0.0f, 0.0f));
    const Vector cBefore = LightTransformation().Rotation();
    MoveCursor(0.5f, 0.5f, 0.5f, 0.5f);
    Run(FunctionEvent::Move, "Light rotation");
    const Vector cAfter = LightTransformation().Rotation();
    // The remainder by 360 accepts angles that come back a full turn away from where they started.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder((&cAfter.x)[i] - (&cBefore.x)[i], 360.0f), 0.0f, 1e-2f);
}

TEST_F(LightNavigation, ALockedLightIsNotTurned)
{
    Kernel()->Scene()->ActiveLight()->SetLocked(true);
    LightTransformation().SetRotation(Vector(30.0f, 40.0f, 0.0f));
    const Vector cBefore = LightTransformation().Rotation();
    // Both the change and the end point would turn an unlocked light, so the exact equality below
    // depends on the lock.
    MoveCursor(0.1f, 0.1f, 0.3f, 0.2f);
    Run(FunctionEvent::Move, "Light direction");
    Run(FunctionEvent::Move, "Light rotation");
    EXPECT_TRUE(LightTransformation().Rotation() == cBefore);
}

} // namespace
