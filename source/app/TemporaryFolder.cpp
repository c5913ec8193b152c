#include "app/TemporaryFolder.h"

#include "Kernel.h"
#include "Preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kalvex::detail {
namespace {

QString &SettledTemporaryFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

QString ApplicationTemporaryFolder()
{
    if (!SettledTemporaryFolder().isEmpty())
        return SettledTemporaryFolder();
    if (Preferences *pPreferences = Kernel()->Preferences(); pPreferences && !pPreferences->temppath.Value().isEmpty())
        return pPreferences->temppath.Value();
    return QDir::tempPath();
}

void SetApplicationTemporaryFolder(const QString &sFolder)
{
    SettledTemporaryFolder() = sFolder;
}

QString SettleTemporaryFolder(const QString &sDataFolder)
{
    const QString sVariable = qEnvironmentVariable("KALVEX_WORKING_FILES_PATH");
    const QString sFolder = QFileInfo(sVariable.isEmpty() ? sDataFolder + QStringLiteral("/Temp") : sVariable).absoluteFilePath();
    if (!QFileInfo(sFolder).isDir())
    {
        // Undo histories and level files of the scene go here: nobody else may read them.
        const QString sParent = QFileInfo(sFolder).absolutePath();
        if (!QDir().mkpath(sParent) || !QDir().mkdir(sFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QString();
    }
    return sFolder;
}

} // namespace kalvex::detail
