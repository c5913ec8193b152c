#include "app/CrashLogRotation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kalvex::detail {

QStringList OwnTemporaryFilePatterns()
{
    return {QStringLiteral("undo*.tmp"), QStringLiteral("redo*.tmp"), QStringLiteral("tmp*.tmp"), QStringLiteral("KVTEMP_*")};
}

bool EndedCleanly(const QString &sLogPath)
{
    QFile cLog(sLogPath);
    if (!cLog.open(QIODevice::ReadOnly))
        return false;
    // The shutdown line is among the last written; a short tail is enough to find it.
    constexpr qint64 s_iTail = 4096;
    if (cLog.size() > s_iTail)
        cLog.seek(cLog.size() - s_iTail);
    const QList<QByteArray> aLines = cLog.readAll().trimmed().split('\n');
    return !aLines.isEmpty() && aLines.last().trimmed().startsWith(s_pShutdownLine);
}

bool RotateCrashLog(const QString &sTempFolder, const QString &sLogFolder, const QDateTime &cNow)
{
    if (sTempFolder.isEmpty())
        return false;
    const QFileInfoList aTemporary = QDir(sTempFolder).entryInfoList(OwnTemporaryFilePatterns(), QDir::Files | QDir::Hidden, QDir::Unsorted);
    if (aTemporary.isEmpty())
        return false;

    const QDir cLogs(sLogFolder);
    const QString sLog = cLogs.filePath(QStringLiteral("kalvex.log"));
    if (EndedCleanly(sLog))
    {
        for (const QFileInfo &cFile : aTemporary)
            QFile::remove(cFile.absoluteFilePath());
        return false;
    }
    const QFileInfoList aCrashLogs =
        cLogs.entryInfoList({QStringLiteral("crash*.log")}, QDir::Files, QDir::Time | QDir::IgnoreCase);
    if (aCrashLogs.size() >= 5)
        QFile::remove(aCrashLogs.last().absoluteFilePath());
    const QString sCrashLog = QStringLiteral("%1/crash_%2_%3.log")
                                  .arg(sLogFolder, cNow.date().toString(Qt::TextDate),
                                       cNow.time().toString(Qt::TextDate).replace(QLatin1Char(':'), QLatin1Char('_')));
    QFile::rename(sLog, sCrashLog);
    for (const QFileInfo &cFile : aTemporary)
        QFile::remove(cFile.absoluteFilePath());
    return true;
}

} // namespace kalvex::detail
