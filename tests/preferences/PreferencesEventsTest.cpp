/*
 * Sets attributes on a live Preferences node and checks what each change sets off: corrected
 * values, redraw requests, dependent keys, message boxes, the paths file and recorded script
 * lines. SetValue runs these steps and records a line, while plain assignment stores a value with
 * neither, which the tests use to put a key into a known state. The opposite direction goes
 * through the kernel's next command, which plays a recorded line back into the node. The fixture's
 * services keep the calls they receive, and the tests read them from there.
 */
#include "PreferencesFolder.h"

#include "Kernel.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/KernelState.h"
#include "support/LogCapture.h"
#include "support/RecordingSettings.h"
#include "support/ServiceFixture.h"

#include "gui/GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include <memory>

#include <unistd.h>

using namespace kalvex;

namespace {

// A node built in a fresh folder with every service recorded and script recording on.
struct PreferenceChanges : test::PreferencesFolder
{
    PreferenceChanges() : m_cScript(&m_sScript)
    {
        // Has to come before the node is built. Some tests build a second node, which must not
        // start from values the first one left in a template.
        WriteNeutralTemplate();
        m_pPreferences = std::make_unique<Preferences>();
        // Drops whatever construction raised, so that Boxes()[0] is the first box the test itself
        // causes.
        m_cServices.m_cApplication.m_aMessageBoxes.clear();
        // Switched on after the node exists, so values set while it is built stay out of the
        // script.
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cScript);
    }
    ~PreferenceChanges() override
    {
        // The destructor body runs before the members are destroyed, so the global pointer is
        // reset while the stream still exists.
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
    }

    // Script lines recorded so far, without empty ones: splitting "a\n" gives "a" and an empty
    // piece, which would spoil the size checks.
    QStringList RecordedLines()
    {
        m_cScript.flush();
        QStringList aLines = m_sScript.split(QLatin1Char('\n'));
        aLines.removeAll(QString());
        return aLines;
    }
    void ClearRecording()
    {
        // Flushed before the clear, so nothing the stream still holds can turn up in the next
        // recording.
        m_cScript.flush();
        m_sScript.clear();
    }
    // Reads the file anew on each call. A file that cannot be opened gives an empty text, so a
    // missing file and an empty one look the same here.
    QString PathsFile() const
    {
        QFile cFile(VersionFolder() + QStringLiteral("/paths"));
        return cFile.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(cFile.readAll()) : QString();
    }
    // Refers to the live list, so a later call also sees boxes raised in between.
    const std::vector<test::RecordingApplication::MessageBoxCall> &Boxes() const
    {
        return m_cServices.m_cApplication.m_aMessageBoxes;
    }

    test::ServiceFixture m_cServices;
    test::RecordingSettings m_cSettings;
    // Declared before the stream, which is constructed with its address.
    QString m_sScript;
    QTextStream m_cScript;
    // Declared last and therefore destroyed first, while the services and settings it reports to
    // still exist. Held by pointer because the template file must be written before the node is
    // constructed.
    std::unique_ptr<Preferences> m_pPreferences;
};

} // namespace

// The correction is a recorded change of its own: -5 goes in, its line is written, then -1 is set
// and gets a second line. Both together still ask for a single redraw.
TEST_F(PreferenceChanges, WireLevelBelowMinusOneIsCorrectedAndBothValuesRecorded)
{
    Preferences &p = *m_pPreferences;
    p.wirelevel.SetValue(-5, 0);
    EXPECT_EQ(p.wirelevel.Value(), -1);
    EXPECT_EQ(RecordedLines(), (QStringList{QStringLiteral("preference \"wirelevel\" \"wirelevel\" \"-5\""),
                                            QStringLiteral("preference \"wirelevel\" \"wirelevel\" \"-1\"")}));
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes, std::vector<int>{0});
}

