// The window, script, capture and check functions run through the controller's dispatcher,
// with recording routes behind their hand-overs, a script being recorded into a file of the test's
// folder and answers to the name questions.
#include "InterfaceFixture.h"

#include "Kernel.h"
#include "Node.h"
#include "Preferences.h"
#include "objectmodel/LoadTimeObjects.h"
#include "foundation/StartupSwitches.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using GUI::FunctionEvent;

// Every hand-over becomes one text in a single list, so a test can check which routes ran, how
// often and in what order with one comparison.
class RecordingRoutes : public GUI::FileWindowRoutes
{
public:
    void SaveScreenshot(const QString &sFileName) override
    {
        // The folder is dropped from the text because it is a temporary one that differs from run
        // to run.
        m_aCalls << QStringLiteral("screenshot %1").arg(QFileInfo(sFileName).fileName());
        // The empty file stands for the picture. The next number depends on the files present, so
        // without it the second of two captures in a row would get the first one's name again.
        QFile cFile(sFileName);
        EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
    }
    void ToggleExpertMode() override { m_aCalls << QStringLiteral("expert"); }
    QWidget *MainWindow() override { return nullptr; }

    QStringList m_aCalls;
};

/// Answers every text question with the next answer; no answer left is a cancel.
class AnsweringDialogs : public detail::DialogServices
{
public:
    bool AskText(const QString &sCaption, const QString &sLabel, const QString &, const QString &, const QString &,
                 QString &outText) override
    {
        // Noted before the answer is looked up, so a question that ends in a cancel is listed too.
        // On a cancel outText stays as the caller passed it.
        m_aQuestions << sCaption + QLatin1Char('|') + sLabel;
        if (m_aAnswers.isEmpty())
            return false;
        outText = m_aAnswers.takeFirst();
        return true;
    }
    QStringList m_aQuestions;
    QStringList m_aAnswers;
};

class FileWindowFunctions : public ControllerEnvironment
{
protected:
    FileWindowFunctions()
    {
        // Everything replaced here is global to the program, so the old value is kept first for
        // the destructor to put back.
        m_cSwitches = detail::CurrentStartupSwitches();
        m_pPreviousRoutes = GUI::FileWindowRoutes::Install(&m_cRoutes);
        m_pPreviousDialogs = detail::DialogServices::Install(&m_cDialogs);
        m_sScriptName = detail::s_sBenchmarkScriptName;
        // Set before a controller exists, because a recording run writes its script to the file
        // named here.
        detail::s_sBenchmarkScriptName = QDir(m_cFolder.path()).filePath(QStringLiteral("script.txt"));
    }
    ~FileWindowFunctions() override
    {
        // The controller goes first, while the routes, dialogs, switches and script name it was
        // made with are still in place.
        m_pInterface.reset();
        detail::SetStartupSwitches(m_cSwitches);
        detail::s_sBenchmarkScriptName = m_sScriptName;
        detail::DialogServices::Install(m_pPreviousDialogs);
        GUI::FileWindowRoutes::Install(m_pPreviousRoutes);
    }
    /// The controller of a run started with the switches given.
    void Start(bool bRecording, bool bPlayback = false)
    {
        // Begins from the switches saved by the constructor, not the current ones, so a second
        // Start in the same test inherits nothing from the first.
        detail::StartupSwitches cSwitches = m_cSwitches;
        cSwitches.m_bSaveBenchmark = bRecording;
        cSwitches.m_bBenchmark = bPlayback;
        // Has to come before Make(), as the controller is created for the switches in force at
        // that moment.
        detail::SetStartupSwitches(cSwitches);
        Make();
    }
    void Run(const char *pName, FunctionEvent eKind = FunctionEvent::Menu)
    {
        m_pInterface->Events().Dispatch(eKind, QString::fromLatin1(pName));
    }
    QString Script() const
    {
        // Read while the controller may still be recording, so the tests rely on its lines
        // reaching the file without it being closed. A file that cannot be opened gives an empty
        // string.
        QFile cFile(detail::s_sBenchmarkScriptName);
        return cFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(cFile.readAll()) : QString();
    }

