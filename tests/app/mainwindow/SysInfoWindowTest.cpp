// The Help menu's system information entry in the built main window: the window shows the
// report of this machine; a picture of it stays in the test output.
#include "MainWindowFixture.h"

#include "app/SystemInformation.h"
#include "gui/dialogs/SysInfoWindow.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTextEdit>

namespace kalvex::test {
namespace {

using SysInfoWindowEntry = MainWindowFixture;

// Matches the exact text, so a mnemonic's "&" in a title or entry would count as a difference. It
// looks only at entries directly in the Help menu, not in its submenus, and gives null when none
// matches.
QAction *HelpEntry(QMainWindow &cWindow, const QString &sText)
{
    for (QAction *pTop : cWindow.menuBar()->actions())
        if (pTop->menu() && pTop->text() == QStringLiteral("Help"))
            for (QAction *pAction : pTop->menu()->actions())
                if (pAction->text() == sText)
                    return pAction;
    return nullptr;
}

} // namespace

TEST_F(SysInfoWindowEntry, ShowsTheReportOfThisMachine)
{
    if (!Start())
        return;
    QAction *pEntry = HelpEntry(*m_pWindow, QStringLiteral("System Information"));
    ASSERT_NE(pEntry, nullptr);
    // The slots connected directly run inside this call, so the window has to exist by the next
    // line without an event loop turn.
    pEntry->trigger();
    // The search goes through all descendants of the main window, so the window is found only
    // while it is parented there.
    GUI::SysInfoWindow *pWindow = m_pWindow->findChild<GUI::SysInfoWindow *>();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_FALSE(pWindow->isModal());
    EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("System Information"));
    QTextEdit *pText = pWindow->findChild<QTextEdit *>();
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(pText->isReadOnly());
    const QString sText = pText->toPlainText();
    EXPECT_EQ(sText, pWindow->m_sText);
    EXPECT_TRUE(sText.startsWith(QStringLiteral("OPERATING SYSTEM\n"))) << "no performance section from the menu";
    const QString sRenderer = detail::SystemInformation::ProcessWide().DriverName();
    // An empty name would let the next check pass on the bare "Driver Name: " label.
    EXPECT_FALSE(sRenderer.isEmpty());
    EXPECT_TRUE(sText.contains(QStringLiteral("Driver Name: ") + sRenderer));
    // The leading newline ties the label to the start of a line.
    EXPECT_TRUE(sText.contains(QStringLiteral("\nBuild ID: ")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("OPERATING SYSTEM\n")));
    QCoreApplication::processEvents();
    // Saving the picture does not create missing folders.
    QDir().mkpath(OutputFolder());
    EXPECT_TRUE(pWindow->grab().save(QDir(OutputFolder()).filePath(QStringLiteral("system-information.png"))));
    pWindow->close();
}

} // namespace kalvex::test
