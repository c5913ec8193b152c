/*
 * Checks how a process finds another one running the same executable and marks itself with a dot
 * and its own process id. The first test scans a made-up process folder, so ids and programs are
 * fixed; the second forks a real child and uses the live system.
 */
#include "subdivision/InstanceSuffix.h"
#include "support/FakeProcFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalvex;

TEST(InstanceSuffix, NamesThisProcessWhenAnotherRunsTheSameExecutable)
{
    // Two distinct program files, and a second name (a link) for the first.
    QTemporaryDir cPrograms;
    const QString sProgram = cPrograms.filePath(QStringLiteral("kalvex"));
    const QString sOther = cPrograms.filePath(QStringLiteral("other"));
    const QString sAlias = cPrograms.filePath(QStringLiteral("alias"));
    for (const QString &sFile : {sProgram, sOther})
    {
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(sFile.toUtf8());
    }
    ASSERT_TRUE(QFile::link(sProgram, sAlias));

    test::FakeProcFolder cProc;
    cProc.AddProcess(100, sProgram);
    cProc.AddProcess(200, sOther);
    // An entry whose name is not a process id must not upset the scan.
    QDir(cProc.Path()).mkpath(QStringLiteral("self"));
    EXPECT_EQ(detail::ScanInstanceSuffix(cProc.Path(), 100), QString());
    // The link leads to the same program file, so 300 counts as a second instance of 100 although
    // the path differs, while 200 stays alone.
    cProc.AddProcess(300, sAlias);
    EXPECT_EQ(detail::ScanInstanceSuffix(cProc.Path(), 100), QStringLiteral(".100"));
    EXPECT_EQ(detail::FindOtherInstance(cProc.Path(), 100), 300) << "the process a second start hands its file to";
    EXPECT_EQ(detail::ScanInstanceSuffix(cProc.Path(), 200), QString());
    EXPECT_EQ(detail::FindOtherInstance(cProc.Path(), 200), 0);
    // A process whose executable cannot be examined answers nothing.
    EXPECT_EQ(detail::ScanInstanceSuffix(cProc.Path(), 999), QString());
}

TEST(InstanceSuffix, FindsASecondRunningInstanceInTheProcessFolder)
{
    const pid_t iChild = fork();
    ASSERT_GE(iChild, 0);
    if (iChild == 0)
    {
        // The child only has to exist, as a copy of this test program, until it is killed.
        pause();
        _exit(0);
    }
    // The suffix is shared by the whole process, so it is put back for later tests.
    const QString sPrevious = detail::InstanceSuffix();
    EXPECT_EQ(detail::InitInstanceSuffix(), QStringLiteral(".%1").arg(getpid()));
    EXPECT_EQ(detail::InstanceSuffix(), QStringLiteral(".%1").arg(getpid()));
    kill(iChild, SIGKILL);
    waitpid(iChild, nullptr, 0);
    detail::SetInstanceSuffix(sPrevious);
    EXPECT_EQ(detail::InstanceSuffix(), sPrevious);
}
