// The main window's start-up, modes, status bar, expert mode, close sequence and shut-down.
#include "MainWindowFixture.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Preferences.h"
#include "Scene.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/DocumentsFolder.h"
#include "app/Interactivity.h"
#include "interaction/GUIInterface.h"
#include "app/MainWindowParts.h"
#include "app/MovieRecorder.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/MovieRecordingDialog.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "gui/widgets/TabPanel.h"
#include "render/SceneView.h"
#include "scene/SceneFileHooks.h"
#include "scene/XScene.h"
#include "support/MemoryLimit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace kalvex::test {
namespace {

using MainWindow = MainWindowFixture;

// Answers the kernel's boxes with a fixed button, running a step first.
class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    // Installing returns the presenter that was active before, which is kept for the destructor.
    // Instances therefore nest by scope: the newest one answers, and the one before it takes over
    // again when it goes.
    AnsweringPresenter(int iAnswer, std::function<void()> fDuring = {}) : m_iAnswer(iAnswer), m_fDuring(std::move(fDuring))
    {
        m_pPrevious = detail::InstallMessageBoxPresenter(this);
    }
    // Puts the previous presenter back. Instances have to be destroyed in the reverse order of
    // their creation, or a presenter that no longer exists would be installed again.
    ~AnsweringPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    // Never opens the box: it notes what the user would have read, runs the optional step and
    // returns the fixed answer as if that button had been pressed. The step runs after the notes
    // are taken, so it can already look at them.
    int Present(QMessageBox &cBox) override
    {
        m_aTitles << cBox.windowTitle();
        m_aTexts << cBox.text();
        // button() gives null for a box without a Discard button. The text noted from an earlier
        // box, or the empty string, then stays.
        if (QAbstractButton *pButton = cBox.button(QMessageBox::Discard))
            m_sDiscardText = pButton->text();
        if (m_fDuring)
            m_fDuring();
        // A QMessageBox::StandardButton as an int. It is returned whether or not the box offers
        // that button, so a test has to choose one that fits.
        return m_iAnswer;
    }

    // Grows together with m_aTexts, one entry per box, so its size tells how many boxes came up.
    QStringList m_aTitles;
    QStringList m_aTexts;
    QString m_sDiscardText;

private:
    int m_iAnswer;
    // May be empty, in which case Present() answers without a step.
    std::function<void()> m_fDuring;
    detail::MessageBoxPresenter *m_pPrevious = nullptr;
};

// Counts the hide and show events a widget receives.
class VisibilityCounter : public QObject
{
public:
    // The filter is installed on the widget without taking it over. Qt drops a destroyed filter
    // object by itself, so the counter may go before the widget does.
    explicit VisibilityCounter(QWidget &cWidget) { cWidget.installEventFilter(this); }
    // Returning false passes the event on to the widget; returning true would swallow it and
    // change the behaviour being measured. Hiding and showing a visible widget once counts as two
    // changes.
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Hide || pEvent->type() == QEvent::Show)
            ++m_iChanges;
        return false;
    }
    int m_iChanges = 0;
};

} // namespace

TEST_F(MainWindow, LogsItsStartInOrder)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    const QString sLog = LogText();
    // Each line after the one before it.
    const QStringList aInOrder = {QStringLiteral("Memory: "),
                                  QStringLiteral("Qt version: %1 (compiled against: %2)\n").arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR)),
                                  QStringLiteral("Loading plugins from:"),
                                  QStringLiteral("Possible mesh renderer: KVMeshRenderer\n"),
                                  QStringLiteral("Possible material: "),
                                  QStringLiteral("Plugins in memory:\n"),
                                  QStringLiteral("\t0: ")};
    // Where the next search starts. A line found at 120 with a length of 8 moves it to 128, so the
    // following line has to come after it.
    qsizetype iAt = 0;
    for (const QString &sLine : aInOrder)
    {
        const qsizetype iFound = sLog.indexOf(sLine, iAt);
        // indexOf() searches from iAt onwards and returns -1 when it finds nothing, so this one
        // check catches a missing line as well as one that stands too early in the log.
        ASSERT_GE(iFound, iAt) << sLine.toStdString() << " missing or out of order in\n" << sLog.toStdString();
        iAt = iFound + sLine.size();
    }
    // One line per plug-in record, each ended by its version or a bare line end.
    for (uint32_t i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
    {
        const Plugin &cPlugin = Plugin::s_aPlugins[i];
        // The index fills %1 first; the five strings then fill %2 to %6 in a single pass, so a
        // percent sign and digit inside a description or URL is not replaced in turn.
        const QString sLine = QStringLiteral("\t%1: %2 - %3, Author: %4, URL: %5, Build time: %6").arg(i).arg(cPlugin.m_sName, cPlugin.m_sDescription, cPlugin.m_sAuthor, cPlugin.m_sURL, cPlugin.m_sBuildTime) +
                              (cPlugin.m_sVersion.isEmpty() ? QStringLiteral("\n") : QStringLiteral(", Version: %1\n").arg(cPlugin.m_sVersion));
        EXPECT_TRUE(sLog.contains(sLine)) << sLine.toStdString();
    }
    const AttributeEnumeration &cDefault = Kernel()->Preferences()->defaultmaterial;
    // Has to hold before the cast below: as an unsigned number, -1 would become an index of
    // 4294967295.
    ASSERT_GE(cDefault.Value(), 0);
    EXPECT_EQ(cDefault.Item(unsigned(cDefault.Value())), "KVStandardMaterial");

    m_pWindow->UpdateWindowTitle();
    EXPECT_EQ(m_pWindow->windowTitle(), QStringLiteral("%1 x64").arg(ApplicationName()));
    // Updating the title is expected to write this line to the log. It is checked as the end of
    // the log, so nothing that logs may come between the two.
    EXPECT_TRUE(LogText().endsWith(QStringLiteral("%1, 64 bit\n").arg(ApplicationName())));
}

