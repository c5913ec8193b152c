/*
 * Runs the encoder as a child process and turns its possible endings into one result signal per
 * run. A start clears the state of the last run and fixes the paths; the output then arrives in
 * pieces and is cut into lines, the newest of which serve as the error text. The end is told
 * either by the process finishing or by its failure to start, and a shared flag keeps the same run
 * from being reported twice.
 */
#include "app/MovieEncoder.h"

#include "Kernel.h"
#include "app/MovieEncoding.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <filesystem>
#include <system_error>

namespace kalvex::detail {

namespace {
constexpr int s_iKeptLines = 20;
}

MovieEncoder::MovieEncoder(QObject *pParent) : QObject(pParent)
{
    // Error output joins standard output, so a single reading slot sees both in the order printed.
    m_cProcess.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_cProcess, &QProcess::readyReadStandardOutput, this, &MovieEncoder::OnRecordingProgress);
    connect(&m_cProcess, &QProcess::finished, this, &MovieEncoder::OnFinishedProcessing);
    connect(&m_cProcess, &QProcess::errorOccurred, this, &MovieEncoder::OnProcessError);
}

MovieEncoder::~MovieEncoder()
{
    if (m_cProcess.state() != QProcess::NotRunning)
    {
        // Set before the kill, since the wait below can deliver the finished signal, which would
        // otherwise report a result from a half-destroyed object.
        m_bReported = true;
        m_cProcess.kill();
        m_cProcess.waitForFinished(5000);
        QFile::remove(m_sTemporary);
    }
}

void MovieEncoder::Start(const Job &cJob)
{
    m_aLastLines.clear();
    m_sPartialLine.clear();
    m_bReported = false;
    m_sOutput = MovieOutputPath(cJob.m_sChosenPath, cJob.m_sFormat);
    // Placed in the movie's own folder so that the final rename stays within one file system.
    m_sTemporary = TemporaryMoviePath(QFileInfo(m_sOutput).absolutePath());
    const QStringList aArguments = EncoderArguments(cJob.m_sRecordingFolder, cJob.m_sFormat, cJob.m_iRate, cJob.m_iWidth,
                                                    cJob.m_iHeight, m_sTemporary);
    m_cProcess.setWorkingDirectory(QFileInfo(cJob.m_sRecordingFolder).canonicalFilePath());
    Kernel()->Log(QStringLiteral("Executing ffmpeg command: %1\n").arg((QStringList{cJob.m_sProgram} + aArguments).join(QLatin1Char(' '))));
    m_cProcess.start(cJob.m_sProgram, aArguments, QIODevice::ReadWrite);
}

bool MovieEncoder::IsRunning() const
{
    return m_cProcess.state() != QProcess::NotRunning;
}

void MovieEncoder::OnRecordingProgress()
{
    m_sPartialLine += QString::fromLocal8Bit(m_cProcess.readAllStandardOutput());
    // The encoder rewrites its progress line with carriage returns.
    m_sPartialLine.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList aLines = m_sPartialLine.split(QLatin1Char('\n'));
    // The piece after the last line end may be incomplete and waits for more: "a\nb" stores "a"
    // and keeps "b".
    m_sPartialLine = aLines.takeLast();
    for (const QString &sLine : aLines)
        if (!sLine.trimmed().isEmpty())
            m_aLastLines << sLine;
    while (m_aLastLines.size() > s_iKeptLines)
        m_aLastLines.removeFirst();
}

void MovieEncoder::OnFinishedProcessing(int iExitCode, QProcess::ExitStatus eStatus)
{
    if (m_bReported)
        return;
    // Takes in what is still in the pipe, so the error text includes the encoder's last words.
    OnRecordingProgress();
    if (!m_sPartialLine.trimmed().isEmpty())
        m_aLastLines << m_sPartialLine;
    const QFileInfo cTemporary(m_sTemporary);
    if (eStatus != QProcess::NormalExit || iExitCode != 0 || !cTemporary.isFile() || cTemporary.size() == 0)
    {
        Fail(LastOutput());
        return;
    }
    // Renamed over the old movie in one step: until now the old file was left alone.
    std::error_code cError;
    std::filesystem::rename(QFile::encodeName(m_sTemporary).toStdString(), QFile::encodeName(m_sOutput).toStdString(), cError);
    if (cError)
    {
        Fail(QString::fromLocal8Bit(cError.message().c_str()));
        return;
    }
    m_bReported = true;
    emit Finished(true, QString());
}

void MovieEncoder::OnProcessError(QProcess::ProcessError eError)
{
    // Other errors end in finished(); a program that never started does not.
    if (eError == QProcess::FailedToStart && !m_bReported)
        Fail(m_cProcess.errorString());
}

void MovieEncoder::Fail(const QString &sError)
{
    // Set before the signal goes out, so that a later process signal finds the run already
    // reported.
    m_bReported = true;
    QFile::remove(m_sTemporary);
    emit Finished(false, sError);
}

} // namespace kalvex::detail
