/*
 * Runs the whole start-up entry in-process against fake services and checks its result, output,
 * log and side effects. A test sets the fakes' answers on a StartupRun, calls Run with a command
 * line and then reads what the fakes recorded. Hooks for window creation and the event loop let a
 * test look at global state in the middle of a run. Records and the settings folder belong to the
 * StartupRun, so several runs on one object build on each other, while a new object starts empty.
 */
#include "FakeStartupServices.h"

#include "ApplicationResources.h"
#include "Error.h"
#include "Kernel.h"
#include "app/BuildIdentifier.h"
#include "app/CommandLineScan.h"
#include "app/KalvexSplash.h"
#include "app/OutOfMemoryHandler.h"
#include "foundation/MemoryAccount.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;

namespace {

// The application throws errors by pointer, so this returns a heap object for the caller to throw.
Error *NewError(const char *pMessage)
{
    return new Error(QString::fromLatin1(pMessage), Error::ecGeneral, __func__, __FILE__, __LINE__);
}

// A file that cannot be opened reads as empty, so callers must check for emptiness before they
// compare contents.
QByteArray ReadFile(const QString &sPath)
{
    QFile cFile(sPath);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

} // namespace

TEST(KalVexMain, FailedStartsEndWithMinusOne)
{
    struct Case
    {
        const char *pName;
        std::function<void(test::FakeStartupServices &)> fSetUp;
        const char *pStandardError; ///< expected on standard error; null: not checked
        const char *pLog;           ///< expected in the log; null: not checked
        // Windows made by the run; 1 also means that the window must have been deleted again.
        int iWindows;
    };
    // The first four cases fail before a window is counted: the window hook throws ahead of the
    // fake's counter. Only the last gets as far as the loop, so its window exists and has to be
    // deleted although the loop threw.
    const Case aCases[] = {
        {"no OpenGL", [](test::FakeStartupServices &c) { c.m_bOpenGL = false; },
         "This system has no OpenGL support. Exiting.", nullptr, 0},
        {"start-up checks refuse", [](test::FakeStartupServices &c) { c.m_bChecksPass = false; }, nullptr, nullptr, 0},
        {"out of memory while the window is built",
         [](test::FakeStartupServices &c) { c.m_fWindowThrows = [] { Error::ThrowBadAlloc(); }; },
         "Cannot create application main window.", nullptr, 0},
        {"the window cannot be built",
         [](test::FakeStartupServices &c) { c.m_fWindowThrows = [] { throw NewError("Renderer plugin not found, exiting"); }; },
         nullptr, "Renderer plugin not found, exiting", 0},
        {"an error escapes the event loop",
         [](test::FakeStartupServices &c) { c.m_fLoop = [](QMainWindow &) -> int { throw NewError("boom"); }; }, nullptr,
         "Unhandled exception: boom", 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pName);
        // A new object for each case, so counters and log hold nothing from the case before.
        test::StartupRun cRun;
        c.fSetUp(cRun.m_cServices);
        // googletest allows one stderr capture at a time, so this one is collected straight after
        // the run, before the next case starts its own.
        testing::internal::CaptureStderr();
        EXPECT_EQ(cRun.Run({QStringLiteral("-test")}), -1);
        const QString sErrors = QString::fromStdString(testing::internal::GetCapturedStderr());
        if (c.pStandardError)
        {
            EXPECT_TRUE(sErrors.contains(QLatin1String(c.pStandardError))) << sErrors.toStdString();
        }
        if (c.pLog)
        {
            EXPECT_TRUE(cRun.Log().contains(QLatin1String(c.pLog))) << cRun.Log().toStdString();
        }
        EXPECT_EQ(cRun.m_cServices.m_iWindowsMade, c.iWindows);
        EXPECT_EQ(cRun.m_cServices.m_bWindowDeleted, c.iWindows == 1);
    }
    // The box of an escaped error is titled like every error box of the application, and
    // the held buttons are cleared after it (once before the window, once after the box).
    test::StartupRun cRun;
    cRun.m_cServices.m_fLoop = [](QMainWindow &) -> int { throw NewError("boom"); };
    EXPECT_EQ(cRun.Run({QStringLiteral("-test")}), -1);
    EXPECT_TRUE(cRun.Log().contains(ApplicationTitle() + QStringLiteral(": Unhandled exception: boom")));
    EXPECT_EQ(cRun.m_cServices.m_iHeldButtonClears, 2);
}

TEST(KalVexMain, MissingResourcesFileEndsTheStart)
{
    const QString sResources = QStringLiteral(KALVEX_STARTUP_TEST_FOLDER "/AppRes.xml");
    // The resources file is shared by the tests in this program. If it cannot be moved away, the
    // test stops here with nothing to put back.
    ASSERT_TRUE(QFile::rename(sResources, sResources + QStringLiteral(".away")));
    test::StartupRun cRun;
    const int iResult = cRun.Run({QStringLiteral("-test")});
    // Put back before the checks, because a later start without it would end with -1 too.
    QFile::rename(sResources + QStringLiteral(".away"), sResources);
    EXPECT_EQ(iResult, -1);
    EXPECT_TRUE(cRun.Log().contains(QStringLiteral("Can't find resource file AppRes.xml!")));
    EXPECT_EQ(cRun.m_cServices.m_iWindowsMade, 0);
}

TEST(KalVexMain, NormalRunReturnsTheLoopResultAndShutsDown)
{
    test::StartupRun cRun;
    // These start with values the checks below reject, so a hook that is never called makes the
    // test fail.
    bool bTestMode = false;
    QString sLocale;
    uint64_t iLimit = 0;
    QString sSplashMessage;
    bool bSplashAtLoop = true;
    // Used here only to look at the splash while the window is being built; it throws nothing.
    cRun.m_cServices.m_fWindowThrows = [&] {
        sSplashMessage = detail::HasSplash() ? detail::Splash()->message : QStringLiteral("<no splash>");
    };
    cRun.m_cServices.m_fLoop = [&](QMainWindow &) {
        bTestMode = Kernel()->IsTestModeOn();
        sLocale = QLocale().name();
        iLimit = detail::MemoryLimit();
        bSplashAtLoop = detail::HasSplash();
        // Differs from the fake loop's default of 0, so the final result can only have come from
        // here.
        return 3;
    };
    // A failing deletion must not replace the loop's result: the run still returns 3 and reports
    // the failure on standard output.
    cRun.m_cServices.m_bDeleteThrows = true;
    // The window makes the command port; the only instance removes it at the end.
    const QString sTemp = cRun.m_cDocuments.path() + QStringLiteral("/Kalvex/") + VersionText() + QStringLiteral("/data/Temp");
    // The folder has to exist before the run, since opening a file for writing does not create its
    // parents.
    ASSERT_TRUE(QDir().mkpath(sTemp));
    QFile(sTemp + QStringLiteral("/fakeCommandPort")).open(QIODevice::WriteOnly);

    testing::internal::CaptureStdout();
    const int iResult = cRun.Run(
        {QStringLiteral("-test"), QStringLiteral("-locale"), QStringLiteral("de_DE"), QStringLiteral("-limitmemory"), QStringLiteral("512m")});
    const std::string sOutput = testing::internal::GetCapturedStdout();
    // The locale and the memory limit are process-wide and StartupRun does not restore them, so
    // they are reset here for the tests that follow.
    QLocale::setDefault(QLocale::c());
    detail::SetMemoryLimit(~uint64_t(0));

    EXPECT_EQ(iResult, 3);
    EXPECT_TRUE(bTestMode);
    EXPECT_EQ(sLocale, QStringLiteral("de_DE"));
    // "512m" is 512 × 2^20 = 536,870,912 bytes.
    EXPECT_EQ(iLimit, 512ull << 20);
    // The splash shows the start-up while the window is built and is gone before the loop;
    // from then on failed allocations are diagnosed.
    EXPECT_EQ(sSplashMessage, QStringLiteral("Loading application..."));
    EXPECT_FALSE(bSplashAtLoop);
    EXPECT_TRUE(detail::IsOutOfMemoryHandlerInstalled());
    EXPECT_EQ(cRun.TempFolder(), sTemp);
    EXPECT_EQ(sOutput, "Error occured on shutdown. Failed to properly delete Kalvex application.\n");
    EXPECT_TRUE(cRun.m_cServices.m_bWindowDeleted);
    EXPECT_FALSE(QFile::exists(sTemp + QStringLiteral("/fakeCommandPort")));
    EXPECT_TRUE(QFile::exists(cRun.m_cServices.m_cSettings.filePath(QStringLiteral("ui.sav"))));
    const QString sLog = cRun.Log();
    EXPECT_LT(sLog.indexOf(QStringLiteral("\tCommand line switch: test()\n")), sLog.indexOf(QStringLiteral("Loading Kalvex\n")));
    EXPECT_LT(sLog.indexOf(QStringLiteral("Loading Kalvex\n")), sLog.indexOf(QStringLiteral("Loading preferences\n")));
    // Usage data starts once the window exists and ends after it was deleted.
    EXPECT_EQ(cRun.m_cInsight.m_aCalls, QStringList({QStringLiteral("initialize (window)"),
                                                     QStringLiteral("help location (window)"), QStringLiteral("shutdown")}));
}

TEST(KalVexMain, WindowLayoutIsKeptBetweenNormalRunsOnly)
{
    // One object serves all three runs, so they share a settings folder and the layout file passes
    // from one to the next.
    test::StartupRun cRun;
    const QString sLayout = cRun.m_cServices.m_cSettings.filePath(QStringLiteral("ui.sav"));
    // isHidden tells whether the dock itself was hidden; isVisible would also depend on whether
    // the window is on screen.
    auto DockHidden = [](QMainWindow &cWindow) { return cWindow.findChild<QDockWidget *>()->isHidden(); };
    // Starts as true so that the first check fails if the loop never ran.
    bool bHiddenAtStart = true;

    // A first run finds no layout (no error) and keeps the one it ends with.
    cRun.m_cServices.m_fLoop = [&](QMainWindow &cWindow) {
        bHiddenAtStart = DockHidden(cWindow);
        // A newly built dock is not hidden, so hiding it gives a layout that can be told from the
        // default.
        cWindow.findChild<QDockWidget *>()->hide();
        return 0;
    };
    EXPECT_EQ(cRun.Run({QStringLiteral("-test")}), 0);
    EXPECT_FALSE(bHiddenAtStart);
    const QByteArray aSaved = ReadFile(sLayout);
    // Must hold something, or the comparison after the recording run would also pass with two
    // missing files.
    ASSERT_FALSE(aSaved.isEmpty());

    // A recording run neither reads nor writes it.
    cRun.m_cServices.m_fLoop = [&](QMainWindow &cWindow) {
        bHiddenAtStart = DockHidden(cWindow);
        // Ends with the dock shown, so a layout written by this run would differ from the saved
        // one, in which it is hidden.
        cWindow.findChild<QDockWidget *>()->show();
        return 0;
    };
    EXPECT_EQ(cRun.Run({QStringLiteral("-test"), QStringLiteral("-savebenchmark"), QStringLiteral("rec")}), 0);
    // The saved layout hides the dock; finding it shown means that the layout was not applied.
    EXPECT_FALSE(bHiddenAtStart);
    EXPECT_EQ(ReadFile(sLayout), aSaved);

    // The next normal run starts with it.
    cRun.m_cServices.m_fLoop = [&](QMainWindow &cWindow) {
        bHiddenAtStart = DockHidden(cWindow);
        return 0;
    };
    EXPECT_EQ(cRun.Run({QStringLiteral("-test")}), 0);
    // The fake builds a new window for each run, so a hidden dock can only come from the saved
    // layout.
    EXPECT_TRUE(bHiddenAtStart);
}

TEST(KalVexMain, BenchmarkRunReportsWithoutEventLoop)
{
    // Declared before the run object and so destroyed after it: the run's destructor leaves this
    // folder before it is removed.
    QTemporaryDir cStart;
    test::StartupRun cRun;
    // Set after the run object has noted the earlier folder, which its destructor makes current
    // again.
    QDir::setCurrent(cStart.path());
    testing::internal::CaptureStdout();
    // "bench" and "out" arrive as separate arguments and are joined with a space into one folder
    // name, "bench out". The script name "run" has no extension and becomes "run.kalvexscript".
    const int iResult = cRun.Run({QStringLiteral("-benchmark"), QStringLiteral("run"), QStringLiteral("-benchmarkfolder"),
                                  QStringLiteral("bench"), QStringLiteral("out")});
    // The middle part is the fake's report with the script's result filled in: "PERFORMANCE", then
    // "42 strokes". The entry adds the frame around it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n**** Start Benchmark output ****\n\nPERFORMANCE\n42 strokes\n\n\n"
                                                      "**** End Benchmark output ****\n\n");
    EXPECT_EQ(iResult, 0);
    EXPECT_FALSE(cRun.m_cServices.m_bLoopRan);
    EXPECT_EQ(cRun.m_cServices.m_aScripts, QStringList{QStringLiteral("run.kalvexscript")});
    // The fake window is made without a size, so this one was set by start-up before the report
    // was asked for.
    EXPECT_EQ(cRun.m_cServices.m_cViewSize, QSize(1000, 800));
    EXPECT_FALSE(cRun.m_cServices.m_bReportShown);
    EXPECT_TRUE(QDir(cStart.filePath(QStringLiteral("bench out"))).exists());
    EXPECT_EQ(Kernel()->AttributeByID(QStringLiteral("testfolder"))->AsString(),
              cStart.filePath(QStringLiteral("bench out")) + QLatin1Char('/'));
    // The layout file is absent after a benchmark run, as it is untouched after a recording run.
    EXPECT_FALSE(QFile::exists(cRun.m_cServices.m_cSettings.filePath(QStringLiteral("ui.sav"))));