TEST_F(MainWindow, DamagedSettingsFilesAreReportedAndStartUpGoesOn)
{
    // The files have to lie in the folder that the start-up reads, and before Start() is called.
    // mkpath() creates the missing folders on the way.
    const QString sSettings = detail::DocumentsFolder() + QStringLiteral("/Kalvex/") + detail::ApplicationVersionFolder() + QStringLiteral("/settings");
    QDir().mkpath(sSettings);
    for (const char *pName : {"settings.sav", "recent.sav", "hotkeys.txt"})
    {
        QFile cFile(sSettings + QLatin1Char('/') + QLatin1String(pName));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        // 64 bytes of 0xFF, a value that does not occur in valid UTF-8, so even the plain text
        // file is unreadable. The file object closes at the end of each pass, which puts the bytes
        // on disk before Start().
        cFile.write(QByteArray(64, '\xff'));
    }
    if (!Start())
        GTEST_SKIP() << "no display";
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_NE(m_pWindow->TabPanel(), nullptr);
    // A damaged list has to come out empty rather than filled with entries read from the damaged
    // bytes.
    EXPECT_TRUE(m_pWindow->Interface()->RecentFiles().isEmpty());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Plugins in memory:")));
}

TEST_F(MainWindow, APlugInThatFailsToLoadIsReportedAndStartUpGoesOn)
{
    QTemporaryDir cBroken;
    QFile cLibrary(cBroken.filePath(QStringLiteral("Broken.kvp")));
    ASSERT_TRUE(cLibrary.open(QIODevice::WriteOnly));
    cLibrary.write("not a library");
    // Flushes the text to disk, so the start-up finds a file with content and not an empty one.
    cLibrary.close();
    // Two folders separated by a semicolon, the real plug-ins first, so that there is still a
    // renderer to be found beside the broken library. The variable has to be set before Start(),
    // which loads the plug-ins.
    qputenv("KALVEX_PLUG_IN_PATH", QByteArrayLiteral(KALVEX_PLUGIN_DIR ";") + cBroken.path().toUtf8() + '/');
    if (!Start())
        GTEST_SKIP() << "no display";
    const QString sLog = LogText();
    EXPECT_TRUE(sLog.contains(QStringLiteral("Broken.kvp"))) << sLog.toStdString();
    EXPECT_TRUE(sLog.contains(QStringLiteral("Possible mesh renderer: ")));
    EXPECT_TRUE(m_pWindow->isVisible());
}

TEST_F(MainWindow, ShowsTheViewTabsWithTheFirstCurrent)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::TabPanel *pTabs = m_pWindow->TabPanel();
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(pTabs->objectName(), "tab");
    ASSERT_EQ(pTabs->count(), 3);
    EXPECT_EQ(pTabs->tabText(0), "3D View");
    EXPECT_EQ(pTabs->tabText(1), "UV View");
    EXPECT_EQ(pTabs->tabText(2), "Image Browser");
    // The 3D view is itself the page of the tab, not a child of some container page.
    EXPECT_EQ(pTabs->widget(0), m_pWindow->View3D());
    EXPECT_EQ(pTabs->widget(1)->objectName(), "UV View");
    EXPECT_EQ(pTabs->currentIndex(), 0);
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_EQ(m_pWindow->StatusText(), "program started.");
    EXPECT_EQ(GUI::WelcomeDialog::Instance(), nullptr) << "quiet";
    EXPECT_NE(Kernel()->Scene(), nullptr);
    EXPECT_NE(Kernel()->Scene()->ActiveCamera(), nullptr);

    const int iBefore = ApplicationClock();
    QThread::msleep(20);
    // Has a lower bound and no upper one, since a sleep of 20 ms may take much longer on a busy
    // machine.
    EXPECT_GE(ApplicationClock() - iBefore, 20) << "milliseconds";
    m_pWindow->grab().save(OutputFolder() + QStringLiteral("/mainwindow.png"));
}

