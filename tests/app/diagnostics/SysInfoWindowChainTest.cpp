// The system information window: its text with and without a performance section, its
// geometry, and the chain of open windows.
#include "app/SystemInformation.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/SysInfoWindow.h"
#include "support/LogCapture.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

// The expected text is taken from the process-wide object, so the comparison holds on whatever
// machine runs the tests.
QString Report()
{
    return detail::SystemInformation::ProcessWide().Report();
}

TEST(SysInfoWindowChain, TextWithAndWithoutThePerformanceSection)
{
    GuiApplication();
    const struct
    {
        const char *pPerformance;
        QString sExpected;
    } aRows[] = {
        {"42 fps", QStringLiteral("PERFORMANCE\n42 fps\n") + Report()},
        {"", Report()},
    };
    for (const auto &cRow : aRows)
    {
        // Captures before the window is built, since the window logs its text while it is
        // constructed; `endsWith` below allows other lines ahead of it.
        LogCapture cLog;
        GUI::SysInfoWindow cWindow(nullptr, QString::fromLatin1(cRow.pPerformance));
        EXPECT_EQ(cWindow.m_sText, cRow.sExpected) << cRow.pPerformance;
        EXPECT_EQ(cWindow.TextEdit()->toPlainText(), cRow.sExpected);
        EXPECT_TRUE(cWindow.TextEdit()->isReadOnly());
        EXPECT_TRUE(cLog.Text().endsWith(cRow.sExpected));
        EXPECT_EQ(cWindow.windowTitle(), QStringLiteral("System Information"));
        EXPECT_EQ(cWindow.objectName(), QStringLiteral("log"));
        EXPECT_FALSE(cWindow.isModal());
        EXPECT_EQ(cWindow.size(), QSize(400, 500));
        // Two pixels stay free on each side: 400 - 2 * 2 = 396 and 500 - 2 * 2 = 496.
        EXPECT_EQ(cWindow.TextEdit()->geometry(), QRect(2, 2, 396, 496));
    }
}

TEST(SysInfoWindowChain, TextStaysTwoPixelsInsideAfterAResize)
{
    GuiApplication();
    GUI::SysInfoWindow cWindow(nullptr, QString());
    cWindow.show();
    cWindow.resize(610, 330);
    QElapsedTimer cWait;
    cWait.start();
    // The new layout may need several rounds of events, so they are processed until the editor
    // fits (610 - 4 = 606, 330 - 4 = 326). After five seconds the loop gives up and the checks
    // below fail instead of hanging.
    while (cWindow.TextEdit()->geometry() != QRect(2, 2, 606, 326) && cWait.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(cWindow.size(), QSize(610, 330));
    EXPECT_EQ(cWindow.TextEdit()->geometry(), QRect(2, 2, 606, 326));
}

TEST(SysInfoWindowChain, ClosingTheNewestMakesTheOlderOneTheNewestAgain)
{
    GuiApplication();
    // Windows may already be open, so the end of the chain is compared with this pointer and not
    // with null.
    GUI::SysInfoWindow *pBefore = GUI::SysInfoWindow::s_pFirst;
    const std::unique_ptr<GUI::SysInfoWindow> pOlder(new GUI::SysInfoWindow(nullptr, QString()));
    // `close()` deletes this window, so no smart pointer may own it; the QPointer turns null on
    // deletion. The older one belongs to its `unique_ptr` and must not be closed here.
    QPointer<GUI::SysInfoWindow> pNewer = new GUI::SysInfoWindow(nullptr, QStringLiteral("1 frame"));
    EXPECT_EQ(GUI::SysInfoWindow::s_pFirst, pNewer.data());
    EXPECT_EQ(pNewer->NextOfKind(), pOlder.get());
    EXPECT_EQ(pOlder->NextOfKind(), pBefore);
    pNewer->show();
    pNewer->close();
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pNewer.isNull()) << "a closed window is deleted";
    EXPECT_EQ(GUI::SysInfoWindow::s_pFirst, pOlder.get());
    EXPECT_EQ(pOlder->NextOfKind(), pBefore);
}

} // namespace
} // namespace kalvex::test