TEST_F(PreferenceChanges, ViewKeysRedrawTheCurrentCameraOnce)
{
    Preferences &p = *m_pPreferences;
    AttributeInstance<kalvex::Color> *aRedrawing[] = {&p.viewporttop, &p.viewportbottom, &p.viewportflat, &p.grid,
                                                      &p.gridaxis,    &p.locked,         &p.selection,    &p.mask,
                                                      &p.activelayer, &p.inactivelayer};
    // Colours whose change leaves the scene alone. A colour key added to the node belongs in one
    // of these two lists.
    AttributeInstance<kalvex::Color> *aQuiet[] = {&p.viewportcenter, &p.layermask, &p.sceneinfobg, &p.falloffcurve};
    for (auto *pColour : aRedrawing)
    {
        // Emptied for each colour, so a missing redraw cannot be hidden by the one before.
        m_cServices.m_cScene.m_aRedrawModes.clear();
        pColour->SetValue(kalvex::Color(0.5f, 0.5f, 0.5f, 1.0f), 0);
        EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes, std::vector<int>{0}) << pColour->ID().toStdString();
    }
    for (auto *pColour : aQuiet)
    {
        m_cServices.m_cScene.m_aRedrawModes.clear();
        pColour->SetValue(kalvex::Color(0.5f, 0.5f, 0.5f, 1.0f), 0);
        EXPECT_TRUE(m_cServices.m_cScene.m_aRedrawModes.empty()) << pColour->ID().toStdString();
    }
    m_cServices.m_cScene.m_aRedrawModes.clear();
    p.wireonshaded.SetValue(true, 0);
    p.wirelevel.SetValue(2, 0);
    // One redraw from each of the two keys; a wire level of 2 is in range and needs no correction.
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes, (std::vector<int>{0, 0}));

    // Without a scene there is nothing to redraw.
    m_cServices.m_cScene.m_bHasScene = false;
    m_cServices.m_cScene.m_aRedrawModes.clear();
    p.grid.SetValue(kalvex::Color(0.1f, 0.1f, 0.1f, 1.0f), 0);
    EXPECT_TRUE(m_cServices.m_cScene.m_aRedrawModes.empty());
}

