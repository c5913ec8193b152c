#include "app/TemporaryFolder.h"

#include "Kernel.h"
#include "Preferences.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QDir>

namespace kalvex::detail {

QString ApplicationTemporaryFolder()
{
    if (const QString &sFolder = CurrentStartupOptions().tempFolder; !sFolder.isEmpty())
        return sFolder;
    if (Preferences *pPreferences = Kernel()->Preferences(); pPreferences && !pPreferences->temppath.Value().isEmpty())
        return pPreferences->temppath.Value();
    return QDir::tempPath();
}

void SetApplicationTemporaryFolder(const QString &sFolder)
{
    StartupOptions cOptions = CurrentStartupOptions();
    cOptions.tempFolder = sFolder;
    SetStartupOptions(cOptions);
}

} // namespace kalvex::detail
