// The file, window, script and check functions run through the controller's dispatcher, with
// recording routes behind their hand-overs, a script being recorded into a file of the test's
// folder and answers to the name questions.
#include "InterfaceFixture.h"

#include "Kernel.h"
#include "Node.h"
#include "Preferences.h"
#include "app/LoadTimeObjects.h"
#include "app/StartupSwitches.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "objectmodel/KernelState.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using GUI::FunctionEvent;

class RecordingRoutes : public GUI::FileWindowRoutes
{
public:
    void Load(const Scene::LoadData &cData, const QString &sFileName, int iMode) override
    {
        m_aCalls << QStringLiteral("load merge=%1 name=%2 mode=%3 warning=%4")
                        .arg(int(const_cast<Scene::LoadData &>(cData).Merge()))
                        .arg(sFileName)
                        .arg(iMode)
                        .arg(int(detail::HighResolutionWarningOn()));
    }
    bool CreateNewScene() override
    {
        m_aCalls << QStringLiteral("new scene");
        return m_bSceneMade;
    }
    void SaveScene(bool bSaveAs) override { m_aCalls << QStringLiteral("save as=%1").arg(int(bSaveAs)); }
    void SaveScreenImage() override { m_aCalls << QStringLiteral("screen image"); }
    void ExportScreenToPSD() override { m_aCalls << QStringLiteral("export psd"); }
    void ReimportFromPSD() override { m_aCalls << QStringLiteral("reimport psd"); }
    void ExportSelection(bool bTextureBaking) override { m_aCalls << QStringLiteral("export baking=%1").arg(int(bTextureBaking)); }
    void SaveScreenshot(const QString &sFileName) override
    {
        m_aCalls << QStringLiteral("screenshot %1").arg(QFileInfo(sFileName).fileName());
        QFile cFile(sFileName);
        EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
    }
    void ToggleExpertMode() override { m_aCalls << QStringLiteral("expert"); }
    void ShowWelcomeDialog() override { m_aCalls << QStringLiteral("welcome"); }
    QWidget *MainWindow() override { return nullptr; }

    QStringList m_aCalls;
    bool m_bSceneMade = true;
};

