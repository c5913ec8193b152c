/*
 * Adapts names that start with two forward slashes to the path style of the platform.
 */
#include "PqxWorkingFileName.h"

namespace kalvex {

QString PqxBackslashNetworkName(const QString &sName)
{
    if (!sName.startsWith(QStringLiteral("//"), Qt::CaseSensitive))
        return sName;
    // "//srv/a/b" becomes "\\srv/a/b": the later slashes stay as written.
    return QStringLiteral("\\\\") + sName.mid(2);
}

QString PqxSlashNetworkName(const QString &sName)
{
    return sName;
}

QString PqxWorkingFileName(const QString &sName)
{
#ifdef _WIN32
    return PqxBackslashNetworkName(sName);
#else
    return PqxSlashNetworkName(sName);
#endif
}

} // namespace kalvex
