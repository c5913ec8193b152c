/*
 * Checks how a Preferences node settles its folders when constructed, how it keeps them in the
 * paths file, and the helpers around this: environment lookup, settings search, folder copying and
 * the path dialog. Construction picks the settings and data folders, creates the sub-folders in a
 * fixed order while logging each, points the folder keys at them and writes the paths file. State
 * passes from one node to the next through files below the fixture's documents folder, so building
 * a second node plays the part of a later start. Variables, files and log captures must be in
 * place before the node they should affect.
 */
#include "PreferencesFolder.h"

#include "EnvironmentFolder.h"
#include "FolderCopy.h"
#include "foundation/DataDirectory.h"
#include "gui/dialogs/PathPreferences.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include "gui/GuiApplication.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

using namespace kalvex;

namespace {

struct PreferencesFolders : test::PreferencesFolder
{
    // Builds no node here, because the tests first set variables or start a log capture that
    // construction has to see.
    PreferencesFolders() { WriteNeutralTemplate(); }
};

// Gives an empty text if the file cannot be opened, so comparing with a non-empty text also proves
// that the file exists.
QString ReadText(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(cFile.readAll()) : QString();
}

// Creates the parent folders and replaces any earlier content. A failed ASSERT returns from this
// helper and marks the test as failed, but the calling test runs on.
void WriteText(const QString &sFile, const QString &sText)
{
    QDir().mkpath(QFileInfo(sFile).absolutePath());
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Text));
    cFile.write(sText.toUtf8());
}

// The log block expected for the six sub-folders of a data folder. As one text it also fixes their
// order and allows no other line in between.
QString CreatingLines(const QString &sData)
{
    QString sLines;
    for (const char *pName : {"Logs", "Plugins", "Temp", "Stamps", "Stencils", "Presets"})
        sLines += QStringLiteral("PREFS - Creating \"%1/%2\"\n").arg(sData, QLatin1String(pName));
    return sLines;
}

} // namespace

TEST_F(PreferencesFolders, FirstStartMakesTheFoldersAndRemembersThem)
{
    // Started before the node, since the lines are written during construction.
    test::LogCapture cLog;
    Preferences cPreferences;
    const QString sVersion = VersionFolder();
    const QString sData = sVersion + QStringLiteral("/data");

    EXPECT_EQ(cPreferences.m_dVersionFolder.path(), sVersion);
    EXPECT_EQ(cPreferences.settingspath.Value(), sVersion + QStringLiteral("/settings"));
    EXPECT_TRUE(QFileInfo(cPreferences.settingspath.Value()).isDir());
    EXPECT_EQ(cPreferences.datapath.Value(), sData);
    EXPECT_EQ(cPreferences.DefaultDataPath(), sData);
    EXPECT_TRUE(cLog.Text().contains(CreatingLines(sData))) << cLog.Text().toStdString();
    for (const char *pName : {"Logs", "Plugins", "Temp", "Stamps", "Stencils", "Presets"})
        EXPECT_TRUE(QFileInfo(sData + QLatin1Char('/') + QLatin1String(pName)).isDir()) << pName;

    // Four keys get a sub-folder of their own; the other five point at the data folder itself.
    const struct
    {
        // A reference to the node's own attribute, so the table must not outlive the node.
        const AttributeInstance<QString> &m_cKey;
        QString m_sValue;
    } aKeys[] = {{cPreferences.logpath, sData + "/Logs"},         {cPreferences.temppath, sData + "/Temp"},
                 {cPreferences.defaultstampdir, sData + "/Stamps"}, {cPreferences.defaultstencildir, sData + "/Stencils"},
                 {cPreferences.defaultkvxdir, sData},             {cPreferences.defaulttexturelayerdir, sData},
                 {cPreferences.texturepath, sData},               {cPreferences.defaultPSDdir, sData},
                 {cPreferences.defaultsavescreendir, sData}};
    for (const auto &cKey : aKeys)
        EXPECT_EQ(cKey.m_cKey.Value(), cKey.m_sValue) << cKey.m_cKey.ID().toStdString();
    // The program-wide data directory follows the node, not just the node's key.
    EXPECT_EQ(detail::DataDirectory(), sData);
    EXPECT_TRUE(cPreferences.tavrininstallpath.Value().isEmpty());
    EXPECT_FALSE(cPreferences.tavrininstallpath.Visible());

    // No dialog in a run without user: the defaults are taken and remembered at once.
    EXPECT_TRUE(cPreferences.pathschanged.Value());
    // Compared as a whole, which fixes the order of the five lines as well as their values.
    EXPECT_EQ(ReadText(sVersion + QStringLiteral("/paths")),
              QStringLiteral("SettingsPath: %1/settings\nDataPath: %2\nLangUI: <detect>\nLangHelp: <detect>\nLocale: <detect>\n")
                  .arg(sVersion, sData));
}

