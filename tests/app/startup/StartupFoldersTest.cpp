/*
 * Tests the folders start-up settles on (temporary, working and benchmark) and the dialogue that
 * defines a new test. Tables of cases set up environment variables or a temporary folder tree,
 * call one function and compare the resulting path or log text. Environment and current folder
 * belong to the whole process, so the tests that change them set them back or clear them
 * afterwards. The definition tests also need a StartupRun, whose services answer the questions.
 */
#include "app/StartupFolders.h"
#include "app/TestDefinition.h"
#include "FakeStartupServices.h"
#include "support/LogCapture.h"

#include "ApplicationResources.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Sets the two folder variables for its lifetime (a null value: unset).
struct FolderVariables
{
    // Both variables are written every time, so a null clears whatever the surrounding environment
    // had set.
    FolderVariables(const char *pData, const char *pWorking)
    {
        Set("KALVEX_DATA_PATH", pData);
        Set("KALVEX_WORKING_FILES_PATH", pWorking);
    }
    ~FolderVariables()
    {
        qunsetenv("KALVEX_DATA_PATH");
        qunsetenv("KALVEX_WORKING_FILES_PATH");
    }
    static void Set(const char *pName, const char *pValue)
    {
        if (pValue)
            qputenv(pName, pValue);
        else
            qunsetenv(pName);
    }
};

void Touch(const QString &sPath)
{
    // Opening a file for writing does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(sPath).path());
    QFile(sPath).open(QIODevice::WriteOnly);
}

} // namespace

TEST(StartupFolders, TemporaryFolderFromTheEnvironment)
{
    struct Case
    {
        const char *pData;
        const char *pWorking;
        const char *pExpected;
    };
    // The working path wins over the data path, and without either the documents folder is used. A
    // final "data" or "temp" is recognised in any case and not added again: "/d" becomes
    // "/d/data/Temp", while "/d/Data/" only gets "/Temp" appended, which gives the double slash.
    const Case aCases[] = {
        {nullptr, nullptr, "/docs/Kalvex/V-x64/data/Temp"},
        {"/d", nullptr, "/d/data/Temp"},
        {"/d/Data/", nullptr, "/d/Data//Temp"},
        {nullptr, "/w", "/w/Temp"},
        {nullptr, "/w/temp", "/w/temp"},
        {"/d", "/w", "/w/Temp"},
    };
    for (const Case &c : aCases)
    {
        // Lives for one pass of the loop, so the variables are cleared before the next case sets
        // its own.
        const FolderVariables cVariables(c.pData, c.pWorking);
        EXPECT_EQ(detail::StartupTemporaryFolder(QStringLiteral("/docs/Kalvex"), QStringLiteral("V-x64")),
                  QString::fromLatin1(c.pExpected))
            << (c.pData ? c.pData : "-") << " " << (c.pWorking ? c.pWorking : "-");
    }
}

TEST(StartupFolders, TemporaryFolderIsMadeForItsOwnerOrAWarningShown)
{
    QTemporaryDir cRoot;
    // Neither "a" nor "Temp" exists yet, so both levels have to be created.
    const QString sFolder = cRoot.filePath(QStringLiteral("a/Temp"));
    EXPECT_TRUE(detail::MakeTemporaryFolder(sFolder));
    // The two masks leave 0x00FF, the bits for group and others; the owner and user bits are not
    // looked at.
    EXPECT_EQ(QFile::permissions(sFolder) & 0x0FFF & ~QFileDevice::Permissions(0x7700),
              QFileDevice::Permissions()); // nothing for group or others

    // A plain file in the place of the parent folder makes creation fail whatever rights the test
    // runs with.
    Touch(cRoot.filePath(QStringLiteral("file")));
    const QString sImpossible = cRoot.filePath(QStringLiteral("file/Temp"));
    test::LogCapture cLog;
    EXPECT_FALSE(detail::MakeTemporaryFolder(sImpossible));
    EXPECT_EQ(cLog.Text(), QStringLiteral("Warning: Failed to create the %1 folder.\nIt may affect the interop between "
                                          "Kalvex and other suite applications.\n")
                               .arg(sImpossible));
}