// Setting one key adjusts others without script lines for them. Each table lists the value set and
// the state expected in the dependent keys.
TEST_F(PreferenceChanges, DependentKeysFollowSilently)
{
    Preferences &p = *m_pPreferences;
    const struct
    {
        int m_iFocus;
        bool m_bWhenEmpty;
        bool m_bWhenNotEmpty;
    } aFocus[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    // Choice 0 turns on focuswhenempty, 1 turns on focuswhennotempty and 2 turns both off. The
    // rows run on the same node, so each also shows that the previous choice was undone.
    for (const auto &cCase : aFocus)
    {
        ClearRecording();
        p.importautofocus.SetValue(cCase.m_iFocus, 0);
        EXPECT_EQ(p.focuswhenempty.Value(), cCase.m_bWhenEmpty) << cCase.m_iFocus;
        EXPECT_EQ(p.focuswhennotempty.Value(), cCase.m_bWhenNotEmpty) << cCase.m_iFocus;
        EXPECT_EQ(RecordedLines().size(), 1) << "only the changed key is recorded";
    }

    // Item 1 stands for 0.75, and items 2 and 5 both give 1.0, so a number past the last distinct
    // choice does not leave an old ratio behind. The final row goes back from 1.0 to 0.75.
    const struct
    {
        int m_iItem;
        float m_fRatio;
    } aRatios[] = {{0, 0.0f}, {1, 0.75f}, {2, 1.0f}, {5, 1.0f}, {1, 0.75f}};
    for (const auto &cCase : aRatios)
    {
        p.textureratioenum.SetValue(cCase.m_iItem, 0);
        EXPECT_FLOAT_EQ(p.textureratio.Value(), cCase.m_fRatio) << cCase.m_iItem;
    }

    // The help type decides whether the location can be edited; each asks for the help address.
    const struct
    {
        int m_iType;
        bool m_bConst;
    } aHelp[] = {{2, false}, {1, true}, {0, true}, {3, false}};
    // Types 2 and 3 leave the location editable, 0 and 1 lock it. The last row is an editable
    // type, which the location change further down starts from.
    for (const auto &cCase : aHelp)
    {
        p.helptype.SetValue(cCase.m_iType, 0);
        EXPECT_EQ(p.helplocation.Const(), cCase.m_bConst) << cCase.m_iType;
    }
    // One request for each of the four type changes.
    EXPECT_EQ(m_cServices.m_cApplication.m_aHelpTopics.size(), 4);
    // Blanks and the tab are stripped from both ends. Storing the trimmed text does not count as
    // another change: the list grows from four requests to five, not six.
    p.helplocation.SetValue(QStringLiteral("  /usr/share/help \t"), 0);
    EXPECT_EQ(p.helplocation.Value(), "/usr/share/help");
    EXPECT_EQ(m_cServices.m_cApplication.m_aHelpTopics, QStringList(5, QString()));

    p.cameradollysensitivity.SetValue(0.25f, 0);
    p.cameratracksensitivity.SetValue(0.5f, 0);
    p.camerarotatesensitivity.SetValue(0.75f, 0);
    using detail::CameraSensitivity;
    // Each sensitivity is passed on unscaled and under its own kind. The three values are exact in
    // binary, so comparing floats for equality is sound here.
    EXPECT_EQ(m_cSettings.m_aSensitivities, (std::vector<std::pair<CameraSensitivity, float>>{
                                                {CameraSensitivity::Dolly, 0.25f},
                                                {CameraSensitivity::Track, 0.5f},
                                                {CameraSensitivity::Rotate, 0.75f}}));

    // No OpenGL context here: the viewport keeps its buffers.
    m_cSettings.m_cViewPortSize = QSize(640, 480);
    p.multisampling.SetValue(true, 0);
    EXPECT_TRUE(m_cSettings.m_aResizes.empty());
}

// The interval is an application-wide Qt setting in milliseconds, so the value stays in force
// after this test ends.
TEST_F(PreferenceChanges, DoubleClickIntervalFollowsTheKey)
{
    QApplication &cApplication = test::GuiApplication();
    m_pPreferences->doubleclick.SetValue(321, 0);
    EXPECT_EQ(cApplication.doubleClickInterval(), 321);
}

// Calls the handler directly with an event type it does not act on. The value -5 shows the
// difference, since an ordinary change to it would be corrected to -1.
TEST_F(PreferenceChanges, OtherEventTypesAreIgnored)
{
    Preferences &p = *m_pPreferences;
    p.wirelevel = -5;
    p.OnNodeEvent(p.wirelevel, etConstChanged);
    EXPECT_EQ(p.wirelevel.Value(), -5);
    EXPECT_TRUE(RecordedLines().isEmpty());
}

TEST_F(PreferenceChanges, WritableFolderKeysLoseTheirTrailingSeparator)
{
    Preferences &p = *m_pPreferences;
    // A node built on a first start already has this flag set, so it is reset to make the change
    // below visible.
    p.pathschanged = false;
    const QString sPaths = PathsFile();
    const QString sLogs = m_cFolder.filePath(QStringLiteral("my logs"));
    // The folder does not exist yet; accepting the value creates it.
    p.logpath.SetValue(sLogs + QStringLiteral("/"), 0);
    EXPECT_EQ(p.logpath.Value(), sLogs);
    EXPECT_TRUE(QFileInfo(sLogs).isDir());
    EXPECT_TRUE(p.pathschanged.Value());
    EXPECT_EQ(PathsFile(), sPaths) << "only the settings folder is in the paths file";

    p.pathschanged = false;
    const QString sSettings = m_cFolder.filePath(QStringLiteral("my settings"));
    // A backslash at the end is removed just like a slash, on every platform the test runs on.
    p.settingspath.SetValue(sSettings + QStringLiteral("\\"), 0);
    EXPECT_EQ(p.settingspath.Value(), sSettings);
    EXPECT_TRUE(p.pathschanged.Value());
    // The settings folder is the first line of the file, and it is written after the separator has
    // been removed.
    EXPECT_TRUE(PathsFile().startsWith(QStringLiteral("SettingsPath: %1\n").arg(sSettings))) << PathsFile().toStdString();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PreferenceChanges, UnusableFolderIsRefusedAndTheKeyGoesBack)
{
    Preferences &p = *m_pPreferences;
    p.pathschanged = false;
    const QString sTemp = p.temppath.Value();
    const QString sPaths = PathsFile();
    // A plain file used as a parent folder makes creation fail even for a user with all rights.
    QFile cFile(m_cFolder.filePath(QStringLiteral("plain file")));
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.close();
    // Pressed here so the test can see that the refusal, which opens a box, leaves the button
    // released.
    m_cServices.m_cInterface.SetMouseButtonHeld(true);

    p.temppath.SetValue(cFile.fileName() + QStringLiteral("/Temp"), 0);
    // Stops the test if the box is missing, since the next lines index into the list.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].m_eType, Kernel::mtCritical);
    EXPECT_EQ(Boxes()[0].m_sTitle, ApplicationTitle());
    EXPECT_EQ(Boxes()[0].m_sText, "Invalid path specified. Please choose a path that is valid and writable.");
    EXPECT_EQ(p.temppath.Value(), sTemp);
    EXPECT_FALSE(p.pathschanged.Value());
    EXPECT_EQ(PathsFile(), sPaths);
    EXPECT_FALSE(m_cServices.m_cInterface.IsMouseButtonHeld());

    // The last accepted value is where a refused change goes back to.
    const QString sAccepted = m_cFolder.filePath(QStringLiteral("accepted"));
    p.settingspath.SetValue(sAccepted, 0);
    // An empty path is refused too. The key returns to the folder accepted just before, not to the
    // one it had at start.
    p.settingspath.SetValue(QString(), 0);
    EXPECT_EQ(p.settingspath.Value(), sAccepted);
}

// Each language change writes the paths file, but the language notice appears once for all of
// them, and the plug-in search path has one of its own. Six changes therefore give two boxes.
TEST_F(PreferenceChanges, RestartNoticesShowOncePerRun)
{
    Preferences &p = *m_pPreferences;
    p.langui.SetValue(QStringLiteral("de_DE"), 0);
    EXPECT_TRUE(PathsFile().contains(QStringLiteral("LangUI: de_DE\n")));
    p.langui.SetValue(QStringLiteral("fr_FR"), 0);
    EXPECT_TRUE(PathsFile().contains(QStringLiteral("LangUI: fr_FR\n")));
    p.langhelp.SetValue(QStringLiteral("es_ES"), 0);
    p.locale.SetValue(QStringLiteral("it_IT"), 0);
    EXPECT_TRUE(PathsFile().endsWith(QStringLiteral("LangHelp: es_ES\nLocale: it_IT\n")));

    // Registered at run time rather than being a fixed key of the node, and its changes still
    // reach the handler.
    auto *pSearchPath =
        p.RegisterStringVariable(QStringLiteral("PqxPluginSearchPath"), QStringLiteral("Pqx"), QStringLiteral("Plug-in Path"),
                                 QStringLiteral("Pqx"), QStringLiteral("/a"));
    pSearchPath->SetValue(QStringLiteral("/b"), 0);
    pSearchPath->SetValue(QStringLiteral("/c"), 0);

    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].m_eType, Kernel::mtInformation);
    EXPECT_EQ(Boxes()[0].m_sTitle, "Change");
    EXPECT_EQ(Boxes()[0].m_sText, "You must re-start Kalvex to see the language change.");
    EXPECT_EQ(Boxes()[1].m_sTitle, "Change");
    EXPECT_EQ(Boxes()[1].m_sText, "You must re-start Kalvex for the new plug-in search path to take effect.");

    // The notices belong to the run, not to the node.
    Preferences cSecond;
    // A new node would show the notice again if it kept the flag itself.
    cSecond.langui.SetValue(QStringLiteral("ja_JP"), 0);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(PreferenceChanges, TheLanguageNoticeNeedsALanguageOtherThanTheOneShown)
{
    // The first-start dialog confirming the automatic choice writes the paths file silently.
    Preferences &p = *m_pPreferences;
    p.langui.SetValue(QStringLiteral("<detect>"), 0);
    EXPECT_TRUE(PathsFile().contains(QStringLiteral("LangUI: <detect>\n")));
    EXPECT_TRUE(Boxes().empty());
    p.langui.SetValue(QStringLiteral("de_DE"), 0);
    EXPECT_EQ(Boxes().size(), 1u);

    // The next run shows the language of its paths file: choosing it again is no change.
    detail::CurrentRestartNotices() = {};
    Preferences cNextRun;
    // The node has read de_DE from the paths file written above, so this choice raises nothing and
    // leaves the notice available for the next line.
    cNextRun.langui.SetValue(QStringLiteral("de_DE"), 0);
    EXPECT_EQ(Boxes().size(), 1u);
    cNextRun.langui.SetValue(QStringLiteral("<detect>"), 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].m_sText, "You must re-start Kalvex to see the language change.");
}

