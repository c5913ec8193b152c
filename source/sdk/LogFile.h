#pragma once
/// \file LogFile.h
/// The process log: texts appended unchanged to a file or device, from any thread.

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

class QIODevice;
class QTextStream;

namespace kalvex::utils {

/// Writes texts to a device under a mutex and announces each with `logged`. One instance
/// may be the process's default log, which receives everything sent through `Log`.
/// Thread-safety: `append` and `Log` may be called from any thread; texts never interleave
/// within the file, and `logged` is emitted after the mutex is released, so a directly
/// connected slot may log again.
class LogFile : public QObject
{
    Q_OBJECT

public:
    /// Writes to a device it does not own; the device is opened for appending on first write when closed.
    LogFile(QIODevice *pDevice, bool bMakeDefault, QObject *pParent = nullptr);
    /// Writes through a text stream it takes over, on that stream's device.
    LogFile(QTextStream *pStream, bool bMakeDefault, QObject *pParent = nullptr);
    /// Opens the file at once, truncated, unbuffered, so each run starts an empty log.
    LogFile(const QString &sFileName, bool bMakeDefault, QObject *pParent = nullptr);
    ~LogFile() override;

    /// Appends a text to the default log, or to standard error when there is none. Never fails.
    static void Log(const QString &sText);
    /// The default log, or null.
    static LogFile *Default();

public slots:
    void append(const QString &logLine);

signals:
    void logged(const QString &logLine);

private:
    void MakeDefault();
    static void WriteToDebugOutput(const QString &sText);

    QIODevice *m_pDevice = nullptr;
    bool m_bCloseOnDestroy = false;
    QTextStream *m_pStream = nullptr;
    QMutex m_cMutex;
};

} // namespace kalvex::utils
