// The OpenMP waiting policy is in force in the programs as a user, a script or a test starts
// them, whatever the environment they get: the run time itself reports what it ended up with
// (OMP_DISPLAY_ENV), and a user's own choice of waiting is kept.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>

namespace {

struct Program
{
    QString m_sPath;
    QStringList m_aArguments;
};

/// The programs: the application, a command-line tool and this test program itself.
std::vector<Program> Programs()
{
    return {{QStringLiteral(KALVEX_PROGRAM), {QStringLiteral("-appversion")}},
            {QStringLiteral(KALVEX_SCULPT_PROGRAM), {}},
            {QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {QStringLiteral("--gtest_list_tests")}}};
}

/// What the run time of the program reports for its waiting: "<policy> <spin count>".
QString ReportedWaiting(const Program &cProgram, const QStringList &aSettings)
{
    QProcessEnvironment cEnvironment = QProcessEnvironment::systemEnvironment();
    for (const char *sName : {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT", "KMP_BLOCKTIME"})
        cEnvironment.remove(QString::fromLatin1(sName));
    cEnvironment.insert(QStringLiteral("OMP_DISPLAY_ENV"), QStringLiteral("VERBOSE"));
    for (const QString &sSetting : aSettings)
        cEnvironment.insert(sSetting.section(QLatin1Char('='), 0, 0), sSetting.section(QLatin1Char('='), 1));
    QProcess cProcess;
    cProcess.setProcessEnvironment(cEnvironment);
    cProcess.start(cProgram.m_sPath, cProgram.m_aArguments);
    if (!cProcess.waitForFinished(120000))
    {
        cProcess.kill();
        cProcess.waitForFinished();
        return QStringLiteral("no end");
    }
    const QString sOutput = QString::fromLocal8Bit(cProcess.readAllStandardError());
    const auto cPolicy = QRegularExpression(QStringLiteral("OMP_WAIT_POLICY = '(\\w+)'")).match(sOutput);
    const auto cSpins = QRegularExpression(QStringLiteral("GOMP_SPINCOUNT = '(\\d+)'")).match(sOutput);
    // One report only: a program that started itself again reports once, after the restart.
    if (!cPolicy.hasMatch() || !cSpins.hasMatch() || sOutput.count(QStringLiteral("OMP_WAIT_POLICY =")) != 1)
        return QStringLiteral("no report in: ") + sOutput.left(400);
    return cPolicy.captured(1) + QLatin1Char(' ') + cSpins.captured(1);
}

TEST(OpenMPWaitPolicy, ProgramsWaitPassivelyUnlessTheUserChoseOtherwise)
{
    struct Case
    {
        QStringList m_aSettings;
        const char *m_sExpected;
    };
    const Case aCases[] = {
        {{}, "PASSIVE 0"},                                   // nothing set: idle workers sleep at once
        {{QStringLiteral("OMP_WAIT_POLICY=active")}, "ACTIVE 30000000000"}, // the user's policy
        {{QStringLiteral("GOMP_SPINCOUNT=7000")}, "PASSIVE 7000"},         // the user's spin count
    };
    for (const Program &cProgram : Programs())
        for (const Case &cCase : aCases)
            EXPECT_EQ(ReportedWaiting(cProgram, cCase.m_aSettings).toStdString(), cCase.m_sExpected)
                << cProgram.m_sPath.toStdString() << " with " << cCase.m_aSettings.join(QLatin1Char(' ')).toStdString();
}

} // namespace
