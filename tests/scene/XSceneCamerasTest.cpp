/*
 * Checks the scene's default cameras and what reaches the active one: redraw requests and
 * sensitivities. CreateDefaultCameras runs with the view hooks either recording the view's camera,
 * throwing, or not set by the test. The hooks are shared by the process, so each test that sets
 * them clears them again.
 */
#include "Error.h"
#include "objectmodel/SettingsServices.h"
#include "foundation/XTransformation.h"
#include "objectmodel/SceneServices.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "scene/SceneViewHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Floats near 500 lie about 0.00003 apart, so for the camera distances this tolerance accepts the
// exact value only; it gives room to the unit vectors.
void ExpectVectorNear(const Vector &cActual, const Vector &cExpected)
{
    EXPECT_NEAR(cActual.x, cExpected.x, 1e-5f);
    EXPECT_NEAR(cActual.y, cExpected.y, 1e-5f);
    EXPECT_NEAR(cActual.z, cExpected.z, 1e-5f);
}

// Gives null for a camera of another type, so callers assert the result before they rely on it.
XCamera *CameraAt(const XScene &cScene, unsigned iIndex)
{
    return dynamic_cast<XCamera *>(cScene.Camera(iIndex));
}

/// The view's camera while the object lives, through the scene's view hooks.
class ViewCameraHooks
{
public:
    ViewCameraHooks()
    {
        // Forgets the camera of an earlier use, which went away with its scene.
        s_pCamera = nullptr;
        detail::s_cSceneViewHooks.m_pViewCamera = [] { return s_pCamera; };
        detail::s_cSceneViewHooks.m_pSetViewCamera = [](Camera *pCamera) { s_pCamera = pCamera; };
    }
    // Clears the hooks and does not bring back earlier ones, so two of these objects must not
    // overlap.
    ~ViewCameraHooks()
    {
        detail::s_cSceneViewHooks.m_pViewCamera = nullptr;
        detail::s_cSceneViewHooks.m_pSetViewCamera = nullptr;
    }
    // A copy would clear the hooks at its own end, while the first object still needs them.
    ViewCameraHooks(const ViewCameraHooks &) = delete;
    ViewCameraHooks &operator=(const ViewCameraHooks &) = delete;

    static inline Camera *s_pCamera = nullptr;
};

} // namespace

TEST(XSceneCameras, DefaultCamerasAreMadeInOrderPlacedAndAimed)
{
    test::SceneFixture f;
    // Declared after the fixture and so destroyed before it: the hooks are gone by the time the
    // scene deletes its cameras.
    ViewCameraHooks cView;
    f.m_pScene->CreateDefaultCameras();

    ASSERT_EQ(f.m_pScene->CameraCount(), 4u);
    // Index 0 is the newest: the last one made.
    const char *aNewestFirst[] = {"Front", "Side", "Top", "Perspective"};
    for (unsigned i = 0; i < 4; ++i)
    {
        ASSERT_NE(CameraAt(*f.m_pScene, i), nullptr);
        EXPECT_EQ(CameraAt(*f.m_pScene, i)->Name(), QString::fromLatin1(aNewestFirst[i]));
    }

    // The first camera made has the highest index, here 3 of 0 to 3.
    XCamera *pPerspective = CameraAt(*f.m_pScene, 3);
    EXPECT_EQ(f.m_pScene->ActiveCamera(), pPerspective);
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aCameraChanges.empty()) << "made active quietly";
    EXPECT_EQ(ViewCameraHooks::s_pCamera, pPerspective);
    ExpectVectorNear(pPerspective->Position(), Vector(0.0f, 200.0f, 500.0f));
    // Forward points from the aim back to the camera, so with the aim at the origin it is the
    // normalized position.
    ExpectVectorNear(pPerspective->Forward(), Vector(0.0f, 200.0f, 500.0f).Normalized());
    EXPECT_NEAR(pPerspective->Right().y, 0.0f, 1e-6f) << "level with up (0, 1, 0)";
    EXPECT_GT(pPerspective->Up().y, 0.9f);
    EXPECT_EQ(pPerspective->ReferenceOrientation(),
              Vector(pPerspective->Yaw(), pPerspective->Pitch(), pPerspective->Roll()));
    EXPECT_FALSE(pPerspective->Orthographic());
    EXPECT_FALSE(pPerspective->m_bLockRotate.Value());

    struct Expected
    {
        unsigned m_iIndex;
        Vector m_cPosition;
        Vector m_cUp;
    } aViews[] = {{2, Vector(0.01f, 500.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f)},
                  {1, Vector(500.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)},
                  {0, Vector(0.0f, 0.0f, 500.0f), Vector(0.0f, 1.0f, 0.0f)}};
    for (const Expected &cView : aViews)
    {
        XCamera *pCamera = CameraAt(*f.m_pScene, cView.m_iIndex);
        SCOPED_TRACE(pCamera->Name().toStdString());
        ExpectVectorNear(pCamera->Position(), cView.m_cPosition);
        // Computed from the position because of the top view's 0.01 in x: it tilts the direction
        // by 0.01 / 500 = 0.00002, more than the tolerance, so a plain (0, 1, 0) would fail.
        ExpectVectorNear(pCamera->Forward(), (cView.m_cPosition - pPerspective->Aim()).Normalized());
        ExpectVectorNear(pCamera->Up(), cView.m_cUp);
        EXPECT_TRUE(pCamera->Orthographic());
        EXPECT_TRUE(pCamera->m_bLockRotate.Value());
    }
}