    // Without a benchmark folder the report window is shown instead.
    testing::internal::CaptureStdout();
    EXPECT_EQ(cRun.Run({QStringLiteral("-benchmark"), QStringLiteral("run.txt")}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(cRun.m_cServices.m_bReportShown);
    // The list still holds the script of the first run, hence last(). A name that has an extension
    // is kept as it is.
    EXPECT_EQ(cRun.m_cServices.m_aScripts.last(), QStringLiteral("run.txt"));
}

TEST(KalVexMain, InformationalSwitchesPrintAndMakeNoWindow)
{
    struct Case
    {
        const char *pSwitch;
        QString sExpected;
    };
    const Case aCases[] = {{"-appversion", QStringLiteral("AppVersion:%1\n").arg(VersionText())},
                           {"-cutid", QStringLiteral("CutID:%1\n").arg(detail::BuildIdentifier())},
                           {"-h", detail::CommandLineHelp()},
                           {"--help", detail::CommandLineHelp()},
                           {"-help", detail::CommandLineHelp()}};
    for (const Case &c : aCases)
    {
        test::StartupRun cRun;
        testing::internal::CaptureStdout();
        // The switch stands between two others, and the output is compared as a whole, so neither
        // neighbour may print anything.
        EXPECT_EQ(cRun.Run({QStringLiteral("-test"), QString::fromLatin1(c.pSwitch), QStringLiteral("-quiet")}), 0);
        EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), c.sExpected);
        EXPECT_EQ(cRun.m_cServices.m_iWindowsMade, 0);
    }
    // Twelve digits, a hyphen and six digits, with nothing before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{12}-\\d{6}$")).match(detail::BuildIdentifier()).hasMatch());
    // The help names every switch with its value, one a line.
    const QString sHelp = detail::CommandLineHelp();
    // The line break and indent in front and the space behind make each piece match a whole switch
    // at the start of a line, not part of a longer one.
    for (const char *pLine : {"\n  -cutid ", "\n  -limitmemory <number>[k|m|g] ", "\n  -benchmark [script] ",
                              "\n  -import <file> ", "\n  -test ", "\n  -help "})
        EXPECT_TRUE(sHelp.contains(QLatin1String(pLine))) << pLine;
}