TEST_F(MainWindow, MapExtractionBuildsOnlyTheLogTab)
{
    detail::StartupSwitches cSwitches = QuietSwitches();
    // Starts from the quiet switches and changes this one alone, so the differences from the
    // normal tabs and menus come from it.
    cSwitches.m_bMapExtraction = true;
    if (!Start(cSwitches))
        GTEST_SKIP() << "no display";
    EXPECT_EQ(m_pWindow->View3D(), nullptr);
    ASSERT_EQ(m_pWindow->TabPanel()->count(), 1);
    EXPECT_EQ(m_pWindow->TabPanel()->tabText(0), "Log");
    EXPECT_TRUE(m_pWindow->menuBar()->actions().isEmpty());
    EXPECT_TRUE(Kalvex::TopMenus().isEmpty() || m_pWindow->menuBar()->actions().isEmpty());
}

TEST_F(MainWindow, BenchmarkShowsAFixedWindowWithoutWelcome)
{
    // Default switches instead of the quiet ones: with these the welcome dialog normally comes up,
    // so its absence at the end is the effect of the benchmark switch.
    detail::StartupSwitches cSwitches;
    cSwitches.m_bBenchmark = true;
    // Every log line also goes to the standard output: catch it in a file meanwhile.
    QTemporaryDir cOutput;
    const QString sOutput = cOutput.filePath(QStringLiteral("stdout.txt"));
    // Empties the buffer while stdout still leads to its old target. Text left in it would
    // otherwise end up in the file.
    std::fflush(stdout);
    // Keeps a second descriptor for the real standard output, the only way back to it once dup2()
    // has replaced the first.
    const int iSaved = dup(fileno(stdout));
    const int iFile = ::open(QFile::encodeName(sOutput).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(iFile, 0);
    // From here on stdout writes into the file. The descriptor from open() can be closed right
    // after, because the duplicate keeps the file open.
    dup2(iFile, fileno(stdout));
    ::close(iFile);
    // The result is kept and looked at later. Skipping at once would leave the test with stdout
    // still redirected, and the output of the following tests would vanish into the file.
    const bool bStarted = Start(cSwitches);
    Kernel()->Log(QStringLiteral("benchmark line\n"));
    // Has to come before the descriptor is put back, or buffered lines would go to the real output
    // and be missing from the file.
    std::fflush(stdout);
    dup2(iSaved, fileno(stdout));
    ::close(iSaved);
    if (!bStarted)
        GTEST_SKIP() << "no display";
    QFile cEcho(sOutput);
    ASSERT_TRUE(cEcho.open(QIODevice::ReadOnly));
    const QString sEcho = QString::fromUtf8(cEcho.readAll());
    EXPECT_TRUE(sEcho.contains(QStringLiteral("Plugins in memory:\n"))) << sEcho.toStdString();
    EXPECT_TRUE(sEcho.contains(QStringLiteral("benchmark line\n")));
    // The window is sized 1280 x 1024; its docks, status bar and the fixed view need a few
    // pixels more, which the layout takes as soon as it runs (the first tool's selection at
    // start-up runs it).
    EXPECT_GE(m_pWindow->width(), 1280);
    EXPECT_GE(m_pWindow->height(), 1024);
    // With the lower bounds above, this allows widths from 1280 to 1296 and heights from 1024 to
    // 1072.
    EXPECT_LE(m_pWindow->width(), 1280 + 16);
    EXPECT_LE(m_pWindow->height(), 1024 + 48);
    EXPECT_EQ(m_pWindow->pos(), QPoint(0, 0));
    ASSERT_NE(m_pWindow->View3D(), nullptr);
    // Unlike the window, the view has to match to the pixel.
    EXPECT_EQ(m_pWindow->View3D()->size(), QSize(1022, 830));
    EXPECT_FALSE(m_pWindow->View3D()->m_bShowGrid);
    EXPECT_EQ(GUI::WelcomeDialog::Instance(), nullptr);
}

TEST_F(MainWindow, ShowsTheWelcomeDialogModalUnlessQuiet)
{
    // Passes default switches, where most tests here use the fixture's own choice, so that the
    // dialog is not suppressed.
    if (!Start(detail::StartupSwitches()))
        GTEST_SKIP() << "no display";
    GUI::WelcomeDialog *pWelcome = GUI::WelcomeDialog::Instance();
    ASSERT_NE(pWelcome, nullptr);
    EXPECT_TRUE(pWelcome->isModal());
    EXPECT_TRUE(pWelcome->isVisible());
    EXPECT_EQ(pWelcome->parentWidget(), m_pWindow.get());
    // A visible modal dialog blocks input to its window, so it is taken away before the test ends.
    pWelcome->hide();
}

TEST_F(MainWindow, StatusBarHoldsItsWidgets)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QStatusBar *pBar = m_pWindow->statusBar();
    auto *pStack = pBar->findChild<QStackedWidget *>();
    ASSERT_NE(pStack, nullptr);
    // Equal minimum and maximum pin the width, so changing between the help text and the recording
    // controls does not shift the rest of the bar.
    EXPECT_EQ(pStack->minimumWidth(), 400);
    EXPECT_EQ(pStack->maximumWidth(), 400);
    EXPECT_EQ(pStack->currentIndex(), 0);
    EXPECT_TRUE(pBar->isSizeGripEnabled());

    // One row per widget. A null text means that the text is not checked, as for labels whose
    // content changes while the program runs.
    struct Expected
    {
        const char *m_pName;
        QSize m_cFixed; ///< an empty dimension is not fixed
        int m_iStackPage; ///< -1: directly in the status bar; -2: inside the recording controls
        const char *m_pText;
    };
    const Expected aWidgets[] = {
        {"ProgressBoxStatusBar", {100, 0}, -1, nullptr},
        {"InfoLabelStatusBar", {}, -1, nullptr},
        {"MemoryUsageLabelStatusBar", {50, 0}, -1, nullptr},
        {"HelpLabelStatusBar", {400, 0}, 0, nullptr},
        {"MovieRecordingControlsStatusBar", {400, 17}, 1, nullptr},
        {"MovieStatusLabelStatusBar", {}, -2, "Recording..."},
        {"MoviePauseResumeButtonStatusBar", {75, 17}, -2, "Pause"},
        {"MovieStopButtonStatusBar", {75, 17}, -2, "Stop"},
        {"SaveAlarmStatusBar", {50, 15}, -1, nullptr},
    };
    // Includes nested widgets, so the buttons inside the recording controls are found like those
    // directly in the bar.
    const QList<QWidget *> aAll = pBar->findChildren<QWidget *>();
    for (const Expected &cExpected : aWidgets)
    {
        SCOPED_TRACE(cExpected.m_pName);
        QWidget *pWidget = nullptr;
        for (QWidget *pCandidate : aAll)
            if (pCandidate->accessibleName() == QLatin1String(cExpected.m_pName))
                pWidget = pCandidate;
        ASSERT_NE(pWidget, nullptr);
        // A default QSize is -1 by -1, so testing for more than 0 skips it as well as a plain 0.
        // The row {100, 0} has its width checked and its height left open.
        if (cExpected.m_cFixed.width() > 0)
        {
            EXPECT_EQ(pWidget->maximumWidth(), cExpected.m_cFixed.width());
        }
        if (cExpected.m_cFixed.height() > 0)
        {
            EXPECT_EQ(pWidget->maximumHeight(), cExpected.m_cFixed.height());
        }
        if (cExpected.m_iStackPage >= 0)
        {
            // indexOf() gives the page number in the stack: the help label is page 0 and the
            // recording controls are page 1.
            EXPECT_EQ(pStack->indexOf(pWidget), cExpected.m_iStackPage);
        }
        else if (cExpected.m_iStackPage == -1)
        {
            // indexOf() also answers -1 for a widget that is not a page, which confirms that this
            // one lies outside the stack.
            EXPECT_EQ(pStack->indexOf(pWidget), -1);
        }
        else
        {
            // These widgets are not pages themselves; they have to sit directly in the recording
            // controls, or they would not appear and vanish with that page.
            EXPECT_EQ(pWidget->parentWidget()->accessibleName(), "MovieRecordingControlsStatusBar");
        }
        // A widget is a label or a push button or neither, so at most one of the two text checks
        // applies to a row.
        if (auto *pLabel = qobject_cast<QLabel *>(pWidget); pLabel && cExpected.m_pText)
        {
            EXPECT_EQ(pLabel->text(), QLatin1String(cExpected.m_pText));
        }
        if (auto *pButton = qobject_cast<QPushButton *>(pWidget); pButton && cExpected.m_pText)
        {
            EXPECT_EQ(pButton->text(), QLatin1String(cExpected.m_pText));
        }
    }
}

