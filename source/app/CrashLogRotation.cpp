#include "app/CrashLogRotation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kalvex::detail {

QStringList OwnTemporaryFilePatterns()
{
    return {QStringLiteral("undo*.tmp"), QStringLiteral("redo*.tmp"), QStringLiteral("tmp*.tmp"), QStringLiteral("KVTEMP_*")};
}

bool RotateCrashLog(const QString &sTempFolder, const QString &sLogFolder, const QDateTime &cNow)
{
    if (sTempFolder.isEmpty())
        return false;
    const QFileInfoList aTemporary = QDir(sTempFolder).entryInfoList(OwnTemporaryFilePatterns(), QDir::Files | QDir::Hidden, QDir::Unsorted);
    if (aTemporary.isEmpty())
        return false;

    const QDir cLogs(sLogFolder);
    const QFileInfoList aCrashLogs =
        cLogs.entryInfoList({QStringLiteral("crash*.log")}, QDir::Files, QDir::Time | QDir::IgnoreCase);
    if (aCrashLogs.size() >= 5)
        QFile::remove(aCrashLogs.last().absoluteFilePath());
    const QString sCrashLog = QStringLiteral("%1/crash_%2_%3.log")
                                  .arg(sLogFolder, cNow.date().toString(Qt::TextDate),
                                       cNow.time().toString(Qt::TextDate).replace(QLatin1Char(':'), QLatin1Char('_')));
    QFile::rename(cLogs.filePath(QStringLiteral("kalvex.log")), sCrashLog);
    for (const QFileInfo &cFile : aTemporary)
        QFile::remove(cFile.absoluteFilePath());
    return true;
}

} // namespace kalvex::detail