TEST_F(PreferencesFolders, LaterStartKeepsTheFoldersAndLogsEverySubFolderAgain)
{
    {
        Preferences cFirst;
        // A settings.sav in the settings folder is what makes the next node a later start; without
        // it the flag checked below would be set again.
        WriteText(cFirst.settingspath.Value() + QStringLiteral("/settings.sav"), QStringLiteral("x"));
    }
    const QString sPaths = ReadText(VersionFolder() + QStringLiteral("/paths"));
    // Begun after the first node is gone, so the count covers the second one alone.
    test::LogCapture cLog;
    Preferences cPreferences;
    EXPECT_FALSE(cPreferences.pathschanged.Value());
    // The folders exist by now, but each of the six is logged as on the first start.
    EXPECT_EQ(cLog.Text().count(QStringLiteral("PREFS - Creating")), 6);
    EXPECT_TRUE(cLog.Text().contains(CreatingLines(cPreferences.datapath.Value())));
    EXPECT_EQ(ReadText(VersionFolder() + QStringLiteral("/paths")), sPaths);
}

// The first node leaves its folders and paths file behind but no settings.sav, and that alone
// makes the second one a first start.
TEST_F(PreferencesFolders, MissingSettingsFileIsAFirstStartAgain)
{
    {
        Preferences cFirst;
    }
    Preferences cPreferences;
    EXPECT_TRUE(cPreferences.pathschanged.Value());
}

// The sub-folder name is appended unless the value already ends in it. "/opt/kx" and "/opt/kx/"
// both become "/opt/kx/data", with no doubled slash; "DATA" matches regardless of case and keeps
// its spelling; backslashes become slashes; a slash after a matching name stays.
TEST(EnvironmentFolder, ResolvesTheVariableToItsSubFolder)
{
    const struct
    {
        const char *m_pValue;
        const char *m_pResult;
    } aCases[] = {
        {"/opt/kx/data", "/opt/kx/data"}, {"/opt/kx", "/opt/kx/data"},       {"/opt/kx/", "/opt/kx/data"},
        {"/opt/kx/DATA", "/opt/kx/DATA"}, {"/opt\\kx\\data", "/opt/kx/data"}, {"/opt/kx/data/", "/opt/kx/data/"},
    };
    for (const auto &cCase : aCases)
    {
        qputenv("KALVEX_TEST_FOLDER", cCase.m_pValue);
        // A marker text: it must be replaced when the variable is set and survive when it is not.
        QString sResult = QStringLiteral("untouched");
        EXPECT_TRUE(EnvironmentFolder(sResult, "KALVEX_TEST_FOLDER", QStringLiteral("data")));
        EXPECT_EQ(sResult, QLatin1String(cCase.m_pResult)) << cCase.m_pValue;
    }
    // From here on the variable is missing: the function returns false and leaves the caller's
    // text alone, so a default put there beforehand is kept.
    qunsetenv("KALVEX_TEST_FOLDER");
    QString sResult = QStringLiteral("untouched");
    EXPECT_FALSE(EnvironmentFolder(sResult, "KALVEX_TEST_FOLDER", QStringLiteral("data")));
    EXPECT_EQ(sResult, "untouched");
}

