/*
 * Writes log text to a device or stream, or to stderr when neither can be used, and passes each
 * line on through the `logged` signal. Static Log calls go to the default log, which the last
 * MakeDefault chose. DefaultGuard covers the default pointer and m_cMutex one log's stream and
 * device; Log takes the guard first and append's mutex inside it.
 */
#include "LogFile.h"

#include <QtCore/QFile>
#include <QtCore/QRecursiveMutex>
#include <QtCore/QTextStream>

#include <cstdio>

namespace kalvex::utils {
namespace {

// The default log pointer is read by every thread that logs and cleared by the log's
// destructor; the guard keeps a log alive for the whole of a write that reached it.
// Recursive, because a slot connected to `logged` may log again on the same thread.
QRecursiveMutex &DefaultGuard()
{
    static QRecursiveMutex s_cGuard;
    return s_cGuard;
}

LogFile *s_pDefault = nullptr;

} // namespace

LogFile::LogFile(QIODevice *pDevice, bool bMakeDefault, QObject *pParent)
    : QObject(pParent), m_pDevice(pDevice)
{
    if (bMakeDefault)
        MakeDefault();
}

// The log takes ownership of pStream: the destructor deletes it.
LogFile::LogFile(QTextStream *pStream, bool bMakeDefault, QObject *pParent)
    : QObject(pParent), m_pDevice(pStream ? pStream->device() : nullptr), m_pStream(pStream)
{
    if (bMakeDefault)
        MakeDefault();
}

LogFile::LogFile(const QString &sFileName, bool bMakeDefault, QObject *pParent)
    : QObject(pParent), m_bCloseOnDestroy(true)
{
    // As a child of this log, the file is deleted by QObject after the destructor body has closed
    // it.
    auto *pFile = new QFile(sFileName, this);
    m_pDevice = pFile;
    pFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered);
    if (bMakeDefault)
        MakeDefault();
}

LogFile::~LogFile()
{
    {
        // Clearing the default waits for a Log call under way and keeps later ones from reaching
        // this object, so it comes before the stream is taken apart.
        QMutexLocker cLock(&DefaultGuard());
        if (s_pDefault == this)
            s_pDefault = nullptr;
    }
    QMutexLocker cLock(&m_cMutex);
    // Deleting the stream flushes it, which needs the device still open.
    delete m_pStream;
    m_pStream = nullptr;
    if (m_bCloseOnDestroy && m_pDevice)
        m_pDevice->close();
}

void LogFile::MakeDefault()
{
    QMutexLocker cLock(&DefaultGuard());
    s_pDefault = this;
}

LogFile *LogFile::Default()
{
    QMutexLocker cLock(&DefaultGuard());
    return s_pDefault;
}

void LogFile::append(const QString &logLine)
{
    {
        QMutexLocker cLock(&m_cMutex);
        // The stream is made at the first line. A device that would not open is tried again at
        // each later line, in Append mode so that earlier text stays.
        if (!m_pStream && m_pDevice)
        {
            if (!m_pDevice->isOpen())
                m_pDevice->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
            if (m_pDevice->isOpen())
            {
                m_pStream = new QTextStream(m_pDevice);
                m_pStream->setEncoding(QStringConverter::Utf8);
            }
        }
        if (m_pStream)
        {
            *m_pStream << logLine;
            m_pStream->flush();
        }
        else
            WriteToDebugOutput(logLine);
    }
    // m_cMutex is free by now, so a slot that logs again does not block on it.
    emit logged(logLine);
}

void LogFile::Log(const QString &sText)
{
    QMutexLocker cLock(&DefaultGuard());
    if (s_pDefault)
        s_pDefault->append(sText);
    else
        WriteToDebugOutput(sText);
}

void LogFile::WriteToDebugOutput(const QString &sText)
{
    const QByteArray aBytes = sText.toUtf8();
    std::fwrite(aBytes.constData(), 1, size_t(aBytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace kalvex::utils