TEST(XSceneCameras, AnErrorMakingThePerspectiveCameraIsReportedAndTheOthersAreStillMade)
{
    test::SceneFixture f;
    test::LogCapture cLog;
    detail::s_cSceneViewHooks.m_pViewCamera = [] { return static_cast<Camera *>(nullptr); };
    detail::s_cSceneViewHooks.m_pSetViewCamera = [](Camera *) {
        // Thrown as a pointer, so a handler for a pointer type has to take it.
        throw new Error(QStringLiteral("no view camera"), Error::ecGeneral, nullptr, nullptr, 0);
    };
    f.m_pScene->CreateDefaultCameras();
    detail::s_cSceneViewHooks.m_pViewCamera = nullptr;
    detail::s_cSceneViewHooks.m_pSetViewCamera = nullptr;

    // The hook would throw at every call, so a single report shows that making the other three
    // cameras raised no further one.
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Reporting error:")), 1) << cLog.Text().toStdString();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("message: no view camera\n")));
    // The perspective camera counts too: the error comes when it is handed to the view and does
    // not take it out of the scene.
    EXPECT_EQ(f.m_pScene->CameraCount(), 4u);
    EXPECT_EQ(CameraAt(*f.m_pScene, 0)->Name(), QStringLiteral("Front"));
}

TEST(XSceneCameras, TransformationEditsAndSceneRequestsRedrawTheActiveCamera)
{
    test::SceneFixture f;
    f.m_pScene->CreateDefaultCameras();
    auto *pActive = dynamic_cast<XCamera *>(f.m_pScene->ActiveCamera());
    ASSERT_NE(pActive, nullptr);
    XCamera *pFront = CameraAt(*f.m_pScene, 0);
    // Making the cameras may leave redraws pending. Ending the frame on both gives a known start,
    // so that what is pending later comes from the edit.
    pActive->EndRedrawFrame();
    pFront->EndRedrawFrame();
    ASSERT_FALSE(pActive->IsRedrawPending());

    // The edit is made on a camera that is not active, which separates the edited camera from the
    // one asked to redraw.
    pFront->TransformationImpl()->m_cTranslate.SetValue(Vector(1.0f, 2.0f, 3.0f), 0);
    EXPECT_TRUE(pActive->IsRedrawPending()) << "an edited \"Translate\" repaints the view";
    EXPECT_FALSE(pFront->IsRedrawPending()) << "only the active camera is asked";

    // Cleared again, or the request left by the edit would hide a service call that does nothing.
    pActive->EndRedrawFrame();
    detail::SceneServices::Current().RedrawActiveCamera(0);
    EXPECT_TRUE(pActive->IsRedrawPending());
    EXPECT_EQ(pActive->RedrawRegion(), ScreenRect(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(XSceneCameras, SensitivitiesGoToTheActiveCamera)
{
    test::SceneFixture f;
    detail::SettingsServices cBuiltIn;
    cBuiltIn.SetCameraSensitivity(detail::CameraSensitivity::Dolly, 0.25f); // no camera yet: nothing
    f.m_pScene->CreateDefaultCameras();
    auto *pActive = dynamic_cast<XCamera *>(f.m_pScene->ActiveCamera());
    ASSERT_NE(pActive, nullptr);
    // Three different values, so a sensitivity that went to the wrong setting would show. The 0.25
    // sent before there was a camera must not appear.
    cBuiltIn.SetCameraSensitivity(detail::CameraSensitivity::Dolly, 0.5f);
    cBuiltIn.SetCameraSensitivity(detail::CameraSensitivity::Track, 0.75f);
    cBuiltIn.SetCameraSensitivity(detail::CameraSensitivity::Rotate, 0.125f);
    EXPECT_FLOAT_EQ(pActive->DollySensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(pActive->TrackSensitivity(), 0.75f);
    EXPECT_FLOAT_EQ(pActive->RotateSensitivity(), 0.125f);
    // Front is not active and still has 1.0, so the values went to one camera and not to the whole
    // scene.
    EXPECT_FLOAT_EQ(CameraAt(*f.m_pScene, 0)->DollySensitivity(), 1.0f);
}
