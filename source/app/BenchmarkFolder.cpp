#include "app/BenchmarkFolder.h"

#include "Kernel.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>

namespace kalvex::detail {
namespace {

QString &Folder()
{
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

void SetBenchmarkFolder(const QString &sArgument)
{
    if (sArgument.isEmpty())
    {
        Folder().clear();
        return;
    }
    const QDateTime cNow = QDateTime::currentDateTime();
    QString sPath = sArgument;
    sPath.replace(QLatin1String("[DATE]"), cNow.toString(QStringLiteral("yyyy-MM-dd")));
    sPath.replace(QLatin1String("[TIME]"), cNow.toString(QStringLiteral("hh-mm-ss")));
    sPath = QDir::cleanPath(QDir::current().absoluteFilePath(sPath));
    if (!QDir().mkpath(sPath))
        Kernel()->Log(QStringLiteral("Cannot create the benchmark folder %1\n").arg(sPath));
    Folder() = sPath;
}

const QString &BenchmarkFolder()
{
    return Folder();
}

} // namespace kalvex::detail