    ServiceFixture m_cServices;
    RecordingRoutes m_cRoutes;
    AnsweringDialogs m_cDialogs;

private:
    detail::StartupSwitches m_cSwitches;
    GUI::FileWindowRoutes *m_pPreviousRoutes = nullptr;
    detail::DialogServices *m_pPreviousDialogs = nullptr;
    QString m_sScriptName;
};

TEST_F(FileWindowFunctions, ExpertModeAndMovieHandOverOnPressAndMenuOnly)
{
    Start(false);
    // Four kinds for each function, of which only Press and Menu may count: two "expert" entries
    // in the routes and two "movie" entries in the recording widgets.
    for (const FunctionEvent eKind : {FunctionEvent::Release, FunctionEvent::Move, FunctionEvent::Press, FunctionEvent::Menu})
    {
        Run("Expert mode", eKind);
        Run("Record movie", eKind);
    }
    EXPECT_EQ(m_cRoutes.m_aCalls, QStringList({"expert", "expert"}));
    EXPECT_EQ(m_cWidgets.m_aCalls.count(QStringLiteral("movie")), 2);
}

TEST_F(FileWindowFunctions, SectionsAndScreenshotsAreWrittenOnlyWhileRecording)
{
    Start(false);
    m_cDialogs.m_aAnswers = {QStringLiteral("a"), QStringLiteral("b")};
    Run("Begin section");
    Run("Schedule screenshot");
    // Without a recording the functions stop before asking, so the two prepared answers stay
    // unused.
    EXPECT_TRUE(m_cDialogs.m_aQuestions.isEmpty());

    // The controller is destroyed before the file is removed, so the recording run begins with a
    // new script and no leftovers.
    m_pInterface.reset();
    QFile::remove(detail::s_sBenchmarkScriptName);
    Start(true);
    ASSERT_NE(m_pInterface->ScriptStream(), nullptr);
    // A name cannot close its quotes or start a line of its own.
    m_cDialogs.m_aAnswers = {QStringLiteral("Intro \"x\"\nquit"), QStringLiteral("shot.png")};
    // The function alternates between opening and closing a section. The five runs give: start
    // "Intro", end, screenshot, start with an empty name, end. Closing asks nothing, hence three
    // questions and not four.
    Run("Begin section");
    Run("Begin section", FunctionEvent::Press);
    Run("Schedule screenshot");
    Run("Begin section"); // cancelled: an empty name
    Run("Begin section");
    EXPECT_EQ(m_cDialogs.m_aQuestions,
              QStringList({"Start new section|Enter the name of the section", "Save screenshot|Enter filename",
                           "Start new section|Enter the name of the section"}));
    // The quotes around x are escaped and the line break is dropped, so the name stays one quoted
    // argument on one line. A cancelled question still opens a section, with "" as its name.
    const QString sExpected = QStringLiteral("keyrelease 0 0 0\nsectionstart \"Intro \\\"x\\\"quit\"\n"
                                             "sectionend\n"
                                             "savescreenshot \"shot.png\"\n"
                                             "keyrelease 0 0 0\nsectionstart \"\"\n"
                                             "sectionend\n");
    // Only the end is compared, which leaves room for lines written when the recording began.
    EXPECT_TRUE(Script().endsWith(sExpected)) << qPrintable(Script());
}

