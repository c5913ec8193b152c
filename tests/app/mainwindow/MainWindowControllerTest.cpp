// The interaction controller as the running window builds it: no doubles behind its seams.
#include "MainWindowFixture.h"

#include "Interface.h"
#include "render/XCamera.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/HUD.h"
#include "render/SceneView.h"
#include "support/TestLevels.h"

#include <QtGui/QImage>

namespace kalvex::test {
namespace {

using MainWindowController = MainWindowFixture;

/// The text of the last message the HUD holds at the position; empty when none.
QString LastMessageAt(const HUD &cHUD, int iPosition)
{
    QString sText;
    for (unsigned i = 0; i < cHUD.MessageCount(); ++i)
        if (cHUD.Message(i).m_iPosition == iPosition)
            sText = cHUD.Message(i).m_cDocument.toPlainText();
    return sText;
}

} // namespace

TEST_F(MainWindowController, LivesWithTheWindowAndShowsItsMessagesOverTheView)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pInterface, nullptr);
    EXPECT_EQ(GUI::Interface::Current(), pInterface);
    kalvex::Interface *pFacade = Kernel()->Interface();
    ASSERT_NE(pFacade, nullptr);
    EXPECT_NE(pInterface->ColorPicker(), nullptr);
    EXPECT_NE(pInterface->UndoBuffer(), nullptr);

    auto *pCube = new XGeometry();
    pCube->AddLevel(MakeLevel(Cube()).release(), false);
    Kernel()->Scene()->AddGeometry(pCube, nullptr);
    pInterface->SelectGeometry(pCube, true, true);
    EXPECT_EQ(pInterface->ActiveGeometry(), pCube);

    // Level statistics are information messages, drawn while the user has them on.
    Kernel()->Preferences()->hudinfomessage.SetValue(true, 0);
    SceneView *pView = m_pWindow->View3D();
    ASSERT_NE(pView, nullptr);
    pView->resize(400, 300);
    const QImage cBefore = pView->grabFramebuffer();

    // The level statistics reach the real HUD at the top right.
    pInterface->ShowHUDMessage(0, QStringLiteral("1 (new)"), QString::number(pCube->GetActiveLevel()->FaceCount()));
    HUD *pHUD = pView->HeadsUpDisplay();
    ASSERT_NE(pHUD, nullptr);
    const QString sShown = LastMessageAt(*pHUD, 2);
    EXPECT_TRUE(sShown.startsWith(QLatin1String("Level: 1 (new)")) && sShown.endsWith(QLatin1String("Polygons: 6")))
        << qPrintable(sShown);
    // Brought to its shown state, so that it is painted at full strength.
    pInterface->ShowHUDMessage(0, QStringLiteral("1 (new)"), QString::number(pCube->GetActiveLevel()->FaceCount()));
    pView->Camera()->RequestRedraw();
    const QImage cAfter = pView->grabFramebuffer();
    ASSERT_EQ(cAfter.size(), cBefore.size());
    int iDiffering = 0;
    for (int y = 0; y < cAfter.height() / 3; ++y)
        for (int x = 2 * cAfter.width() / 3; x < cAfter.width(); ++x)
            iDiffering += cBefore.pixel(x, y) != cAfter.pixel(x, y);
    EXPECT_GT(iDiffering, 0) << "the top right of the view shows the message";

    // With a built-in brush current, the mirror setting is shown at the middle right.
    Brush cBrush(QStringLiteral("Clay"), QStringLiteral("Clay"), 1);
    pInterface->SetCurrentBrush(&cBrush);
    pInterface->SetMirrorMode(1);
    pInterface->ShowHUDMessage(10, QString(), QString());
    EXPECT_EQ(LastMessageAt(*pHUD, 5), QStringLiteral("X Mirroring On"));
    pInterface->SetMirrorMode(0);
    pInterface->SetCurrentBrush(nullptr);

    Close();
    EXPECT_EQ(GUI::Interface::Current(), nullptr);
    EXPECT_EQ(Kernel()->Interface(), pFacade);
    pFacade->ActivateLayerSystem(1); // still answers, with nothing behind it
}

} // namespace kalvex::test