TEST_F(MainWindow, StatusTextStaysReadableOnItsBackground)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QLabel *pInfo = nullptr;
    for (QLabel *pLabel : m_pWindow->statusBar()->findChildren<QLabel *>())
        if (pLabel->accessibleName() == QLatin1String("InfoLabelStatusBar"))
            pInfo = pLabel;
    ASSERT_NE(pInfo, nullptr);
    // The brightness of text and background (0.3 R + 0.59 G + 0.11 B) differs by at least half
    // the range on every type: light grey on yellow would differ by a few steps only.
    const auto Brightness = [](const QColor &c) { return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue(); };
    for (const int iType : {0, 1, 2})
    {
        SCOPED_TRACE(iType);
        m_pWindow->SetStatus(iType, QStringLiteral("status"));
        const QColor cText = pInfo->palette().color(QPalette::WindowText);
        const QColor cBack = pInfo->palette().color(QPalette::Window);
        // The weights add up to 1, so brightness runs from 0 to 255. Red comes to 76.5: white text
        // on it differs by 178.5 and passes, black by 76.5 and fails. Yellow comes to about 227,
        // so there black passes and white, 28 away, fails.
        EXPECT_GE(std::abs(Brightness(cText) - Brightness(cBack)), 128.0)
            << cText.name().toStdString() << " on " << cBack.name().toStdString();
        EXPECT_EQ(m_pWindow->StatusText(), QStringLiteral("status"));
    }
    // Relies on the loop having ended with type 2, the red one. Another order of the types would
    // leave another colour here.
    EXPECT_EQ(m_pWindow->statusBar()->palette().color(QPalette::Window), QColor(QStringLiteral("red")));
}

