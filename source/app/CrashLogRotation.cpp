#include "app/CrashLogRotation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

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
    // Objects destroyed after the shutdown line may still log (every mesh says so), so the
    // line is looked for from the end backwards, a block at a time, not only as the last
    // line. A crash during the teardown logs its own line after it and is still a crash.
    const QByteArray aShutdown = QByteArray("\n") + s_pShutdownLine;
    const QByteArray aCrashed = QByteArray("\n") + s_pCrashLine;
    constexpr qint64 s_iBlock = 64 * 1024;
    const qint64 iOverlap = std::max(aShutdown.size(), aCrashed.size());
    const qint64 iSize = cLog.size();
    qint64 iEnd = iSize;
    while (iEnd > 0)
    {
        const qint64 iStart = std::max<qint64>(0, iEnd - s_iBlock);
        if (!cLog.seek(iStart))
            return false;
        // A leading line feed lets the first line of the file match as any other.
        QByteArray aBlock = cLog.read(std::min(iSize, iEnd + iOverlap) - iStart);
        if (iStart == 0)
            aBlock.prepend('\n');
        const qsizetype iShutdown = aBlock.lastIndexOf(aShutdown);
        const qsizetype iCrashed = aBlock.lastIndexOf(aCrashed);
        if (iCrashed >= 0 && iCrashed > iShutdown)
            return false;
        if (iShutdown >= 0)
            return true;
        iEnd = iStart;
    }
    return false;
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
