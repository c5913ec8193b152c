// "Quit" asks the main window to close: a close the window refuses keeps it open and the
// program running; an accepted one closes it.
#include "MainWindowFixture.h"

#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using MainWindowQuit = MainWindowFixture;

/// Refuses every close of the watched window while set, counting them.
class CloseRefusal : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        if (pEvent->type() != QEvent::Close || !m_bRefuse)
            return false;
        ++m_iRefused;
        pEvent->ignore();
        return true;
    }
    bool m_bRefuse = true;
    int m_iRefused = 0;
};

} // namespace

TEST_F(MainWindowQuit, QuitClosesTheWindowUnlessTheCloseIsRefused)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pInterface, nullptr);
    CloseRefusal cRefusal;
    m_pWindow->installEventFilter(&cRefusal);

    pInterface->Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Quit"));
    EXPECT_EQ(cRefusal.m_iRefused, 1);
    EXPECT_TRUE(m_pWindow->isVisible());
    pInterface->Events().Dispatch(GUI::FunctionEvent::Release, QStringLiteral("Quit"));
    EXPECT_EQ(cRefusal.m_iRefused, 1) << "only a press or a menu run quits";

    // The other tests of the process still need the application.
    const bool bQuitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    cRefusal.m_bRefuse = false;
    pInterface->Events().Dispatch(GUI::FunctionEvent::Menu, QStringLiteral("Quit"));
    EXPECT_FALSE(m_pWindow->isVisible());
    m_pWindow->removeEventFilter(&cRefusal);
    QApplication::setQuitOnLastWindowClosed(bQuitOnClose);
}

} // namespace kalvex::test