TEST_F(MainWindow, RecordsWithTheStatusBarControlsUntilTheWindowGoes)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QTemporaryDir cTemp;
    const QByteArray sPreviousTemp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so temporary files made from here on land
    // in cTemp. It has to be set before the recording starts.
    qputenv("TMPDIR", cTemp.path().toLocal8Bit());
    // Stands in for a user at modal dialogs: the recording dialog is accepted (1) and others are
    // rejected (0). Without it the start of the recording would wait for input.
    const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner(
        [](QDialog &cDialog) { return dynamic_cast<GUI::MovieRecordingDialog *>(&cDialog) ? 1 : 0; });
    // Searches anew through m_pWindow on each call, so it needs an open window and must not be
    // used after Close().
    auto Named = [this](const char *pName) -> QWidget * {
        for (QWidget *pWidget : m_pWindow->statusBar()->findChildren<QWidget *>())
            if (pWidget->accessibleName() == QLatin1String(pName))
                return pWidget;
        return nullptr;
    };

    m_pWindow->StartMovieRecording();
    auto *pRecorder = qobject_cast<detail::MovieRecorder *>(m_pWindow->MovieRecorder());
    ASSERT_NE(pRecorder, nullptr);
    auto *pStack = m_pWindow->statusBar()->findChild<QStackedWidget *>();
    EXPECT_EQ(pStack->currentWidget(), Named("MovieRecordingControlsStatusBar"));
    auto *pPause = qobject_cast<QPushButton *>(Named("MoviePauseResumeButtonStatusBar"));
    ASSERT_NE(pPause, nullptr);
    // During the countdown the button offers to start. Its text is therefore not the "Pause" that
    // it carries before a recording.
    EXPECT_EQ(pPause->text(), QStringLiteral("Start"));
    pPause->click(); // starts at once, before the countdown ends
    EXPECT_EQ(qobject_cast<QLabel *>(Named("MovieStatusLabelStatusBar"))->text(), QStringLiteral("Recording..."));
    ASSERT_NE(pRecorder->FrameTimer(), nullptr);
    EXPECT_TRUE(pRecorder->FrameTimer()->isActive());
    // Takes a frame directly instead of waiting for the timer, which keeps the test independent of
    // the frame rate.
    pRecorder->OnCaptureMovieFrame();
    // Copied now because the recorder must not be asked once the window has closed.
    const QString sFolder = pRecorder->RecordingFolder();
    EXPECT_TRUE(QFileInfo(sFolder).isDir());

    // A QPointer turns null when its object is destroyed. A plain pointer would keep the old
    // address and could not show that the timer is gone.
    QPointer<QTimer> pTimer = pRecorder->FrameTimer();
    Close();
    EXPECT_TRUE(pTimer.isNull());
    EXPECT_FALSE(QFileInfo::exists(sFolder));
    // Put back after Close(), so a dialog run while closing would still be answered without a
    // user.
    GUI::SetModalDialogRunner(fPrevious);
    qputenv("TMPDIR", sPreviousTemp);
}

