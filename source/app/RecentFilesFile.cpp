#include "app/RecentFilesFile.h"

#include "Error.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/XStream.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace kalvex::detail {

void RecentFilesFile::Load(const QString &sSettingsFolder)
{
    const QString sFile = sSettingsFolder + QStringLiteral("/recent.sav");
    if (!QFileInfo::exists(sFile))
        return;
    QStringList aRead;
    try
    {
        XStream cStream;
        cStream.Open(sFile, false);
        if (!cStream.IsValid())
            return;
        cStream.RequireBytes(4);
        const int32_t iCount = cStream.ReadInt();
        // Every path takes at least its 4-byte length.
        if (iCount < 0)
            cStream.ReportCorruption();
        cStream.RequireBytes(uint64_t(iCount) * 4);
        for (int32_t i = 0; i < iCount; ++i)
        {
            cStream.RequireBytes(4);
            QString sPath;
            cStream >> sPath;
            aRead.append(sPath);
        }
    }
    catch (Error *pError)
    {
        pError->Report();
        return;
    }
    InterfaceServices::Current().RecentFiles().append(aRead);
}

} // namespace kalvex::detail