// Takes the line a real change records, alters it in several ways and plays each form back. A line
// applies when its command word is right and its two quoted names agree.
TEST_F(PreferenceChanges, PlaybackSetsRecordedPreferencesSilently)
{
    Preferences &p = *m_pPreferences;
    p.multithreadrender.SetValue(false, 0);
    const QString sLine = RecordedLines().value(0);
    EXPECT_EQ(sLine, "preference \"multithreadrender\" \"multithreadrender\" \"false\"");
    // Back to true without running any step, so true after playback means the line was ignored.
    p.multithreadrender = true;
    ClearRecording();

    // "preference" has ten letters, so mid(10) keeps everything after the command word. The first
    // row has two names that disagree, the next two have other command words, and the last is the
    // untouched line, which proves playback works at all.
    const struct
    {
        QString m_sLine;
        bool m_bExpected;
    } aCases[] = {
        {QString(sLine).replace(QStringLiteral("\"multithreadrender\" \"multi"), QStringLiteral("\"checkfrustum\" \"multi")), true},
        {QStringLiteral("preferences") + sLine.mid(10), true},
        {QStringLiteral("setattribute") + sLine.mid(10), true},
        {sLine, false},
    };
    for (const auto &cCase : aCases)
    {
        // Setting the next command plays the line at once. That setting is itself recorded, which
        // is why the check after the loop accepts lines naming nextcommand.
        Kernel()->m_sNextCommand.SetValue(cCase.m_sLine, 0);
        EXPECT_EQ(p.multithreadrender.Value(), cCase.m_bExpected) << cCase.m_sLine.toStdString();
    }
    // Played back silently: nothing recorded, no step run for the key.
    for (const QString &sRecorded : RecordedLines())
        EXPECT_TRUE(sRecorded.startsWith(QStringLiteral("preference \"nextcommand\""))) << sRecorded.toStdString();

    // An unknown key is reported in the log under its second quoted name.
    test::LogCapture cLog;
    Kernel()->m_sNextCommand.SetValue(QStringLiteral("preference \"nope\" \"No Such Key\" \"1\""), 0);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Failed to set preference: No Such Key")));
}