TEST_F(MainWindow, SaveIndicatorIsInTheBarOnlyWhenWanted)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    // Looks the widget up on each call, because the second Start() below brings a new window and a
    // pointer from the first would be stale.
    auto Indicator = [this] {
        for (QWidget *pWidget : m_pWindow->statusBar()->findChildren<QWidget *>())
            if (pWidget->accessibleName() == QLatin1String("SaveAlarmStatusBar"))
                return pWidget;
        // The cast gives both returns the type QWidget *. A bare nullptr has a type of its own,
        // and the lambda's return type could not be deduced.
        return static_cast<QWidget *>(nullptr);
    };
    ASSERT_NE(Indicator(), nullptr);
    // isHidden() asks about the widget's own state, whereas isVisible() also depends on the
    // windows around it.
    EXPECT_FALSE(Indicator()->isHidden());
    EXPECT_EQ(Indicator()->toolTip(), "Save indicator");

    // The next start reads the preference from the settings file.
    Kernel()->Preferences()->saveindicator = false;
    // Writes the changed preference to disk before the window closes, so the second start has it
    // to read.
    m_pWindow->SaveSettings();
    Close();
    // Asserts instead of skipping: the first start has shown that there is a display, so a failure
    // now is a real one.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Kernel()->Preferences()->saveindicator.Value());
    ASSERT_NE(Indicator(), nullptr) << "it exists";
    EXPECT_TRUE(Indicator()->isHidden()) << "but is not in the bar";
}

TEST_F(MainWindow, StatusTypesColourTheBar)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QStatusBar *pBar = m_pWindow->statusBar();
    // The types run from 2 down to 0, so the last step also shows that a coloured bar finds its
    // way back to normal.
    Kernel()->SetStatus(Kernel::StatusType(2), QStringLiteral("failed"));
    EXPECT_EQ(pBar->palette().color(QPalette::Window), QColor(QStringLiteral("red")));
    EXPECT_EQ(m_pWindow->StatusText(), "failed");
    Kernel()->SetStatus(Kernel::StatusType(1), QStringLiteral("careful"));
    EXPECT_EQ(pBar->palette().color(QPalette::Window), QColor(QStringLiteral("yellow")));
    Kernel()->SetStatus(Kernel::StatusType(0), QStringLiteral("fine"));
    // Compared with the window's palette and not with a fixed colour, since the normal background
    // depends on the style in use.
    EXPECT_EQ(pBar->palette().color(QPalette::Window), m_pWindow->palette().color(QPalette::Window));
    EXPECT_EQ(detail::MainWindowStatus(), "fine");

    Kalvex::SetHelpText(QStringLiteral("Level 1, 30 fps"));
    // Starts with the bar's first label, so that a missing help label fails the text check below
    // instead of leading to a null pointer.
    auto *pHelp = pBar->findChild<QLabel *>();
    for (QLabel *pLabel : pBar->findChildren<QLabel *>())
        if (pLabel->accessibleName() == QLatin1String("HelpLabelStatusBar"))
            pHelp = pLabel;
    EXPECT_EQ(pHelp->text(), "Level 1, 30 fps");
    EXPECT_GE(pHelp->maximumWidth(), 400);

    Close();
    // Without a window the status calls do nothing.
    Kalvex::SetStatusText(QStringLiteral("nobody"));
    Kalvex::SetHelpText(QStringLiteral("nobody"));
    Kernel()->SetStatus(Kernel::StatusType(2), QStringLiteral("nobody"));
    // With no window left the answer is an empty string, not the last text "fine" and not one of
    // the texts just set.
    EXPECT_EQ(detail::MainWindowStatus(), "");
}

TEST_F(MainWindow, AStatusTextRepaintsTheBarInPlaceAndBringsAHiddenBarBack)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QStatusBar *pBar = m_pWindow->statusBar();
    m_pWindow->show();
    // Delivers the events of showing the window before the counter is attached, so they are not
    // counted as changes of the bar.
    QCoreApplication::processEvents();
    ASSERT_TRUE(pBar->isVisible());
    // Long operations set a status text for each of their steps. Hiding and showing the bar
    // each time laid out the window twice and asked the display for the pointer.
    const VisibilityCounter cCounter(*pBar);
    // Goes from normal to red, yellow and back to normal, so the colour changes at each step after
    // the first while the text stays the same.
    for (int iType : {0, 2, 1, 0})
        Kernel()->SetStatus(Kernel::StatusType(iType), QStringLiteral("mapping..."));
    // Has to be checked before the bar is hidden on purpose below, as that and its return would
    // count as changes.
    EXPECT_EQ(cCounter.m_iChanges, 0);
    EXPECT_TRUE(pBar->isVisible());
    EXPECT_EQ(m_pWindow->StatusText(), "mapping...");

    pBar->hide();
    Kernel()->SetStatus(Kernel::StatusType(2), QStringLiteral("failed"));
    EXPECT_TRUE(pBar->isVisible()) << "a hidden bar shows the new status";
    EXPECT_EQ(pBar->palette().color(QPalette::Window), QColor(QStringLiteral("red")));
}

