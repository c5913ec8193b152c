// Moving the log of a crashed run aside, and the instance check that decides whether a
// start may do it.
#include "app/CrashLogRotation.h"
#include "subdivision/InstanceSuffix.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// Exercises two decisions through real files in temporary folders: whether the last run's log is
// set aside as a crash log, and whether another running copy gives this process a suffix. The
// rotation test is table-driven: each case fills a fresh temporary folder and log folder, calls
// the rotation once with a fixed time, then compares the file names left in both. The instance
// test builds a small imitation of the process folder and scans it before and after a second copy
// appears.
void Touch(const QString &sPath, const QDateTime &cModified = QDateTime(), const QByteArray &aText = "x")
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aText);
    // Qt buffers writes, so without the flush the data would reach the disk at close and overwrite
    // the modification time set below.
    cFile.flush();
    if (cModified.isValid())
        cFile.setFileTime(cModified, QFileDevice::FileModificationTime);
}

QStringList Entries(const QString &sFolder)
{
    return QDir(sFolder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(CrashLogRotation, KeepsAtMostFiveCrashLogsAndOnlyTouchesOwnFiles)
{
    struct Case
    {
        const char *m_pName;
        QStringList m_aTemporary; ///< files in the temporary folder
        int m_iCrashLogs;          ///< crash logs before
        bool m_bRotates;
        int m_iCrashLogsAfter;
        // The default has no shutdown line, so with own temporary files present it reads as a
        // crash.
        QByteArray m_aLog = "Loaded plug-ins\n"; ///< the previous run's log
    };
    const QByteArray aClean = "Loaded plug-ins\nShutdown, memory used: 212 Megabytes\n\n";
    // Several blocks of lines logged after the shutdown line.
    const QByteArray aLongTeardown = QByteArray("x").repeated(65530) + "\nShutdown, memory used: 212 Megabytes\n" +
                                     QByteArray(" Destructing mesh\n").repeated(10000);
    const Case aCases[] = {
        {"no temporary files", {}, 5, false, 5},
        {"only other programs' files", {"other.tmp", "notes.txt"}, 1, false, 1},
        {"one own file and five crash logs", {"undo.tmp"}, 5, true, 5},         // oldest deleted, one added
        {"own files of every kind, seven logs", {"redo.123.tmp", "tmpA1.tmp", "KVTEMP_level"}, 7, true, 7}, // one deleted, one added
        {"one own file, no crash log", {"undo.tmp"}, 0, true, 1},
        {"a clean end with own files left is no crash", {"undo.tmp", "redo.tmp"}, 5, false, 5, aClean},
        {"objects destroyed after the shutdown line log: still a clean end", {"undo.tmp"}, 0, false, 0,
         "Shutdown, memory used: 212 Megabytes\n Destructing mesh\n Destructing mesh\n"},
        {"a long teardown after the shutdown line", {"undo.tmp"}, 0, false, 0, aLongTeardown},
        {"a crash line after the shutdown line: the teardown crashed", {"undo.tmp"}, 0, true, 1,
         "Shutdown, memory used: 212 Megabytes\nUnloading\nSystem exception\n"},
    };
    // Passed in rather than read from the clock, so the name of the moved log can be predicted.
    const QDateTime cNow(QDate(2026, 12, 17), QTime(18, 7, 5));
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        QTemporaryDir cTemporary;
        QTemporaryDir cLogs;
        for (const QString &sName : cCase.m_aTemporary)
            Touch(cTemporary.filePath(sName));
        for (int i = 0; i < cCase.m_iCrashLogs; ++i)
            Touch(cLogs.filePath(QStringLiteral("crash_%1.log").arg(i)), cNow.addDays(-10 + i));
        Touch(cLogs.filePath(QStringLiteral("kalvex.log")), QDateTime(), cCase.m_aLog);

        EXPECT_EQ(detail::RotateCrashLog(cTemporary.path(), cLogs.path(), cNow), cCase.m_bRotates);
        const QStringList aLogs = Entries(cLogs.path());
        EXPECT_EQ(aLogs.filter(QStringLiteral("crash")).size(), cCase.m_iCrashLogsAfter);
        // The log is moved, not copied: its old name survives exactly when nothing rotates.
        EXPECT_EQ(aLogs.contains(QStringLiteral("kalvex.log")), !cCase.m_bRotates);
        if (cCase.m_bRotates)
        {
            // The text date has spaces and the time is zero-padded: "crash_Thu Dec 17
            // 2026_18_07_05.log".
            const QString sMoved = QStringLiteral("crash_%1_18_07_05.log").arg(cNow.date().toString(Qt::TextDate));
            EXPECT_TRUE(aLogs.contains(sMoved)) << aLogs.join(QLatin1Char(' ')).toStdString();
            if (cCase.m_iCrashLogs >= 5)
            {
                EXPECT_FALSE(aLogs.contains(QStringLiteral("crash_0.log"))) << "the oldest goes";
            }
            EXPECT_TRUE(Entries(cTemporary.path()).isEmpty()) << "own temporary files deleted";
        }
        else if (cCase.m_aLog.contains("Shutdown"))
        {
            // A clean end keeps the log in place but still clears the own leftovers.
            EXPECT_TRUE(Entries(cTemporary.path()).isEmpty()) << "own temporary files deleted";
        }
        else
        {
            EXPECT_EQ(Entries(cTemporary.path()).size(), cCase.m_aTemporary.size()) << "nothing deleted";
        }
    }
}

TEST(CrashLogRotation, AnotherRunningCopyOfTheProgramGivesASuffix)
{
    // A fake process folder: process 100 is us, 200 runs the same executable, 300 another.
    QTemporaryDir cProcesses;
    // Gives a process an exe link and a copy of this test's own environment, so the entries differ
    // only in process number and executable.
    auto Process = [&](const char *pPid, const QString &sExecutable) {
        QDir().mkpath(cProcesses.filePath(QLatin1String(pPid)));
        QFile::link(sExecutable, cProcesses.filePath(QStringLiteral("%1/exe").arg(QLatin1String(pPid))));
        QFile cOwn(QStringLiteral("/proc/self/environ"));
        QFile cEnviron(cProcesses.filePath(QStringLiteral("%1/environ").arg(QLatin1String(pPid))));
        if (cOwn.open(QIODevice::ReadOnly) && cEnviron.open(QIODevice::WriteOnly))
            cEnviron.write(cOwn.readAll());
    };
    const QString sSelf = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    Process("100", sSelf);
    Process("300", QStringLiteral("/bin/sh"));
    EXPECT_EQ(detail::ScanInstanceSuffix(cProcesses.path(), 100), QString()) << "the only copy";
    Process("200", sSelf);
    // The suffix carries our own number, 100, not that of the other copy, 200.
    EXPECT_EQ(detail::ScanInstanceSuffix(cProcesses.path(), 100), ".100");
}

} // namespace kalvex::test