TEST(EnvironmentFolderDeathTest, RelativeValueEndsTheProcessAfterTheWarning)
{
    // In this style the child process runs the test binary afresh up to this statement, instead of
    // continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, so the variable set in it does not reach the other tests. The
    // last argument is a regular expression matched against the child's error output.
    EXPECT_EXIT(
        {
            qputenv("KALVEX_DATA_PATH", "work/data");
            QString sResult;
            EnvironmentFolder(sResult, "KALVEX_DATA_PATH", QStringLiteral("data"));
        },
        testing::ExitedWithCode(255),
        "Warning: The environment variable KALVEX_DATA_PATH should specify an absolute path. Please correct it or delete it.");
}

TEST_F(PreferencesFolders, EnvironmentPicksTheSettingsAndDataFolders)
{
    const QString sRoot = m_cFolder.filePath(QStringLiteral("elsewhere"));
    // Both variables name the common parent folder, which does not exist yet. Each gets its own
    // sub-folder appended, and the slash at the end of the second makes no difference. The fixture
    // restores both after the test.
    qputenv("KALVEX_SETTINGS_PATH", sRoot.toUtf8());
    qputenv("KALVEX_DATA_PATH", (sRoot + QStringLiteral("/")).toUtf8());
    Preferences cPreferences;
    EXPECT_EQ(cPreferences.settingspath.Value(), sRoot + QStringLiteral("/settings"));
    EXPECT_EQ(cPreferences.datapath.Value(), sRoot + QStringLiteral("/data"));
    EXPECT_TRUE(QFileInfo(sRoot + QStringLiteral("/data/Stamps")).isDir());
    EXPECT_EQ(cPreferences.logpath.Value(), sRoot + QStringLiteral("/data/Logs"));
}

// The variable moves one folder out: Temp goes below the working folder and is not made in the
// data folder. Presets comes after Temp in the order of creation, so finding it shows that the
// rest is still made.
TEST_F(PreferencesFolders, WorkingFilesVariableKeepsTempOutOfTheDataFolder)
{
    const QString sWork = m_cFolder.filePath(QStringLiteral("work"));
    qputenv("KALVEX_WORKING_FILES_PATH", sWork.toUtf8());
    Preferences cPreferences;
    EXPECT_EQ(cPreferences.temppath.Value(), sWork + QStringLiteral("/Temp"));
    EXPECT_FALSE(QFileInfo::exists(cPreferences.datapath.Value() + QStringLiteral("/Temp")));
    EXPECT_TRUE(QFileInfo(cPreferences.datapath.Value() + QStringLiteral("/Presets")).isDir());
}

TEST_F(PreferencesFolders, SubFolderThatCannotBeMadeStopsTheRest)
{
    // A data folder below a plain file: not even "Logs" can be made.
    const QString sBlocker = m_cFolder.filePath(QStringLiteral("blocker"));
    WriteText(sBlocker, QStringLiteral("a file, not a folder"));
    // "blocker" is a file, so creating anything below it fails even for root.
    qputenv("KALVEX_DATA_PATH", (sBlocker + QStringLiteral("/data")).toUtf8());
    test::LogCapture cLog;
    Preferences cPreferences;
    EXPECT_TRUE(cLog.Text().contains(
        QStringLiteral("PREFS - Creating \"%1/data/Logs\"\nPREFS - Can't create \"%1/data/Logs\". Stopping.").arg(sBlocker)))
        << cLog.Text().toStdString();
    // Logs is the first of the six, and its failure ends the series; the other five are not even
    // tried.
    EXPECT_EQ(cLog.Text().count(QStringLiteral("PREFS - Creating")), 1);
    // Construction goes on.
    EXPECT_EQ(cPreferences.logpath.Value(), sBlocker + QStringLiteral("/data/Logs"));
}