TEST_F(MainWindow, ExpertModeHidesWhatThePreferencesName)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    // The four frames of the trays: North and South, then East and West.
    const QList<QWidget *> aFrames = m_pWindow->Frames();
    ASSERT_EQ(aFrames.size(), 4);
    // Shown first so that a frame that starts out closed is not mistaken for one that expert mode
    // has hidden.
    for (QWidget *pFrame : aFrames)
        pFrame->show();
    Preferences &cPreferences = *Kernel()->Preferences();
    // Two preferences stand for four frames: with both false none of the frames may be hidden, and
    // with both true, further down, all four have to be.
    cPreferences.experthidessouth = false;
    cPreferences.experthideseast = false;
    cPreferences.experthidesstatus = false;
    cPreferences.experthidesmenu = true;
    // The menu entry has to follow the mode: its check mark is compared after switching on and
    // after switching off.
    QAction *pExpertEntry = m_pWindow->MenuEntry(QStringLiteral("Expert mode"));
    ASSERT_NE(pExpertEntry, nullptr);

    m_pWindow->ToggleExpertMode();
    EXPECT_TRUE(m_pWindow->IsExpertMode());
    EXPECT_TRUE(m_pWindow->menuBar()->isHidden());
    EXPECT_FALSE(m_pWindow->statusBar()->isHidden());
    for (QWidget *pFrame : aFrames)
        EXPECT_FALSE(pFrame->isHidden());
    EXPECT_TRUE(pExpertEntry->isChecked());

    // Switching off shows everything, whatever the preferences say now.
    cPreferences.experthidessouth = true;
    // Changed while expert mode is on, so a switch-off that consulted the preferences would leave
    // these parts hidden.
    cPreferences.experthideseast = true;
    cPreferences.experthidesstatus = true;
    // Hidden by hand, because expert mode has left them visible so far. Otherwise the checks after
    // switching off would pass without anything having been shown.
    for (QWidget *pFrame : aFrames)
        pFrame->hide();
    m_pWindow->statusBar()->hide();
    m_pWindow->ToggleExpertMode();
    EXPECT_FALSE(m_pWindow->menuBar()->isHidden());
    EXPECT_FALSE(m_pWindow->statusBar()->isHidden());
    for (QWidget *pFrame : aFrames)
        EXPECT_FALSE(pFrame->isHidden());
    EXPECT_FALSE(pExpertEntry->isChecked());

    // Through its named function, as its hotkey runs it.
    m_pWindow->Interface()->ExecuteFunction(QStringLiteral("Expert mode"));
    EXPECT_TRUE(m_pWindow->IsExpertMode());
    // Now that the preferences are true, the same mode that left the frames alone the first time
    // hides them.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(aFrames[i]->isHidden()) << i;
    EXPECT_TRUE(m_pWindow->statusBar()->isHidden());
}

TEST_F(MainWindow, CrashRecoverySavesIntoTheTemporaryFolder)
{
    const QString sFile = TemporaryFolder() + QStringLiteral("/kalvex-crash-recovery-file.kvx");
    // Without a window the call returns 0 and writes nothing. This runs before Start(), so a file
    // found later comes from the second call.
    EXPECT_EQ(SaveCrashRecoveryFile(nullptr), 0);
    EXPECT_FALSE(QFile::exists(sFile));
    if (!Start())
        GTEST_SKIP() << "no display";
    auto *pScene = dynamic_cast<XScene *>(Kernel()->Scene());
    ASSERT_NE(pScene, nullptr);
    pScene->SetFileName(TemporaryFolder() + QStringLiteral("/mine.kvx"));
    // Marked as changed so that a recovery save that wrongly cleared the mark, as a normal save
    // would, is noticed below.
    pScene->SetDirty(true);
    EXPECT_EQ(SaveCrashRecoveryFile(m_pWindow.get()), 0);
    EXPECT_TRUE(QFile::exists(sFile));
    EXPECT_EQ(pScene->FileName(), TemporaryFolder() + QStringLiteral("/mine.kvx")) << "the copy is no save of the scene";
    EXPECT_TRUE(pScene->Dirty());
    // The mark for a recovery save may hold during the save alone. Left set, it would make later
    // saves look like recovery saves.
    EXPECT_FALSE(detail::IsCrashRecoverySave());
    EXPECT_FALSE(QFile::exists(QStringLiteral("kalvex-crash-recovery-file.kvx"))) << "never relative to the current folder";
}

