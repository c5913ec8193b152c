/*
 * Checks how a newly started instance looks for another one and then imports a file itself,
 * refuses it or passes it on through the command port file. A fake process folder replaces /proc,
 * so the result does not hang on what else runs on the machine. The tests enter processes there,
 * pass its path to the functions under test and read back the lines left in the port. Temporary
 * folders keep that port and its lock apart from a real one.
 */
#include "app/CommandPortFile.h"
#include "app/SecondInstance.h"
#include "subdivision/InstanceSuffix.h"
#include "support/FakeProcFolder.h"
#include "support/LogCapture.h"

#include "ApplicationResources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLockFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kalvex;
using detail::ImportOutcome;

namespace {

// Returns the full path of a new, empty file. That an empty x.pqx is accepted also shows that the
// import check does not look at the contents.
QString MakeFile(const QTemporaryDir &cFolder, const QString &sName)
{
    QFile cFile(cFolder.filePath(sName));
    EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
    return cFile.fileName();
}

// A port that does not exist and one without a byte both read as empty; either way no request was
// appended.
QByteArray ReadPort(const QTemporaryDir &cTemp)
{
    QFile cFile(cTemp.filePath(QStringLiteral("fakeCommandPort")));
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

// A process folder in which this process runs "kalvex", with a tool whose name merely
// contains it (pid 2), and two other instances reached through different names (pids 9 and 40).
struct InstancesFixture
{
    InstancesFixture()
    {
        const QString sProgram = m_cProc.AddProgram(QStringLiteral("kalvex"));
        m_cProc.AddProcess(QCoreApplication::applicationPid(), sProgram);
        m_cProc.AddProcess(2, m_cProc.AddProgram(QStringLiteral("kalvex_tests")));
    }
    void AddOtherInstances()
    {
        const QString sProgram = m_cProc.Path() + QStringLiteral("/programs/kalvex");
        // Entered before 9, and "40" also sorts before "9" as text, so a test that expects 9 fits
        // numeric order and neither of these.
        m_cProc.AddProcess(40, sProgram);
        m_cProc.AddProcess(9, m_cProc.AddAlias(sProgram, QStringLiteral("kalvex-link")));
    }
    test::FakeProcFolder m_cProc;
};

} // namespace

TEST(SecondInstance, ImportFileChecks)
{
    QTemporaryDir cFolder;
    const QString sPrefix = QStringLiteral("Import Error \n");
    struct Case
    {
        QString sFile;
        QString sProblem; ///< %1: the absolute path; empty: accepted
    };
    // The folder has no pqx suffix either, yet it is reported as not being a file, so that check
    // comes before the one of the format. The case of the suffix does not matter, and in x.pqx.zip
    // the last suffix decides.
    const Case aCases[] = {
        {MakeFile(cFolder, QStringLiteral("x.pqx")), QString()},
        {MakeFile(cFolder, QStringLiteral("x.Pqx")), QString()},
        {MakeFile(cFolder, QStringLiteral("x.pqx.zip")), QStringLiteral("%1 is not pqx format.\n ")},
        {cFolder.filePath(QStringLiteral("missing.pqx")), QStringLiteral("%1 does not exist.\n")},
        {cFolder.path(), QStringLiteral("%1 is not a file.\n")},
    };
    for (const Case &c : aCases)
    {
        const QString sExpected = c.sProblem.isEmpty() ? QString() : sPrefix + c.sProblem.arg(c.sFile);
        EXPECT_EQ(detail::ImportFileProblem(c.sFile), sExpected) << c.sFile.toStdString();
    }
    if (geteuid() != 0) // the superuser reads every file
    {
        const QString sLocked = MakeFile(cFolder, QStringLiteral("locked.pqx"));
        // Takes the read right even from the owner. Deleting the file needs rights on its folder,
        // so cFolder can still clean up.
        QFile::setPermissions(sLocked, QFileDevice::WriteOwner);
        EXPECT_EQ(detail::ImportFileProblem(sLocked), sPrefix + QStringLiteral("%1 is not readable.\n").arg(sLocked));
    }
}

TEST(SecondInstance, OtherInstanceIsOurExecutableAsTheInstanceSuffixFindsIt)
{
    InstancesFixture cFixture;
    const QString sProc = cFixture.m_cProc.Path();
    const long long iOwnPid = QCoreApplication::applicationPid();
    // A marker that must survive a search without a find: the pid is written when another instance
    // is found.
    uint32_t iOther = 0xFFFFFFFFu;
    EXPECT_TRUE(detail::IsOnlyInstance(&iOther, sProc));
    EXPECT_EQ(iOther, 0xFFFFFFFFu);
    EXPECT_EQ(detail::ScanInstanceSuffix(sProc, iOwnPid), QString());

    cFixture.AddOtherInstances();
    EXPECT_FALSE(detail::IsOnlyInstance(&iOther, sProc));
    EXPECT_EQ(iOther, 9u); // the first in list order
    EXPECT_EQ(detail::ScanInstanceSuffix(sProc, iOwnPid), QStringLiteral(".%1").arg(iOwnPid));
}

TEST(SecondInstance, OnlyInstancesOfThisUserWithThisDataFolderCount)
{
    InstancesFixture cFixture;
    const QString sProc = cFixture.m_cProc.Path();
    const QString sProgram = sProc + QStringLiteral("/programs/kalvex");
    QFile cOwn(QStringLiteral("/proc/self/environ"));
    ASSERT_TRUE(cOwn.open(QIODevice::ReadOnly));
    QByteArray aOwn = cOwn.readAll();
    // Our environment with KALVEX_WORKING_FILES_PATH set to another folder.
    QByteArray aElsewhere;
    // Entries in environ end with a zero byte, so the split leaves an empty last piece, which is
    // skipped. An inherited entry for the data folder is dropped, so that the one added below
    // stands alone.
    for (const QByteArray &aEntry : aOwn.split('\0'))
        if (!aEntry.isEmpty() && !aEntry.startsWith("KALVEX_WORKING_FILES_PATH="))
            aElsewhere += aEntry + '\0';
    aElsewhere += QByteArray("KALVEX_WORKING_FILES_PATH=/elsewhere") + '\0';
    cFixture.m_cProc.AddProcess(30, sProgram, QByteArray(), aElsewhere);
    // A non-null empty array stands for an empty environment. Pid 33 below leaves the argument out
    // and counts as an instance.
    cFixture.m_cProc.AddProcess(31, sProgram, QByteArray(), QByteArray(""));
    if (::geteuid() == 0)
    {
        cFixture.m_cProc.AddProcess(32, sProgram);
        ASSERT_EQ(::chown(QFile::encodeName(sProc + QStringLiteral("/32")).constData(), 65534, 65534), 0);
    }
    EXPECT_TRUE(detail::IsOnlyInstance(nullptr, sProc)) << "another data folder, an empty environment, another user";

    // The counter-check: the same program without a differing user or folder is found, so the
    // result above came from those differences.
    cFixture.m_cProc.AddProcess(33, sProgram);
    uint32_t iOther = 0;
    EXPECT_FALSE(detail::IsOnlyInstance(&iOther, sProc));
    EXPECT_EQ(iOther, 33u);
}

TEST(SecondInstance, ImportSwitchRefusesImportsHereOrHandsOff)
{
    QTemporaryDir cFiles;
    QTemporaryDir cTemp;
    const QString sFile = MakeFile(cFiles, QStringLiteral("scene.PQX"));
    InstancesFixture cFixture;
    test::LogCapture cLog;

    QString sImport;
    const QString sZip = MakeFile(cFiles, QStringLiteral("a.zip"));
    EXPECT_EQ(detail::HandleImportSwitch(sZip, cTemp.path(), sImport, cFixture.m_cProc.Path()), ImportOutcome::Refused);
    EXPECT_TRUE(cLog.Text().contains(ApplicationTitle() + QStringLiteral(": Import Error \n") + sZip + " is not pqx format."));
    EXPECT_TRUE(sImport.isEmpty());

    EXPECT_EQ(detail::HandleImportSwitch(sFile, cTemp.path(), sImport, cFixture.m_cProc.Path()), ImportOutcome::ImportHere);
    EXPECT_EQ(sImport, sFile);
    EXPECT_TRUE(ReadPort(cTemp).isEmpty());

    cFixture.AddOtherInstances();
    // The import above left its path here; clearing it lets the check below show that a hand-off
    // sets no path.
    sImport.clear();
    // The receiving instance may run in another working folder, so the request has to carry the
    // absolute path: both calls must append the same line.
    const QString sRelative = QDir::current().relativeFilePath(sFile);
    EXPECT_EQ(detail::HandleImportSwitch(sRelative, cTemp.path(), sImport, cFixture.m_cProc.Path()),
              ImportOutcome::HandedOff);
    EXPECT_EQ(detail::HandleImportSwitch(sFile, cTemp.path(), sImport, cFixture.m_cProc.Path()), ImportOutcome::HandedOff);
    EXPECT_TRUE(sImport.isEmpty());
    const QByteArray aLine = "-import 9 " + sFile.toLocal8Bit() + '\n';
    EXPECT_EQ(ReadPort(cTemp), aLine + aLine);

    // A port that cannot be opened: this instance imports the file itself.
    cLog.Clear();
    EXPECT_EQ(detail::HandleImportSwitch(sFile, cTemp.filePath(QStringLiteral("missing")), sImport,
                                         cFixture.m_cProc.Path()),
              ImportOutcome::ImportHere);
    EXPECT_EQ(sImport, sFile);
    EXPECT_EQ(cLog.Text(), QStringLiteral("commandPort open failed -- using this new kalvex instance..."));

    // A temporary folder others may write: nothing is appended there.
    cLog.Clear();
    ASSERT_TRUE(QFile::setPermissions(cTemp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::WriteOther | QFileDevice::ExeOther));
    EXPECT_EQ(detail::HandleImportSwitch(sFile, cTemp.path(), sImport, cFixture.m_cProc.Path()), ImportOutcome::ImportHere);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("The command port is off: the folder %1 is writable by other users.").arg(cTemp.path())));
    EXPECT_EQ(ReadPort(cTemp), aLine + aLine);
}

TEST(SecondInstance, RequestWaitsForThePortLock)
{
    QTemporaryDir cTemp;
    // Sender and reader have to agree on this name, the port's path with ".lock" appended.
    QLockFile cReader(cTemp.filePath(QStringLiteral("fakeCommandPort.lock")));
    ASSERT_TRUE(cReader.lock());
    // The lock is held by this very process, so it is never stale: the sender gives up.
    EXPECT_FALSE(detail::AppendImportRequest(detail::CommandPortPath(cTemp.path()), 7, QStringLiteral("/a.pqx")));
    cReader.unlock();
    EXPECT_TRUE(detail::AppendImportRequest(detail::CommandPortPath(cTemp.path()), 7, QStringLiteral("/a b.pqx")));
    // A line break in the path would end the request and begin a second one, so it is refused and
    // nothing is written. Spaces need no quotes, since the path runs to the end of the line.
    EXPECT_FALSE(detail::AppendImportRequest(detail::CommandPortPath(cTemp.path()), 7, QStringLiteral("/x\n-import 7 /etc/y.pqx")));
    EXPECT_EQ(ReadPort(cTemp), QByteArray("-import 7 /a b.pqx\n"));
}