TEST(KalVexMain, AcceptedImportAndStartupFilesOpenOnceTheWindowExists)
{
    QTemporaryDir cFiles;
    const QString sImport = cFiles.filePath(QStringLiteral("scene.pqx"));
    // Leaves an empty file behind; the import is accepted because the file exists, as the refused
    // one below shows.
    QFile(sImport).open(QIODevice::WriteOnly);
    test::StartupRun cRun;
    bool bQuiet = false;
    cRun.m_cServices.m_fLoop = [&](QMainWindow &) {
        bQuiet = detail::CurrentStartupOptions().quiet;
        return 0;
    };
    // Paths as the user gave them, relative to the folder the program was started in (start-up
    // then makes another folder current).
    QDir::setCurrent(cFiles.path());
    // The loose words "a" and "b" are joined into the start-up file "a b". It is opened after the
    // import, and unlike the import it need not exist: this test never creates it.
    EXPECT_EQ(cRun.Run({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("-test"), QStringLiteral("-import"),
                        QStringLiteral("scene.pqx")}),
              0);
    EXPECT_EQ(cRun.m_cServices.m_aOpened, (QStringList{sImport, cFiles.filePath(QStringLiteral("a b"))}));
    // Quiet is on while the loop runs although the command line has no such switch.
    EXPECT_TRUE(bQuiet);

    // A refused file: a box, and start-up goes on without it.
    cRun.m_cServices.m_aOpened.clear();
    EXPECT_EQ(cRun.Run({QStringLiteral("-test"), QStringLiteral("-import"), cFiles.filePath(QStringLiteral("none.pqx"))}), 0);
    EXPECT_TRUE(cRun.m_cServices.m_aOpened.isEmpty());
    EXPECT_TRUE(cRun.Log().contains(QStringLiteral("none.pqx does not exist.")));
}