TEST_F(FileWindowFunctions, CaptureScreenNumbersAfterTheLargestFourDigitPicture)
{
    Start(false);
    // The settings folder lies one level below the folder that receives the pictures, and the
    // numbering must find the pictures there.
    const QString sSettings = QDir(m_cFolder.path()).filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(sSettings));
    Preferences &cPreferences = *Kernel()->Preferences();
    // The preferences belong to the kernel and not to this fixture, so the path is kept and put
    // back at the end.
    const QString sSaved = cPreferences.settingspath.Value();
    cPreferences.settingspath.SetValue(sSettings, 0);
    // Only names matter to the numbering, so an empty file is enough.
    auto Touch = [&](const char *pName) { QFile(QDir(m_cFolder.path()).filePath(QLatin1String(pName))).open(QIODevice::WriteOnly); };

    Run("Capture screen");
    // The first capture found no picture and took 0001. Now 0007 is the largest number with four
    // digits; 12 has only two and is ignored, so the next is 0008 and not 0013.
    Touch("screenshot0007.png");
    Touch("screenshot12.png");
    Run("Capture screen", FunctionEvent::Press);
    // A release must add nothing: five runs leave four pictures.
    Run("Capture screen", FunctionEvent::Release);
    // After 9999 the number grows to five digits. The file made for 10000 is then in the way, so
    // the last capture takes 10001.
    Touch("screenshot9999.png");
    Run("Capture screen");
    Run("Capture screen");
    EXPECT_EQ(m_cRoutes.m_aCalls, QStringList({"screenshot screenshot0001.png", "screenshot screenshot0008.png",
                                               "screenshot screenshot10000.png", "screenshot screenshot10001.png"}));
    cPreferences.settingspath.SetValue(sSaved, 0);
}

TEST_F(FileWindowFunctions, NextScreenshotNeverTakesAnExistingFile)
{
    Start(false);
    const QDir cFolder(m_cFolder.path());
    // Upper case names count too; a file that is there already is passed over.
    QFile(cFolder.filePath(QStringLiteral("SCREENSHOT0003.PNG"))).open(QIODevice::WriteOnly);
    // A name that goes on after the extension is no picture, so 0004 is still free and follows the
    // 0003 above.
    QFile(cFolder.filePath(QStringLiteral("screenshot0004.png.bak"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(GUI::NextScreenshotName(cFolder)).fileName(), QStringLiteral("screenshot0004.png"));
    // With 0004 taken in another letter case and 0005 taken as well, 0006 is the first free
    // number.
    QFile(cFolder.filePath(QStringLiteral("screenshot0004.PNG"))).open(QIODevice::WriteOnly);
    QFile(cFolder.filePath(QStringLiteral("screenshot0005.png"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(GUI::NextScreenshotName(cFolder)).fileName(), QStringLiteral("screenshot0006.png"));
}

/// Records each node it is asked to check.
class CheckedNode : public virtual Node
{
public:
    // The method is const, so the list is mutable. A node visited twice would show two entries.
    void CheckValidity(DiagnosticLevel eLevel) const override { m_aLevels.push_back(int(eLevel)); }
    mutable std::vector<int> m_aLevels;
};

TEST_F(FileWindowFunctions, CheckSceneValidityChecksEveryNodeUnderOneProgressRun)
{
    Start(false);
    // Constructing the nodes is enough to place them in the program's node list, which the check
    // walks.
    CheckedNode cFirst, cSecond;
    // Counted after both nodes are made and before the run. The list also holds nodes the test did
    // not create, so the expected total cannot be a fixed number.
    unsigned iNodes = 0;
    for (const Node *p = Node::First(); p; p = p->Next())
        ++iNodes;
    Run("Check scene validity");
    // One entry with the value 1: checked exactly once, at that level.
    EXPECT_EQ(cFirst.m_aLevels, std::vector<int>{1});
    EXPECT_EQ(cSecond.m_aLevels, std::vector<int>{1});
    const RecordingApplication &cApplication = m_cServices.m_cApplication;
    EXPECT_EQ(cApplication.m_aProgressTitles, QStringList{"Checking validity of scene objects"});
    EXPECT_EQ(cApplication.m_iProgressTotal, int64_t(iNodes));
    EXPECT_EQ(cApplication.m_iProgressEnds, 1);
    // Fatal on failure, since back() on an empty list is undefined.
    ASSERT_FALSE(cApplication.m_aStatus.empty());
    EXPECT_EQ(cApplication.m_aStatus.back().m_sText, QStringLiteral("Validity check complete."));
    EXPECT_EQ(cApplication.m_aStatus.back().m_iType, 0);
}

} // namespace
} // namespace kalvex::test