// The value is trimmed on both sides, the key is not: " LangUI :de_DE" keeps the blanks around its
// key. Colons after the first belong to the value, so "C:/x:y" stays whole.
TEST(PreferencesPaths, ProcessLineSplitsAtTheFirstColon)
{
    const struct
    {
        const char *m_pLine;
        const char *m_pKey;
        const char *m_pValue;
    } aCases[] = {
        {"SettingsPath:   /a b/c  ", "SettingsPath", "/a b/c"},
        {"DataPath: C:/x:y", "DataPath", "C:/x:y"},
        {" LangUI :de_DE", " LangUI ", "de_DE"},
        {"no colon here", "", ""},
        {"Locale:", "Locale", ""},
    };
    for (const auto &cCase : aCases)
    {
        // Old content that must go: a line without a colon empties both texts rather than leaving
        // them as they were.
        QString sKey = QStringLiteral("old");
        QString sValue = QStringLiteral("old");
        Preferences::ProcessLine(QLatin1String(cCase.m_pLine), sKey, sValue);
        EXPECT_EQ(sKey, QLatin1String(cCase.m_pKey)) << cCase.m_pLine;
        EXPECT_EQ(sValue, QLatin1String(cCase.m_pValue)) << cCase.m_pLine;
    }
}

// LoadPaths returns true while the settings or data folder is still missing from the file and
// false once both lines name existing folders. Lines that cannot be used are passed over one by
// one, and the key keeps its value.
TEST_F(PreferencesFolders, PathsFileEntriesAreTakenWhenTheyNameFolders)
{
    test::ServiceFixture cServices;
    Preferences cPreferences;
    const QString sOther = m_cFolder.filePath(QStringLiteral("other settings"));
    QDir().mkpath(sOther);
    const QString sPathsFile = VersionFolder() + QStringLiteral("/paths");
    // Holds each case at once: a folder that does not exist followed by one that does, with blanks
    // to trim; a line without a colon and an empty one; a missing data folder; and LangHelp twice,
    // where the later es_ES wins.
    const QString sPaths = QStringLiteral("SettingsPath: /nowhere/at/all\n"
                                          "no colon on this line\n"
                                          "\n"
                                          "SettingsPath:   %1   \n"
                                          "DataPath: %2/missing\n"
                                          "LangUI: de_DE\n"
                                          "LangHelp: fr_FR\n"
                                          "Locale: it_IT\n"
                                          "LangHelp: es_ES\n")
                               .arg(sOther, m_cFolder.path());
    // Written after the node is built, because a first start writes this file itself.
    WriteText(sPathsFile, sPaths);
    const QString sData = cPreferences.datapath.Value();
    cServices.m_cApplication.m_aMessageBoxes.clear();
    // Emptied so that the single entry checked below is the one LoadPaths causes.
    cServices.m_cApplication.m_aInterfaceLanguages.clear();

    // The data folder is missing, so the paths file does not count as complete.
    EXPECT_TRUE(cPreferences.LoadPaths());
    EXPECT_EQ(cPreferences.settingspath.Value(), sOther);
    // The entry was refused, so the folder from construction is still there.
    EXPECT_EQ(cPreferences.datapath.Value(), sData);
    EXPECT_EQ(cPreferences.langui.Value(), "de_DE");
    EXPECT_EQ(cPreferences.langhelp.Value(), "es_ES");
    EXPECT_EQ(cPreferences.locale.Value(), "it_IT");
    EXPECT_EQ(cServices.m_cApplication.m_aInterfaceLanguages, QStringList{QStringLiteral("de_DE")});
    // Languages read from the file neither tell the user nor write the file.
    EXPECT_TRUE(cServices.m_cApplication.m_aMessageBoxes.empty());
    EXPECT_EQ(ReadText(sPathsFile), sPaths);
    // Must be down again after loading, otherwise later language changes would be treated as read
    // from the file.
    EXPECT_FALSE(cPreferences.m_bLoadingPaths);

    // Both folders named and present: complete.
    WriteText(sPathsFile, QStringLiteral("DataPath: %1\nSettingsPath: %2\n").arg(sData, sOther));
    EXPECT_FALSE(cPreferences.LoadPaths());

    // Written back in the fixed order, values as they are now.
    cPreferences.SavePaths();
    EXPECT_EQ(ReadText(sPathsFile),
              QStringLiteral("SettingsPath: %1\nDataPath: %2\nLangUI: de_DE\nLangHelp: es_ES\nLocale: it_IT\n").arg(sOther, sData));
}

