// Every entry of the Windows menu opens a window a user can see, within the screen, that
// closes again.
#include "MainWindowFixture.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <set>

using namespace kalvex;

namespace {

using WindowsMenuOnScreen = test::MainWindowFixture;

// Hidden top-level widgets are left out, so a window that already existed and is merely shown by
// an entry still counts as new.
std::set<QWidget *> ShownWindows()
{
    std::set<QWidget *> aShown;
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible())
            aShown.insert(pWidget);
    return aShown;
}

} // namespace

TEST_F(WindowsMenuOnScreen, EveryEntryOpensAVisibleWindowThatFits)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QMenu *pWindows = nullptr;
    for (QAction *pTop : m_pWindow->menuBar()->actions())
        if (pTop->menu() && pTop->text() == QLatin1String("Windows"))
            pWindows = pTop->menu();
    ASSERT_NE(pWindows, nullptr);
    const QRect cRoom = m_pWindow->screen()->availableGeometry();
    int iOpened = 0;
    for (QAction *pEntry : pWindows->actions())
    {
        // Sub-menus hold the property and tray kinds; "Poses" asks for a skeleton first and
        // an empty scene has none.
        if (pEntry->menu() || pEntry->isSeparator() || pEntry->text() == QLatin1String("Poses"))
            continue;
        SCOPED_TRACE(pEntry->text().toStdString());
        // Taken afresh for each entry, so the main window and whatever else is already showing are
        // not mistaken for the window this entry opens.
        const std::set<QWidget *> aBefore = ShownWindows();
        pEntry->trigger();
        QCoreApplication::processEvents();
        // A QPointer turns null when its widget is destroyed, which lets the checks after close()
        // tell a deleted window from a hidden one without touching freed memory.
        QPointer<QWidget> pNew;
        for (QWidget *pWidget : ShownWindows())
            if (!aBefore.count(pWidget))
                pNew = pWidget;
        // Fatal, because the lines below dereference the pointer.
        ASSERT_FALSE(pNew.isNull()) << "no window appeared";
        EXPECT_TRUE(pNew->isWindow());
        EXPECT_EQ(pNew->windowTitle(), pEntry->text());
        EXPECT_LE(pNew->frameGeometry().width(), cRoom.width());
        EXPECT_LE(pNew->frameGeometry().height(), cRoom.height());
        pNew->close();
        // processEvents() does not deliver deferred deletes, so they are sent explicitly; a window
        // that deletes itself on close is gone after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pNew.isNull() || !pNew->isVisible()) << "the window closes again";
        // Removes a window that was only hidden; for one already destroyed the pointer is null and
        // the delete does nothing.
        delete pNew.data();
        ++iOpened;
    }
    EXPECT_GE(iOpened, 8) << "the table's entries without the tray, properties and node view";
}