// A folder from a script is held to the same conditions as one typed in, but a refusal goes to the
// log and the key keeps its value.
TEST_F(PreferenceChanges, PlayedBackFoldersPassTheDialogsChecks)
{
    Preferences &p = *m_pPreferences;
    const QString sTemp = p.temppath.Value();
    QFile cFile(m_cFolder.filePath(QStringLiteral("plain file")));
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.close();
    const QString sForeign = m_cFolder.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(sForeign));
    // Giving a folder to another user needs root. Without it the foreign folder case is left out
    // and one refusal is expected instead of two.
    const bool bCanGiveAway = ::geteuid() == 0 && ::chown(QFile::encodeName(sForeign).constData(), 65534, 65534) == 0;
    const auto Play = [](const QString &sFolder) {
        Kernel()->m_sNextCommand.SetValue(QStringLiteral("preference \"temppath\" \"temppath\" \"%1\"").arg(sFolder), 0);
    };

    test::LogCapture cLog;
    Play(cFile.fileName() + QStringLiteral("/Temp"));
    EXPECT_EQ(p.temppath.Value(), sTemp);
    if (bCanGiveAway)
    {
        // Root could write to this folder, so the refusal comes from its owner and not from its
        // permissions.
        Play(sForeign);
        EXPECT_EQ(p.temppath.Value(), sTemp) << "another user's folder";
    }
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Failed to set preference: temppath: ")), bCanGiveAway ? 2 : 1) << cLog.Text().toStdString();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral(" is not a writable folder of this user")));

    // A folder that does not exist yet is acceptable: it is created and then taken.
    const QString sMine = m_cFolder.filePath(QStringLiteral("new temp"));
    Play(sMine);
    EXPECT_EQ(p.temppath.Value(), sMine);
    EXPECT_TRUE(QFileInfo(sMine).isDir());
}

TEST_F(PreferenceChanges, RecordedTextsWithQuotesReplayWhole)
{
    Preferences &p = *m_pPreferences;
    // Ends in a backslash on purpose: written as it is, it would stand before the closing quote
    // and turn it into part of the text.
    const QString sValue = QStringLiteral("C:\\maps \"final\"\\");
    p.extoutputdir.SetValue(sValue, 0);
    const QString sLine = RecordedLines().value(0);
    EXPECT_EQ(sLine, "preference \"extoutputdir\" \"extoutputdir\" \"C:\\\\maps \\\"final\\\"\\\\\"");
    // Emptied so that the value checked next can come from the replay alone.
    p.extoutputdir = QString();
    Kernel()->m_sNextCommand.SetValue(sLine, 0);
    EXPECT_EQ(p.extoutputdir.Value(), sValue);

    // A line written without escapes keeps its backslashes.
    Kernel()->m_sNextCommand.SetValue(QStringLiteral("preference \"extoutputdir\" \"extoutputdir\" \"D:\\out\""), 0);
    EXPECT_EQ(p.extoutputdir.Value(), "D:\\out");
}