// Folders named like "Old 1.0" or "Version 1.05" are skipped with everything below them, while
// "V2" is searched. The steps build on each other: first there is nothing to find, then a match in
// a sub-folder, then one in the folder itself that takes precedence.
TEST_F(PreferencesFolders, FindSettingsSkipsOldVersionsAndLinks)
{
    const QString sRoot = m_cFolder.filePath(QStringLiteral("search"));
    WriteText(sRoot + QStringLiteral("/Old 1.0/settings.sav"), QStringLiteral("x"));
    WriteText(sRoot + QStringLiteral("/Version 1.05/deeper/settings.sav"), QStringLiteral("x"));
    // A link back up would make the search endless if it were followed.
    ASSERT_TRUE(QFile::link(sRoot, sRoot + QStringLiteral("/loop")));
    EXPECT_EQ(Preferences::FindSettings(sRoot), QString());

    WriteText(sRoot + QStringLiteral("/V2/settings.sav"), QStringLiteral("x"));
    EXPECT_EQ(Preferences::FindSettings(sRoot), sRoot + QStringLiteral("/V2"));
    // The folder itself is searched first.
    WriteText(sRoot + QStringLiteral("/settings.sav"), QStringLiteral("x"));
    EXPECT_EQ(Preferences::FindSettings(sRoot), sRoot);
}

// Copies the files directly inside a folder, in order of name, and leaves sub-folders out. The log
// gives the target by its last name, "empty", not by its full path.
TEST_F(PreferencesFolders, CopyDirFilesWithRequireEmptyCopiesOnlyIntoAnEmptyFolder)
{
    const QString sSource = m_cFolder.filePath(QStringLiteral("frames"));
    // Written before a.png, so the order in the log comes from sorting and not from creation.
    WriteText(sSource + QStringLiteral("/b.png"), QStringLiteral("B"));
    WriteText(sSource + QStringLiteral("/a.png"), QStringLiteral("A"));
    QDir().mkpath(sSource + QStringLiteral("/sub"));
    const QString sEmpty = m_cFolder.filePath(QStringLiteral("empty"));
    QDir().mkpath(sEmpty);
    {
        test::LogCapture cLog;
        EXPECT_TRUE(QCopyDirFiles(sSource, sEmpty, true));
        EXPECT_EQ(cLog.Text(), QStringLiteral("Copying files from dir \"%1\" to dir \"%2\"\n"
                                              "   Copying \"a.png\" to \"empty\".\n"
                                              "   Copying \"b.png\" to \"empty\".\n")
                                   .arg(sSource, sEmpty));
        EXPECT_EQ(ReadText(sEmpty + QStringLiteral("/b.png")), "B");
        EXPECT_FALSE(QFileInfo::exists(sEmpty + QStringLiteral("/sub")));
    }

    const QString sHolding = m_cFolder.filePath(QStringLiteral("holding"));
    WriteText(sHolding + QStringLiteral("/old.png"), QStringLiteral("old"));
    {
        test::LogCapture cLog;
        EXPECT_FALSE(QCopyDirFiles(sSource, sHolding, true));
        // The refusal comes before any file is touched: no copying line is logged and the folder
        // still holds old.png alone.
        EXPECT_EQ(cLog.Text(), QStringLiteral("Copying files from dir \"%1\" to dir \"%2\"\n    \"holding\" is not empty. Stopping.")
                                   .arg(sSource, sHolding));
        EXPECT_EQ(QDir(sHolding).entryList(QDir::Files), QStringList{QStringLiteral("old.png")});
    }
    {
        // Without the flag an existing file of the same name stops the copy.
        WriteText(sHolding + QStringLiteral("/b.png"), QStringLiteral("kept"));
        test::LogCapture cLog;
        EXPECT_FALSE(QCopyDirFiles(sSource, sHolding, false));
        // The copy runs file by file: a.png has its line before b.png stops the run. The reason
        // logged after the colon is left open here.
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("   Copying \"a.png\" to \"holding\".\n   Copying \"b.png\" to \"holding\": ")))
            << cLog.Text().toStdString();
        EXPECT_TRUE(cLog.Text().endsWith(QStringLiteral(". Stopping.\n")));
        EXPECT_EQ(ReadText(sHolding + QStringLiteral("/b.png")), "kept");
    }
}