/// Answers every text question with the next answer; no answer left is a cancel.
class AnsweringDialogs : public detail::DialogServices
{
public:
    bool AskText(const QString &sCaption, const QString &sLabel, const QString &, const QString &, const QString &,
                 QString &outText) override
    {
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
        m_cSwitches = detail::CurrentStartupSwitches();
        m_pPreviousRoutes = GUI::FileWindowRoutes::Install(&m_cRoutes);
        m_pPreviousDialogs = detail::DialogServices::Install(&m_cDialogs);
        m_sScriptName = detail::s_sBenchmarkScriptName;
        detail::s_sBenchmarkScriptName = QDir(m_cFolder.path()).filePath(QStringLiteral("script.txt"));
    }
    ~FileWindowFunctions() override
    {
        m_pInterface.reset();
        detail::SetStartupSwitches(m_cSwitches);
        detail::s_sBenchmarkScriptName = m_sScriptName;
        detail::DialogServices::Install(m_pPreviousDialogs);
        GUI::FileWindowRoutes::Install(m_pPreviousRoutes);
    }
    /// The controller of a run started with the switches given.
    void Start(bool bRecording, bool bPlayback = false)
    {
        detail::StartupSwitches cSwitches = m_cSwitches;
        cSwitches.m_bSaveBenchmark = bRecording;
        cSwitches.m_bBenchmark = bPlayback;
        detail::SetStartupSwitches(cSwitches);
        Make();
    }
    void Run(const char *pName, FunctionEvent eKind = FunctionEvent::Menu)
    {
        m_pInterface->Events().Dispatch(eKind, QString::fromLatin1(pName));
    }
    QString Script() const
    {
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

TEST_F(FileWindowFunctions, HandOversReachTheirRoutinesOnPressAndMenuOnly)
{
    Start(false);
    const struct
    {
        const char *m_pName;
        const char *m_pCall;
    } aCases[] = {
        {"Open", "load merge=0 name= mode=0 warning=1"},
        {"Import", "load merge=1 name= mode=0 warning=1"},
        {"Import as layer", "load merge=1 name= mode=1 warning=0"},
        {"Import UV", "load merge=1 name= mode=2 warning=1"},
        {"Save scene", "save as=0"},
        {"Save scene as", "save as=1"},
        {"Save screen image", "screen image"},
        {"Export screen to PSD", "export psd"},
        {"Re-Import from PSD", "reimport psd"},
        {"Export faces", "export baking=0"},
        {"Export for texture baking", "export baking=1"},
        {"Expert mode", "expert"},
    };
    for (const auto &c : aCases)
    {
        m_cRoutes.m_aCalls.clear();
        Run(c.m_pName, FunctionEvent::Release);
        Run(c.m_pName, FunctionEvent::Move);
        Run(c.m_pName, FunctionEvent::Press);
        Run(c.m_pName, FunctionEvent::Menu);
        EXPECT_EQ(m_cRoutes.m_aCalls, QStringList({QString::fromLatin1(c.m_pCall), QString::fromLatin1(c.m_pCall)}))
            << c.m_pName;
    }
    // The import as a layer leaves the large-mesh warning on again.
    EXPECT_TRUE(detail::HighResolutionWarningOn());

    Run("Record movie");
    EXPECT_TRUE(m_cWidgets.m_aCalls.contains(QStringLiteral("movie")));
}

TEST_F(FileWindowFunctions, NewSceneGreetsOnlyAMadeSceneOutsidePlaybackWithTheSettingOn)
{
    const struct
    {
        bool m_bMade, m_bPlayback, m_bSetting, m_bWelcome;
    } aCases[] = {{true, false, true, true},
                  {false, false, true, false},
                  {true, true, true, false},
                  {true, false, false, false}};
    const bool bSetting = Kernel()->Preferences()->showwelcomedialog.Value();
    for (const auto &c : aCases)
    {
        m_pInterface.reset();
        Start(false, c.m_bPlayback);
        m_cRoutes.m_aCalls.clear();
        m_cRoutes.m_bSceneMade = c.m_bMade;
        Kernel()->Preferences()->showwelcomedialog.SetValue(c.m_bSetting, 0);
        Run("New scene");
        EXPECT_EQ(m_cRoutes.m_aCalls.contains(QStringLiteral("welcome")), c.m_bWelcome)
            << c.m_bMade << c.m_bPlayback << c.m_bSetting;
        EXPECT_EQ(m_cRoutes.m_aCalls.front(), QStringLiteral("new scene"));
    }
    Kernel()->Preferences()->showwelcomedialog.SetValue(bSetting, 0);
}

TEST_F(FileWindowFunctions, SectionsAndScreenshotsAreWrittenOnlyWhileRecording)
{
    Start(false);
    m_cDialogs.m_aAnswers = {QStringLiteral("a"), QStringLiteral("b")};
    Run("Begin section");
    Run("Schedule screenshot");
    EXPECT_TRUE(m_cDialogs.m_aQuestions.isEmpty());

    m_pInterface.reset();
    QFile::remove(detail::s_sBenchmarkScriptName);
    Start(true);
    ASSERT_NE(m_pInterface->ScriptStream(), nullptr);
    // A name cannot close its quotes or start a line of its own.
    m_cDialogs.m_aAnswers = {QStringLiteral("Intro \"x\"\nquit"), QStringLiteral("shot.png")};
    Run("Begin section");
    Run("Begin section", FunctionEvent::Press);
    Run("Schedule screenshot");
    Run("Begin section"); // cancelled: an empty name
    Run("Begin section");
    EXPECT_EQ(m_cDialogs.m_aQuestions,
              QStringList({"Start new section|Enter the name of the section", "Save screenshot|Enter filename",
                           "Start new section|Enter the name of the section"}));
    const QString sExpected = QStringLiteral("keyrelease 0 0 0\nsectionstart \"Intro \\\"x\\\"quit\"\n"
                                             "sectionend\n"
                                             "savescreenshot \"shot.png\"\n"
                                             "keyrelease 0 0 0\nsectionstart \"\"\n"
                                             "sectionend\n");
    EXPECT_TRUE(Script().endsWith(sExpected)) << qPrintable(Script());
}

TEST_F(FileWindowFunctions, CaptureScreenNumbersAfterTheLargestFourDigitPicture)
{
    Start(false);
    const QString sSettings = QDir(m_cFolder.path()).filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(sSettings));
    Preferences &cPreferences = *Kernel()->Preferences();
    const QString sSaved = cPreferences.settingspath.Value();
    cPreferences.settingspath.SetValue(sSettings, 0);
    auto Touch = [&](const char *pName) { QFile(QDir(m_cFolder.path()).filePath(QLatin1String(pName))).open(QIODevice::WriteOnly); };

    Run("Capture screen");
    Touch("screenshot0007.png");
    Touch("screenshot12.png");
    Run("Capture screen", FunctionEvent::Press);
    Run("Capture screen", FunctionEvent::Release);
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
    QFile(cFolder.filePath(QStringLiteral("screenshot0004.png.bak"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(GUI::NextScreenshotName(cFolder)).fileName(), QStringLiteral("screenshot0004.png"));
    QFile(cFolder.filePath(QStringLiteral("screenshot0004.PNG"))).open(QIODevice::WriteOnly);
    QFile(cFolder.filePath(QStringLiteral("screenshot0005.png"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(GUI::NextScreenshotName(cFolder)).fileName(), QStringLiteral("screenshot0006.png"));
}

/// Records each node it is asked to check.
class CheckedNode : public virtual Node
{
public:
    void CheckValidity(DiagnosticLevel eLevel) const override { m_aLevels.push_back(int(eLevel)); }
    mutable std::vector<int> m_aLevels;
};

TEST_F(FileWindowFunctions, CheckSceneValidityChecksEveryNodeUnderOneProgressRun)
{
    Start(false);
    CheckedNode cFirst, cSecond;
    unsigned iNodes = 0;
    for (const Node *p = Node::First(); p; p = p->Next())
        ++iNodes;
    Run("Check scene validity");
    EXPECT_EQ(cFirst.m_aLevels, std::vector<int>{1});
    EXPECT_EQ(cSecond.m_aLevels, std::vector<int>{1});
    const RecordingApplication &cApplication = m_cServices.m_cApplication;
    EXPECT_EQ(cApplication.m_aProgressTitles, QStringList{"Checking validity of scene objects"});
    EXPECT_EQ(cApplication.m_iProgressTotal, int64_t(iNodes));
    EXPECT_EQ(cApplication.m_iProgressEnds, 1);
    ASSERT_FALSE(cApplication.m_aStatus.empty());
    EXPECT_EQ(cApplication.m_aStatus.back().m_sText, QStringLiteral("Validity check complete."));
    EXPECT_EQ(cApplication.m_aStatus.back().m_iType, 0);
}

} // namespace
} // namespace kalvex::test
