/*
 * Finds the crash reports not yet counted and reads their head fields. The file name alone holds
 * the counted state: listing skips names with the counted suffix, and the rename that adds it
 * keeps a report out of later listings. Until that rename succeeds, the same report is returned
 * again.
 */
#include "app/CrashReports.h"

#include "app/CrashHandler.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace kalvex::detail {
namespace {

const QString s_sReportSuffix = QStringLiteral(".txt");
const QString s_sCountedSuffix = QStringLiteral(".counted.txt");
constexpr qint64 s_iReportHeadBytes = 4096; // the fields come before the backtrace

// A file that cannot be opened still yields a record, with its path, an empty build and zero
// times. A time that is missing or not a number is 0 as well.
CrashReportRecord ReadCrashReportHead(const QString &sFile)
{
    CrashReportRecord cReport;
    cReport.m_sFile = sFile;
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::ReadOnly))
        return cReport;
    const QList<QByteArray> aLines = cFile.read(s_iReportHeadBytes).split('\n');
    for (const QByteArray &aLine : aLines)
    {
        if (aLine.startsWith("Build: "))
            cReport.m_sBuild = QString::fromLatin1(aLine.mid(7));
        else if (aLine.startsWith("Uptime: "))
            cReport.m_iUptime = aLine.mid(8).toLongLong();
        else if (aLine.startsWith("CalendarUptime: "))
            cReport.m_iCalendarUptime = aLine.mid(16).toLongLong();
        else if (aLine == "Backtrace:")
            break;
    }
    return cReport;
}

} // namespace

std::vector<CrashReportRecord> UncountedCrashReports(const QString &sFolder)
{
    std::vector<CrashReportRecord> aReports;
    const QDir cFolder(sFolder);
    const QStringList aNames = cFolder.entryList({QLatin1String(s_pCrashReportPrefix) + QStringLiteral("*") + s_sReportSuffix},
                                                 QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    // Counted names end in ".txt" too, so the pattern lets them through.
    for (const QString &sName : aNames)
        if (!sName.endsWith(s_sCountedSuffix))
            aReports.push_back(ReadCrashReportHead(cFolder.filePath(sName)));
    return aReports;
}

// Cuts four characters unchecked, so the path must end in ".txt": "a.txt" becomes "a.counted.txt".
// An existing file of that name makes the rename fail.
QString MarkCrashReportCounted(const QString &sFile)
{
    QString sCounted = sFile;
    sCounted.chop(s_sReportSuffix.size());
    sCounted += s_sCountedSuffix;
    return QFile::rename(sFile, sCounted) ? sCounted : QString();
}

} // namespace kalvex::detail