TEST(StartupFolders, WorkingFolderHoldsTheDefaultCube)
{
    struct Case
    {
        bool bCubeInCurrent;
        bool bCubeInApplication;
        bool bWorkDir;
        const char *pExpected; ///< relative to the root
    };
    // The order of the search: the current folder if it holds the cube, then the application's
    // folder if it does, then "work dir", which only has to exist. With none of these, the
    // application's folder is used even without a cube.
    const Case aCases[] = {{true, true, true, "current"},
                           {false, true, true, "bin"},
                           {false, false, true, "work dir"},
                           {false, false, false, "bin"}};
    const QString sPrevious = QDir::currentPath();
    for (const Case &c : aCases)
    {
        QTemporaryDir cRoot;
        // The temporary path may contain symbolic links, so both sides of the comparison are made
        // canonical.
        const QString sRoot = QDir(cRoot.path()).canonicalPath();
        QDir().mkpath(sRoot + QStringLiteral("/current"));
        QDir().mkpath(sRoot + QStringLiteral("/bin"));
        if (c.bCubeInCurrent)
            Touch(sRoot + QStringLiteral("/current/Meshes/Cube.kvx"));
        if (c.bCubeInApplication)
            Touch(sRoot + QStringLiteral("/bin/Meshes/Cube.kvx"));
        if (c.bWorkDir)
            QDir().mkpath(sRoot + QStringLiteral("/work dir"));
        QDir::setCurrent(sRoot + QStringLiteral("/current"));
        detail::SettleWorkingFolder(sRoot + QStringLiteral("/bin"));
        EXPECT_EQ(QDir::current().canonicalPath(), sRoot + QLatin1Char('/') + QLatin1String(c.pExpected));
    }
    QDir::setCurrent(sPrevious);
}

TEST(StartupFolders, BenchmarkFolderNamesTimeAndDate)
{
    QTemporaryDir cStart;
    // A fixed moment with one-digit hour, minute and second, to show the padding: 9:05:07 becomes
    // "09-05-07".
    const QDateTime cNow(QDate(2026, 12, 17), QTime(9, 5, 7));
    const QString sPrevious = QDir::currentPath();
    const QString sFolder = detail::MakeBenchmarkFolder(QStringLiteral("run [DATE] [TIME]"), cStart.path(), cNow);
    const QString sExpected = cStart.filePath(QStringLiteral("run %1 09-05-07").arg(cNow.date().toString(Qt::TextDate)));
    EXPECT_EQ(sFolder, sExpected);
    EXPECT_TRUE(QDir(sExpected).exists());
    // Making the folder must not make it current.
    EXPECT_EQ(QDir::currentPath(), sPrevious);
}

TEST(TestDefinition, AsksForTheTestAndWritesItsDefinition)
{
    QTemporaryDir cRoot;
    const QString sApplication = cRoot.filePath(QStringLiteral("a/b/c/d/bin"));
    const QString sTests = detail::TestFolder(sApplication);
    struct Case
    {
        bool bFolder;
        QStringList aAnswers;
        const char *pBox; ///< the box's text before the folder; null: none
    };
    // The case without a folder has to come first: later cases create it, and it stays for the
    // rest of the test. The answers are the test's name, then its category; cancelling either
    // shows no box, while an empty text does.
    const Case aCases[] = {
        {false, {}, "The test dir doesn't exist, check main around line 840. \n "},
        {true, {QStringLiteral("<cancel>")}, nullptr},
        {true, {QString()}, "Empty test name is not accepted"},
        {true, {QStringLiteral("t"), QStringLiteral("<cancel>")}, nullptr},
        {true, {QStringLiteral("t"), QString()}, "Empty Categroy is not accepted"},
    };
    for (const Case &c : aCases)
    {
        if (c.bFolder)
            QDir().mkpath(sTests);
        test::StartupRun cRun; // installs the services that answer
        cRun.m_cServices.m_aAnswers = c.aAnswers;
        test::LogCapture cLog;
        detail::StartupOptions cOptions;
        EXPECT_FALSE(detail::CreateTestDefinition(sApplication, cOptions));
        EXPECT_FALSE(cOptions.testRecording);
        // The whole log is compared, so a cancelled question must leave it empty.
        EXPECT_EQ(cLog.Text(), c.pBox ? QStringLiteral("Error: ") + QLatin1String(c.pBox) + sTests + QLatin1Char('\n') : QString());
    }

    test::StartupRun cRun;
    cRun.m_cServices.m_aAnswers = {QStringLiteral("brush stroke"), QStringLiteral("sculpt")};
    test::LogCapture cLog;
    detail::StartupOptions cOptions;
    EXPECT_TRUE(detail::CreateTestDefinition(sApplication, cOptions));
    EXPECT_TRUE(cOptions.testRecording);
    // The space in the name is kept, and the path joins directly, so the test folder must end in a
    // slash.
    EXPECT_EQ(cOptions.scriptFile, sTests + QStringLiteral("brush stroke.kalvexscript"));
    const QString sFile = QFileInfo(sTests + QStringLiteral("brush stroke.test")).absoluteFilePath();
    EXPECT_EQ(cLog.Text(), QStringLiteral("Creating test file %1\n").arg(sFile));
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QJsonObject cTest = QJsonDocument::fromJson(cFile.readAll()).object();
    // The stored command line names the script by a relative path, whereas the options of the
    // current run hold the path inside the test folder.
    EXPECT_EQ(cTest.value(QStringLiteral("arguments")).toString(),
              QStringLiteral("-benchmark kalvexacceptance/tests/brush stroke.kalvexscript -benchmarkfolder ."));
    EXPECT_EQ(cTest.value(QStringLiteral("categories")).toVariant().toStringList(), QStringList{QStringLiteral("sculpt")});
}
