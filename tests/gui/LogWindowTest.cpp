/*
 * Checks the log window against a real log file in a temporary folder. A logged text takes two
 * ways into the window: what the file already holds is read when the window is built, and what is
 * logged later arrives through the event loop, so a test has to let events run before it looks.
 * The open windows form a chain, newest first, that belongs to the class and not to one window, so
 * each test closes or destroys the windows it made.
 */
#include "LogFile.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/LogWindow.h"

#include "GuiApplication.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using GUI::LogWindow;

namespace {

// A default log on a file of its own, as the application keeps one.
struct LogFolder : testing::Test
{
    LogFolder() : m_pLog(std::make_unique<kalvex::utils::LogFile>(m_cFolder.filePath("kalvex.log"), true))
    {
        kalvex::test::GuiApplication();
    }

    // Lets queued texts arrive until the view holds the text or a second has passed.
    static bool WaitForText(const LogWindow &cWindow, const QString &sText)
    {
        QDeadlineTimer cDeadline(1000);
        // Each turn handles events for about 20 ms at most, so the deadline is looked at often and
        // a missing text costs one second, not a hang.
        while (!cWindow.TextView()->toPlainText().contains(sText) && !cDeadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return cWindow.TextView()->toPlainText().contains(sText);
    }

    // Declared before the log: the folder exists when the file in it is named, and it is removed
    // only after the log is gone.
    QTemporaryDir m_cFolder;
    std::unique_ptr<kalvex::utils::LogFile> m_pLog;
};

} // namespace

TEST_F(LogFolder, ShowsTheFileThenEveryNewTextFromAnyThread)
{
    QString sEarlier;
    for (int i = 0; i < 100; ++i)
    {
        // The two characters at the end take two and three bytes in UTF-8, so a wrong decoding
        // would show in the comparison.
        const QString sLine = QStringLiteral("Zeile %1 \u00fc\u20ac\n").arg(i);
        kalvex::utils::LogFile::Log(sLine);
        sEarlier += sLine;
    }
    LogWindow cWindow(nullptr);
    EXPECT_EQ(cWindow.TextView()->toPlainText(), sEarlier) << "the 100 lines, decoded as UTF-8";

    kalvex::utils::LogFile::Log(QStringLiteral("from the GUI thread\n"));
    std::thread cWorker([] { kalvex::utils::LogFile::Log(QStringLiteral("from a worker\n")); });
    cWorker.join();
    EXPECT_TRUE(WaitForText(cWindow, QStringLiteral("from the GUI thread")));
    EXPECT_TRUE(WaitForText(cWindow, QStringLiteral("from a worker")));
}

TEST_F(LogFolder, DisabledWindowIgnoresTexts)
{
    LogWindow cWindow(nullptr);
    cWindow.setEnabled(false);
    cWindow.Log(QStringLiteral("ignored"));
    kalvex::utils::LogFile::Log(QStringLiteral("queued but ignored\n"));
    // Runs while the window is still disabled; the queued text would otherwise reach it after it
    // is enabled again.
    QCoreApplication::processEvents();
    EXPECT_EQ(cWindow.TextView()->toPlainText(), QString());
    cWindow.setEnabled(true);
    cWindow.Log(QStringLiteral("shown"));
    EXPECT_EQ(cWindow.TextView()->toPlainText(), "shown");
}

TEST_F(LogFolder, IsTheLogDialogWithItsControls)
{
    GUI::RegisterDialogKinds();
    std::unique_ptr<QWidget> pWidget(GUI::CreateDialog(QStringLiteral("LogWindow"), nullptr, QStringLiteral("Log")));
    auto *pWindow = qobject_cast<LogWindow *>(pWidget.get());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->Name(), "log");
    EXPECT_EQ(pWindow->objectName(), "log");
    EXPECT_EQ(pWindow->windowTitle(), "Log");
    EXPECT_FALSE(pWindow->isModal());
    EXPECT_EQ(pWindow->size(), QSize(400, 160));
    EXPECT_TRUE(pWindow->TextView()->isReadOnly());
    EXPECT_EQ(pWindow->TextView()->geometry(), QRect(2, 2, 400 - 3, 160 - 43));
    pWindow->show(); // a hidden window hears of its resizes only when shown
    pWindow->resize(500, 300);
    // The view follows the window with 3 taken off the width and 43 off the height: 500 by 300
    // leaves 497 by 257.
    EXPECT_EQ(pWindow->TextView()->geometry(), QRect(2, 2, 500 - 3, 300 - 43));

    auto *pHelp = pWindow->findChild<kalvex::HelpButton *>();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->text(), "Help...");
    EXPECT_EQ(pHelp->HelpID(), "LogHelp");
    EXPECT_EQ(pHelp->minimumWidth(), 80);
    EXPECT_EQ(pHelp->maximumWidth(), 80);
    auto *pButtons = pWindow->findChild<QDialogButtonBox *>();
    ASSERT_NE(pButtons, nullptr);
    ASSERT_EQ(pButtons->buttons().size(), 1);
    EXPECT_EQ(pButtons->buttons()[0]->text(), "Done");
}

TEST_F(LogFolder, ClosingAWindowMakesThePreviousOneTheNewestAgain)
{
    QPointer<LogWindow> pFirst = new LogWindow(nullptr);
    QPointer<LogWindow> pSecond = new LogWindow(nullptr);
    QPointer<LogWindow> pThird = new LogWindow(nullptr);
    EXPECT_EQ(LogWindow::Newest(), pThird);
    EXPECT_EQ(pThird->Previous(), pSecond);
    pThird->close();
    EXPECT_EQ(LogWindow::Newest(), pSecond);
    // Closing one from the middle keeps the chain whole.
    pFirst->close();
    EXPECT_EQ(LogWindow::Newest(), pSecond);
    // pFirst was the one behind pSecond, so with it gone the chain ends there.
    EXPECT_EQ(pSecond->Previous(), nullptr);
    pSecond->close();
    EXPECT_EQ(LogWindow::Newest(), nullptr);
    // Closed windows are deleted through a posted event, and no event loop runs here to send it,
    // so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pFirst.isNull() && pSecond.isNull() && pThird.isNull()) << "closing destroys";
}

TEST_F(LogFolder, FreeWindowPlacement)
{
    QPointer<LogWindow> pWindow = new LogWindow(nullptr);
    pWindow->ShowAsWindow();
    EXPECT_TRUE(pWindow->isWindow());
    EXPECT_TRUE(pWindow->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(pWindow->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_EQ(pWindow->pos(), QPoint(600, 600));
    EXPECT_EQ(pWindow->size(), QSize(400, 140));
    delete pWindow;
}