TEST_F(MainWindow, MemoryBlocksStayWithinTheLimit)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    // A limit of total + 100: a block of 100 fits, one more byte does not.
    MemoryLimitAbove cLimit(100);
    const uint64_t iTotal = detail::RegisteredMemoryTotal();
    EXPECT_TRUE(m_pWindow->AddMemoryBlock(100));
    // With a total of 5000 the limit is 5100: the first block reaches it exactly and is accepted,
    // and this byte would make 5101.
    EXPECT_FALSE(m_pWindow->AddMemoryBlock(1));
    // The refused byte must not be counted, so the total has grown by 100 and not by 101.
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iTotal + 100);
    // A negative size gives memory back, which returns the total to where the test found it.
    EXPECT_TRUE(m_pWindow->AddMemoryBlock(-100));
}

TEST_F(MainWindow, CancelOnTheSavePromptKeepsTheWindowAndTheSettings)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    const QString sSettings = SettingsFolder() + QStringLiteral("/settings.sav");
    // Removed first, so that its absence after Cancel and its presence after Discard both say
    // something about Quit().
    QFile::remove(sSettings);
    Kernel()->Scene()->SetDirty(true);
    {
        bool bQuittingDuringPrompt = false;
        // The step runs while the prompt is up and captures the flag by reference. It shows that
        // the window already counts as quitting then, and the check after the block shows that
        // Cancel takes this back.
        AnsweringPresenter cCancel(QMessageBox::Cancel, [&] { bQuittingDuringPrompt = m_pWindow->IsQuitting(); });
        EXPECT_FALSE(m_pWindow->Quit());
        // Asserts that exactly one box came up, before the next line reads the first text.
        ASSERT_EQ(cCancel.m_aTitles, QStringList({QStringLiteral("Exit")}));
        EXPECT_EQ(cCancel.m_aTexts.first(), "Scene was modified. Do you wish to save?");
        EXPECT_EQ(cCancel.m_sDiscardText, "&Don't save");
        EXPECT_TRUE(bQuittingDuringPrompt);
    }
    EXPECT_FALSE(m_pWindow->IsQuitting());
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_FALSE(QFile::exists(sSettings));

    // The cancelling presenter has gone with its block, so this one takes its place. The scene is
    // still modified, and the second Quit() is answered with Discard instead of waiting for a
    // user.
    AnsweringPresenter cDiscard(QMessageBox::Discard);
    EXPECT_TRUE(m_pWindow->Quit());
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_TRUE(QFile::exists(sSettings));
    EXPECT_TRUE(QFile::exists(SettingsFolder() + QStringLiteral("/hotkeys.txt")));
}

TEST_F(MainWindow, ShutDownLogsTheRunAndForgetsTheWindow)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    EXPECT_EQ(Kalvex::MainWindow(), m_pWindow.get());
    Close();
    // The global pointer has to be cleared on closing, or later callers would reach a window that
    // no longer exists.
    EXPECT_EQ(Kalvex::MainWindow(), nullptr);
    EXPECT_EQ(Kernel()->Scene(), nullptr);
    const QString sLog = LogText();
    const qsizetype iPolygons = sLog.indexOf(QStringLiteral("Total number of polygons rendered during the session: "));
    const qsizetype iShutdown = sLog.indexOf(QStringLiteral("Shutdown, memory used: "));
    // Needed beside the next check: a missing polygon line gives -1, and any position of the
    // shutdown line would be greater than that.
    EXPECT_GE(iPolygons, 0);
    EXPECT_GT(iShutdown, iPolygons);
    EXPECT_TRUE(sLog.endsWith(QStringLiteral(" Megabytes\n")));
}

// A refusal in red does not stay through the work that follows: with nothing in its place the
// bar goes back to normal after a while, and a text shown meanwhile is left alone.
TEST_F(MainWindow, ARedStatusGoesWhenNothingReplacesIt)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QStatusBar *pBar = m_pWindow->statusBar();
    Kernel()->SetStatus(Kernel::stError, QStringLiteral("ERROR: refused"));
    // Runs the event loop while waiting, so the timer behind the change can fire, and returns as
    // soon as the text is empty. The 12 seconds are the longest it waits, not the expected delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pWindow->StatusText().isEmpty(); }, 12000));
    EXPECT_EQ(pBar->palette().color(QPalette::Window), m_pWindow->palette().color(QPalette::Window));

    Kernel()->SetStatus(Kernel::stError, QStringLiteral("ERROR: refused"));
    // Replaces the refusal at once, while the clearing that belongs to it would still be ahead.
    Kernel()->SetStatus(Kernel::stNormal, QStringLiteral("done."));
    // That a text stays can only be shown by waiting the full time. The wait has to be longer than
    // the delay after which a red status is cleared, or the check below would prove nothing.
    QTest::qWait(9000);
    EXPECT_EQ(m_pWindow->StatusText(), QStringLiteral("done."));
}

} // namespace kalvex::test
