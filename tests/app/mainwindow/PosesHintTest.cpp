// Windows > Poses in a scene without a joint: the 3D view shows the hint that a joint must be
// made first, whatever the help-message preference says, and no window opens.
#include "PanelsOnScreen.h"

#include "Kernel.h"
#include "Preferences.h"
#include "render/HUD.h"
#include "render/SceneView.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using PosesHint = PanelsOnScreen;

} // namespace

TEST_F(PosesHint, WithoutAJointTheViewSaysToCreateOne)
{
    QString sReason;
    if (!OpenOnScreen(sReason))
        GTEST_SKIP() << qPrintable(sReason);
    SceneView *pView = m_pWindow->View3D();
    ASSERT_NE(pView, nullptr);
    HUD *pHUD = pView->HeadsUpDisplay();
    ASSERT_NE(pHUD, nullptr);
    Kernel()->Preferences()->hudhelpmessage = false;
    pHUD->Clear();
    Settle(300);
    const QImage cBefore = ScreenPicture(*pView);
    const size_t iWindowsBefore = ShownWindows().size();

    ASSERT_TRUE(ChooseFromMenu(QStringLiteral("Windows"), {QStringLiteral("Poses")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pHUD->MessageCount() > 0; }, 3000)) << "no hint";
    // Faded in after half a second; it stays two more.
    Settle(900);
    const QImage cAfter = ScreenPicture(*pView);
    cAfter.save(OutputFolder() + QStringLiteral("/poses-hint.png"));

    const QString sHint = pHUD->Message(0).m_cDocument.toPlainText();
    EXPECT_TRUE(sHint.startsWith(QLatin1String("You must create a joint"))) << qPrintable(sHint);
    EXPECT_TRUE(sHint.endsWith(QLatin1String("before you can pose your model."))) << qPrintable(sHint);
    EXPECT_EQ(ShownWindows().size(), iWindowsBefore) << "no pose window without a joint";
    // The hint's box is drawn at the right of the view, half way down, where nothing was.
    const QRect cFrame = pHUD->Message(0).m_cFrameRect;
    EXPECT_GT(cFrame.left(), pView->width() / 2);
    EXPECT_LT(cFrame.top(), pView->height() / 2);
    EXPECT_GT(cFrame.bottom(), pView->height() / 2);
    const QRect cDrawn = ChangedPixels(cBefore.copy(cFrame), cAfter.copy(cFrame), 24);
    EXPECT_GT(cDrawn.width() * cDrawn.height(), cFrame.width() * cFrame.height() / 2) << "the box shows";
}