// The parent folder "missing" does not exist and is not created on the way, so making "deeper"
// fails and the copy ends there.
TEST_F(PreferencesFolders, CopyDirFilesCannotCreateTheTarget)
{
    const QString sSource = m_cFolder.filePath(QStringLiteral("frames"));
    WriteText(sSource + QStringLiteral("/a.png"), QStringLiteral("A"));
    const QString sTarget = m_cFolder.filePath(QStringLiteral("missing/deeper"));
    test::LogCapture cLog;
    EXPECT_FALSE(QCopyDirFiles(sSource, sTarget, true));
    EXPECT_TRUE(cLog.Text().endsWith(QStringLiteral("    Can't create \"%1\". Stopping.").arg(sTarget)));
}

// Files of a folder are copied before its sub-folders are entered, and the expected log follows
// that order.
TEST_F(PreferencesFolders, CopyDirDeepCopiesTheTreeWithoutFollowingLinks)
{
    const QString sSource = m_cFolder.filePath(QStringLiteral("tree"));
    WriteText(sSource + QStringLiteral("/top.txt"), QStringLiteral("top"));
    WriteText(sSource + QStringLiteral("/sub/inner.txt"), QStringLiteral("inner"));
    // Points from the sub-folder back to the top, so following it would copy the tree into itself
    // without end.
    ASSERT_TRUE(QFile::link(sSource, sSource + QStringLiteral("/sub/back")));
    const QString sTarget = m_cFolder.filePath(QStringLiteral("copy"));
    test::LogCapture cLog;
    EXPECT_TRUE(QCopyDirDeep(sSource, sTarget));
    EXPECT_EQ(ReadText(sTarget + QStringLiteral("/sub/inner.txt")), "inner");
    EXPECT_FALSE(QFileInfo::exists(sTarget + QStringLiteral("/sub/back/top.txt")));
    // The link has no line of its own; "sub" is the one folder entered. Its last line names the
    // target "sub", again by its last name.
    EXPECT_EQ(cLog.Text(), QStringLiteral("QCopyDirDeep: Copying dir \"%1\" to \"%2\" \n"
                                          "Copying files from dir \"%1\" to dir \"%2\"\n"
                                          "   Copying \"top.txt\" to \"copy\".\n"
                                          "- QCopyDirDeep: Iterating: copy \"%1/sub\" to \"%2/sub\"\n"
                                          "QCopyDirDeep: Copying dir \"%1/sub\" to \"%2/sub\" \n"
                                          "Copying files from dir \"%1/sub\" to dir \"%2/sub\"\n"
                                          "   Copying \"inner.txt\" to \"sub\".\n")
                               .arg(sSource, sTarget));
}

