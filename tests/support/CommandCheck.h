#pragma once
// What the end-to-end checkers of the headless commands share: a check prints the expectation
// that failed and counts it, the checker's exit code comes from the count, and the command runs
// to its end with its output shown.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdio>

namespace kalvex::test {

/// The checks of this program that failed so far.
inline int &CheckFailures()
{
    static int s_iFailures = 0;
    return s_iFailures;
}

/// Prints "FAILED: <what>" and counts the failure unless the expectation holds.
inline void Check(bool b, const char *pWhat)
{
    if (!b)
    {
        std::printf("FAILED: %s\n", pWhat);
        ++CheckFailures();
    }
}

/// 0 when every check held, 1 otherwise.
inline int CheckExitCode()
{
    return CheckFailures() == 0 ? 0 : 1;
}

/// Runs the program with its error lines on this one's, waiting ten minutes at the most, and
/// prints and keeps what it wrote; true when it exited normally with code 0.
inline bool RunCommand(const QString &sProgram, const QStringList &aArguments, QString &outOutput)
{
    QProcess cProcess;
    cProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cProcess.start(sProgram, aArguments);
    if (!cProcess.waitForFinished(600000))
        return false;
    outOutput = QString::fromUtf8(cProcess.readAllStandardOutput());
    std::printf("%s", qPrintable(outOutput));
    return cProcess.exitStatus() == QProcess::NormalExit && cProcess.exitCode() == 0;
}

} // namespace kalvex::test
