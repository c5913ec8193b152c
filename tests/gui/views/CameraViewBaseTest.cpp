/*
 * Exercises a camera view on its own: what the base answers without a camera, what showing a view
 * does to the current view and to the scene's active camera, and where a context menu event ends.
 * OwnCameraView supplies the camera the base lacks and opens showEvent to the tests, while
 * EventCounter counts announcements through an attribute connected to the scene's. The activation
 * listener is process-wide and reports into two globals, so the test resets them before installing
 * its own listener and puts the previous one back last.
 */
#include "SceneViewFixture.h"

#include "AttributeWatch.h"
#include "PickerLS.h"
#include "foundation/XTransformation.h"
#include "render/CameraView.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QShowEvent>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

/// A camera view over a camera of its own, and the parent that would see events passed on.
class OwnCameraView : public GUI::CameraView
{
public:
    explicit OwnCameraView(QWidget *pParent) : CameraView(DefaultFormat(), pParent, QStringLiteral("view"))
    {
        m_cTransformation.AddChild(&m_cCamera, false);
        m_pCamera = &m_cCamera;
    }
    // Both are members and the camera, declared last, is destroyed first. Unless it is taken out
    // here, the transformation would still list a child that is gone.
    ~OwnCameraView() override { m_cTransformation.RemoveChild(&m_cCamera); }
    using GUI::CameraView::showEvent;
    XTransformation m_cTransformation;
    XCamera m_cCamera;
};

class EventCounter : public Node
{
public:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        // Compares addresses, so events of other attributes on this node are not counted.
        if (&cAttribute == &m_cWatch)
            ++m_iEvents;
    }
    AttributeWatch m_cWatch{this, QStringLiteral("watch")};
    int m_iEvents = 0;
};

class ContextMenuParent : public QWidget
{
protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++m_iMenus; }

public:
    int m_iMenus = 0;
};

GUI::CameraView *s_pHeard = nullptr;
int s_iHeard = 0;

TEST(CameraViewBase, TheBaseViewHasNoSizeAndPicksNothing)
{
    KALVEX_REQUIRE_VIEW();
    GUI::CameraView cView(GUI::CameraView::DefaultFormat(), nullptr, QStringLiteral("base"));
    cView.resize(200, 100);
    EXPECT_EQ(cView.objectName(), QStringLiteral("base"));
    EXPECT_EQ(cView.format().profile(), QSurfaceFormat::CompatibilityProfile);
    // The widget was just resized to 200 by 100, yet the base reports 0, and an aspect ratio of 0
    // rather than a division by zero.
    EXPECT_EQ(cView.ViewportWidth(), 0);
    EXPECT_EQ(cView.ViewportHeight(), 0);
    EXPECT_EQ(cView.AspectRatio(), 0.0f);
    EXPECT_EQ(cView.Camera(), nullptr);
    XCamera cCamera;
    cView.SetCamera(&cCamera);
    EXPECT_EQ(cView.Camera(), nullptr) << "the base keeps no camera";
    PickerLS cPicker;
    // Set beforehand, so the check below proves that Pick clears an old result and does not merely
    // leave the picker alone.
    cPicker.m_bHasHits = true;
    cView.Pick(&cPicker, 10.0, 10.0);
    EXPECT_FALSE(cPicker.m_bHasHits);
    EXPECT_EQ(cPicker.HitCount(), 0u);
    cView.Pick(nullptr, 0.0, 0.0);
}

// Shown by the program, the view becomes the current view of the controller and of the
// process, and its camera the active one, announced; shown by the window system, nothing.
TEST(CameraViewBase, AProgramShowActivatesTheViewAndItsCamera)
{
    KALVEX_REQUIRE_VIEW();
    SceneFixture cScene;
    cScene.m_pScene->CreateDefaultCameras();
    Camera *pPerspective = cScene.m_pScene->ActiveCamera();
    EventCounter cCounter;
    Attribute *pActive = cScene.m_pScene->AttributeByName(QStringLiteral("Active Camera"));
    ASSERT_NE(pActive, nullptr);
    cCounter.m_cWatch.Connect(*pActive);
    s_pHeard = nullptr;
    s_iHeard = 0;
    const GUI::CameraView::ActivationListener fPrevious = GUI::CameraView::SetActivationListener([](GUI::CameraView *pView) {
        s_pHeard = pView;
        ++s_iHeard;
    });
    {
        QWidget cWindow;
        auto *pView = new OwnCameraView(&cWindow);
        // A child hidden explicitly stays hidden when its parent is shown. Without this, showing
        // the window would already activate the view.
        pView->hide();
        cWindow.show();
        (void)QTest::qWaitForWindowExposed(&cWindow);
        EXPECT_NE(GUI::CameraView::CurrentView(), pView);

        QShowEvent cSpontaneous;
        // Qt offers no public setter for this flag; the test helper sets it on any event, not just
        // on key events.
        QSpontaneKeyEvent::setSpontaneous(&cSpontaneous);
        pView->showEvent(&cSpontaneous);
        EXPECT_EQ(s_iHeard, 0);
        EXPECT_NE(GUI::CameraView::CurrentView(), pView);
        EXPECT_EQ(cScene.m_pScene->ActiveCamera(), pPerspective);

        // Connecting the watch may already have raised events, so only the increase across show()
        // counts.
        const int iEventsBefore = cCounter.m_iEvents;
        pView->show();
        EXPECT_EQ(GUI::CameraView::CurrentView(), pView);
        EXPECT_EQ(s_pHeard, pView);
        EXPECT_EQ(s_iHeard, 1);
        EXPECT_EQ(cScene.m_pScene->ActiveCamera(), static_cast<Camera *>(&pView->m_cCamera));
        EXPECT_GT(cCounter.m_iEvents, iEventsBefore);
        // The camera becomes active without being handed to the scene's own view.
        EXPECT_TRUE(cScene.m_cServices.m_cInterface.m_aCameraChanges.empty());

        // The camera goes back to the scene before the view goes.
        cScene.m_pScene->SetActiveCameraValue(dynamic_cast<XCamera *>(pPerspective));
    }
    EXPECT_EQ(GUI::CameraView::CurrentView(), nullptr);
    EXPECT_EQ(s_pHeard, nullptr) << "the listener hears that the current view went";
    GUI::CameraView::SetActivationListener(fPrevious);
}

TEST(CameraViewBase, AContextMenuStopsAtTheView)
{
    KALVEX_REQUIRE_VIEW();
    ContextMenuParent cParent;
    GUI::CameraView *pView = new GUI::CameraView(GUI::CameraView::DefaultFormat(), &cParent, QStringLiteral("view"));
    pView->resize(50, 50);
    cParent.show();
    (void)QTest::qWaitForWindowExposed(&cParent);
    QContextMenuEvent cEvent(QContextMenuEvent::Mouse, QPoint(5, 5), pView->mapToGlobal(QPoint(5, 5)));
    // Starts the event as ignored, so an accepted event afterwards is the view's doing. Qt would
    // pass an ignored one on to the parent, where it would be counted.
    cEvent.ignore();
    QApplication::sendEvent(pView, &cEvent);
    EXPECT_TRUE(cEvent.isAccepted());
    EXPECT_EQ(cParent.m_iMenus, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
} // namespace kalvex::test