// The check has side effects: a missing folder is created, and the file used to try out writing is
// gone afterwards. A folder that cannot be made counts as one that does not exist, as does an
// empty path.
TEST_F(PreferencesFolders, PathDialogChecksTheDataFolder)
{
    const QString sFile = m_cFolder.filePath(QStringLiteral("plain file"));
    WriteText(sFile, QStringLiteral("x"));
    const QString sNew = m_cFolder.filePath(QStringLiteral("new data"));
    const struct
    {
        QString m_sFolder;
        const char *m_pProblem;
    } aCases[] = {
        {m_cFolder.path(), ""},
        {sNew, ""},
        {sFile + QStringLiteral("/data"), "Data directory does not exist!"},
        {QString(), "Data directory does not exist!"},
        // Nobody may create files there.
        {QStringLiteral("/proc/self"), "Data directory cannot be written!"},
    };
    for (const auto &cCase : aCases)
        EXPECT_EQ(GUI::PathPreferences::CheckDataFolder(cCase.m_sFolder), QLatin1String(cCase.m_pProblem))
            << cCase.m_sFolder.toStdString();
    EXPECT_TRUE(QFileInfo(sNew).isDir());
    EXPECT_FALSE(QFileInfo::exists(sNew + QStringLiteral("/test.tmp")));
}

TEST_F(PreferencesFolders, PathDialogTakesTheChoicesOnlyForAUsableFolder)
{
    // Qt needs an application object before the first widget, and the dialogs below are widgets.
    test::GuiApplication();
    test::ServiceFixture cServices;
    // List 0 holds the interface languages, list 1 the help languages. With one entry in each, the
    // dialog's choice is settled without user input.
    cServices.m_cApplication.SetLanguageList(0, {{QStringLiteral("Deutsch (Deutschland)"), QStringLiteral("de_DE")}});
    cServices.m_cApplication.SetLanguageList(1, {{QStringLiteral("Français (France)"), QStringLiteral("fr_FR")}});
    Preferences cPreferences;
    const QString sData = cPreferences.datapath.Value();
    cServices.m_cApplication.m_aMessageBoxes.clear();
    {
        GUI::PathPreferences cDialog(cPreferences);
        cDialog.OnOK();
        EXPECT_EQ(cDialog.result(), QDialog::Accepted);
        EXPECT_EQ(cPreferences.datapath.Value(), sData);
        EXPECT_EQ(cPreferences.langui.Value(), "de_DE");
        EXPECT_EQ(cPreferences.langhelp.Value(), "fr_FR");
        // The locale takes the interface language, de_DE, not the help language.
        EXPECT_EQ(cPreferences.locale.Value(), "de_DE");
        EXPECT_TRUE(cServices.m_cApplication.m_aMessageBoxes.empty()) << "no language notice while the dialog lives";
    }
    // Second half: the data path now names a plain file, so pressing OK must not accept the
    // dialog.
    const QString sFile = m_cFolder.filePath(QStringLiteral("plain file"));
    WriteText(sFile, QStringLiteral("x"));
    // Plain assignment puts the unusable path in place without running the steps of an ordinary
    // change.
    cPreferences.datapath = sFile;
    cServices.m_cApplication.m_aMessageBoxes.clear();
    GUI::PathPreferences cDialog(cPreferences);
    cDialog.OnOK();
    EXPECT_NE(cDialog.result(), QDialog::Accepted);
    // Must hold before the entry is read; a single box also shows that the failed attempt adds no
    // language notice.
    ASSERT_EQ(cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    EXPECT_EQ(cServices.m_cApplication.m_aMessageBoxes[0].m_eType, Kernel::mtCritical);
    EXPECT_EQ(cServices.m_cApplication.m_aMessageBoxes[0].m_sText, "Data directory cannot be written!");
}
