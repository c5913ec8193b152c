#include "app/EnvironmentFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <cstdio>

namespace kalvex::detail {
namespace {

// Sets NAME=value; false for a line without "=" or without a name, which the environment
// cannot hold as a variable.
bool PutEnvironment(const QByteArray &aLine)
{
    const qsizetype iEquals = aLine.indexOf('=');
    if (iEquals <= 0)
        return false;
    return qputenv(aLine.left(iEquals).constData(), aLine.mid(iEquals + 1));
}

} // namespace

void ReadEnvironmentFile(const QString &sFolder)
{
    QFile cFile(sFolder + QStringLiteral("/KalvexConfig.env"));
    if (!cFile.open(QIODevice::ReadOnly))
    {
        std::fputs("Cannot open KalvexConfig.env environment file", stderr);
        return;
    }
    while (!cFile.atEnd())
    {
        const QString sLine = QString::fromLocal8Bit(cFile.readLine()).trimmed();
        if (sLine.isEmpty() || sLine.startsWith(QLatin1Char('#')))
            continue;
        const QByteArray aLine = sLine.toLocal8Bit();
        if (!PutEnvironment(aLine))
            std::fprintf(stderr, "Failed to set environment variable: %s, from KalvexConfig.env", aLine.constData());
    }
}

} // namespace kalvex::detail
