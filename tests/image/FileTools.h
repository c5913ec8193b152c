#pragma once
// Running the independent tools that make fixtures and check what we write.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace kalvex::test {

struct ToolResult
{
    int m_iExitCode = -1;
    QByteArray m_aOutput;
    QString Text() const { return QString::fromLocal8Bit(m_aOutput).trimmed(); }
};

/// Runs the program to its end; a tool that fails where it must not is the test's failure.
inline ToolResult RunTool(const char *pProgram, const QStringList &aArguments, bool bMustSucceed = true)
{
    QProcess cProcess;
    cProcess.start(QString::fromLocal8Bit(pProgram), aArguments);
    EXPECT_TRUE(cProcess.waitForFinished(60000)) << pProgram;
    ToolResult cResult{cProcess.exitCode(), cProcess.readAllStandardOutput()};
    if (bMustSucceed)
    {
        EXPECT_EQ(cResult.m_iExitCode, 0) << pProgram << " " << aArguments.join(QLatin1Char(' ')).toStdString() << ": "
                                           << cProcess.readAllStandardError().toStdString();
    }
    return cResult;
}

/// Runs a python program given as text, with the arguments after it.
inline ToolResult RunPython(const QString &sProgram, const QStringList &aArguments = {})
{
    return RunTool(KALVEX_PYTHON, QStringList{QStringLiteral("-c"), sProgram} + aArguments);
}

} // namespace kalvex::test
