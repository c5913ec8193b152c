#include "app/PluginFolders.h"

#include <QtCore/QtGlobal>

namespace kalvex::detail {

QStringList PluginFolders(const QString &sApplicationFolder, const std::optional<QString> &sSearchPath)
{
    QStringList aEntries{sApplicationFolder + QStringLiteral("/plugins/")};
    if (sSearchPath)
    {
        QString sPath = *sSearchPath;
        sPath.replace(QStringLiteral("$KALVEX_LOCATION"), sApplicationFolder, Qt::CaseInsensitive);
        aEntries += sPath.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    QStringList aFolders;
    for (const QString &sEntry : std::as_const(aEntries))
    {
        // An entry of blanks only is dropped: completed with "/" it would name the root.
        QString sFolder = sEntry.trimmed();
        if (sFolder.isEmpty())
            continue;
        if (!sFolder.endsWith(QLatin1Char('/')) && !sFolder.endsWith(QLatin1Char('\\')))
            sFolder += QLatin1Char('/');
        aFolders << sFolder;
    }
    return aFolders;
}

QStringList PluginFoldersOfEnvironment(const QString &sApplicationFolder)
{
    std::optional<QString> sSearchPath;
    if (qEnvironmentVariableIsSet(s_pPluginPathVariable))
        sSearchPath = qEnvironmentVariable(s_pPluginPathVariable);
    return PluginFolders(sApplicationFolder, sSearchPath);
}

} // namespace kalvex::detail
