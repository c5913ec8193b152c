/*
 * Opens a second scene view in its own window beside the fixture's main view, then checks its
 * sizing, its input handling and its closing. Both views touch shared state: the current view, the
 * scene view link and the kernel's viewport size. The main view's link is therefore noted before
 * the dialog exists and compared after it is gone.
 */
#include "SceneViewFixture.h"

#include "Kernel.h"
#include "gui/dialogs/SceneViewDialog.h"
#include "render/SceneViewLink.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// A second 3D view through the active camera in a window that its layout sizes, that closes
// and ends; the main view is the scene's view again afterwards.
TEST(SceneViewDialog, HoldsASecondViewAndClosesLikeAnyWindow)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f;
    ASSERT_EQ(SceneView::Current(), f.m_pView);
    detail::SceneViewLink *pMainLink = detail::SceneView();

    // Nothing here deletes the dialog; closing it has to do so, and the QPointer shows when that
    // has happened.
    QPointer<GUI::SceneViewDialog> pDialog = new GUI::SceneViewDialog(nullptr, QStringLiteral("Second view"));
    SceneView *pView = pDialog->View();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->objectName(), QStringLiteral("3D view"));
    EXPECT_EQ(pView->parentWidget(), pDialog.data());
    EXPECT_EQ(pView->Camera(), f.Camera());
    EXPECT_EQ(pDialog->layout()->sizeConstraint(), QLayout::SetFixedSize);

    pDialog->show();
    (void)QTest::qWaitForWindowExposed(pDialog.data());
    pView->setFixedSize(200, 150);
    // The new view size reaches the window through posted layout events, so they are delivered
    // before the size is read. With margins of 9 on each side the window would be 218 × 168.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QMargins cMargins = pDialog->layout()->contentsMargins();
    EXPECT_EQ(pDialog->size(), QSize(200 + cMargins.left() + cMargins.right(), 150 + cMargins.top() + cMargins.bottom()));
    EXPECT_FALSE(pView->grabFramebuffer().isNull());

    // Input addressed to the window itself is swallowed.
    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(pDialog->event(&cPress));
    QKeyEvent cKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(pDialog->event(&cKey));
    EXPECT_TRUE(pDialog->isVisible()) << "Escape addressed to the window does not close it";

    EXPECT_TRUE(pDialog->close());
    // Runs the pending deletion now, so the checks below see the state after the second view's
    // destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pDialog.isNull());
    EXPECT_EQ(SceneView::Current(), f.m_pView);
    EXPECT_EQ(detail::SceneView(), pMainLink);
    // The second view was 200 wide, so the kernel must hold the main view's width again.
    EXPECT_EQ(Kernel()->ViewportWidth(), f.m_pView->ViewportWidth());
    EXPECT_FALSE(f.Paint().isNull());
}

} // namespace
} // namespace kalvex::test
