/*
 * Checks what a log writes to a file, a buffer or standard error, and how the static Log finds its
 * target. A log constructed with true becomes the default that Log writes to until it is
 * destroyed; after that Log goes to standard error. The thread and slot cases check that lines
 * stay whole under concurrent and nested calls.
 */
#include "LogFile.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using kalvex::utils::LogFile;

namespace {

// A file that cannot be opened reads as empty.
QByteArray ReadAll(const QString &sPath)
{
    QFile cFile(sPath);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

} // namespace

TEST(LogFile, TruncatesAtStartAndFlushesEveryText)
{
    QTemporaryDir cDir;
    const QString sPath = cDir.filePath("kalvex.log");
    {
        QFile cOld(sPath);
        ASSERT_TRUE(cOld.open(QIODevice::WriteOnly));
        cOld.write("left from the last run\n");
    }
    LogFile cLog(sPath, false);
    EXPECT_TRUE(ReadAll(sPath).isEmpty());
    // The file is read back while cLog is still open, so text waiting in a buffer would be missed.
    cLog.append("first");
    cLog.append(" second\n");
    EXPECT_EQ(ReadAll(sPath), QByteArray("first second\n"));
    cLog.append(QString::fromUtf8("\xc3\xa9t\xc3\xa9\n"));
    EXPECT_EQ(ReadAll(sPath), QByteArray("first second\n\xc3\xa9t\xc3\xa9\n"));
}

TEST(LogFile, DefaultLogReceivesStaticLogUntilDestroyed)
{
    QBuffer cBuffer;
    auto pLog = std::make_unique<LogFile>(&cBuffer, true);
    EXPECT_EQ(LogFile::Default(), pLog.get());
    {
        // The buffer is declared before its log and so outlives it. Neither creating nor
        // destroying a log that is not the default may change the default.
        QBuffer cOther;
        LogFile cNotDefault(&cOther, false);
        EXPECT_EQ(LogFile::Default(), pLog.get());
    }
    LogFile::Log("to the default\n");
    EXPECT_EQ(cBuffer.data(), QByteArray("to the default\n"));

    pLog.reset();
    EXPECT_EQ(LogFile::Default(), nullptr);
    testing::internal::CaptureStderr();
    LogFile::Log("to standard error\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to standard error\n");
}

TEST(LogFile, ThreadsNeverInterleaveWithinALine)
{
    QTemporaryDir cDir;
    const QString sPath = cDir.filePath("threads.log");
    {
        // The scope joins the threads first and then destroys the log, so the file is complete
        // before it is read.
        LogFile cLog(sPath, true);
        std::vector<std::thread> aThreads;
        for (int t = 0; t < 8; ++t)
            aThreads.emplace_back([t] {
                const QString sLine = QStringLiteral("thread %1 says hello to the log\n").arg(t);
                for (int i = 0; i < 10000; ++i)
                    LogFile::Log(sLine);
            });
        for (std::thread &cThread : aThreads)
            cThread.join();
    }
    const QList<QByteArray> aLines = ReadAll(sPath).split('\n');
    // Each line ends in a newline, so splitting leaves one empty piece at the end.
    ASSERT_EQ(aLines.size(), 8 * 10000 + 1);
    std::vector<int> aCounts(8, 0);
    for (qsizetype i = 0; i + 1 < aLines.size(); ++i)
    {
        const QByteArray &aLine = aLines[i];
        // "thread " has 7 characters, the digit 1 and the rest 22, 30 in all; the digit is
        // therefore at index 7.
        ASSERT_TRUE(aLine.startsWith("thread ") && aLine.endsWith(" says hello to the log") && aLine.size() == 30)
            << aLine.toStdString();
        ++aCounts[size_t(aLine[7] - '0')];
    }
    EXPECT_EQ(aCounts, std::vector<int>(8, 10000));
}

TEST(LogFile, DirectlyConnectedSlotMayLogAgain)
{
    QBuffer cMain, cEcho;
    LogFile cLog(&cMain, true);
    LogFile cEchoLog(&cEcho, false);
    QObject::connect(&cLog, &LogFile::logged, &cEchoLog, &LogFile::append, Qt::DirectConnection);
    int iSeen = 0;
    // Connected after the echo, so the echo gets "line" before the nested text. The nested call
    // runs while the outer Log is still emitting; a non-recursive lock held at that point would
    // deadlock. The counter stops the recursion after one level.
    QObject::connect(&cLog, &LogFile::logged, [&](const QString &sLine) {
        if (++iSeen == 1)
            LogFile::Log("nested " + sLine);
    });
    LogFile::Log("line\n");
    EXPECT_EQ(cMain.data(), QByteArray("line\nnested line\n"));
    EXPECT_EQ(cEcho.data(), QByteArray("line\nnested line\n"));
}

TEST(LogFile, UnopenableFileFallsBackToStandardError)
{
    LogFile cLog(QStringLiteral("/nonexistent-folder/kalvex.log"), false);
    testing::internal::CaptureStderr();
    cLog.append("still logged\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "still logged\n");
}
