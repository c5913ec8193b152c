#include "foundation/ProcessFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>

#include <sys/stat.h>

namespace kalvex::detail {
namespace {

struct FileIdentity
{
    dev_t m_iDevice;
    ino_t m_iInode;
    bool operator==(const FileIdentity &) const = default;
};

// The file that <process folder>/<pid>/exe names; false when it cannot be examined.
bool ExecutableOf(const QString &sProcFolder, long long iPid, FileIdentity &outFile)
{
    struct stat cInfo;
    const QString sExe = QStringLiteral("%1/%2/exe").arg(sProcFolder).arg(iPid);
    if (::stat(QFile::encodeName(sExe).constData(), &cInfo) != 0)
        return false;
    outFile = {cInfo.st_dev, cInfo.st_ino};
    return true;
}

} // namespace

std::vector<long long> ProcessIds(const QString &sProcFolder)
{
    std::vector<long long> aIds;
    const QStringList aEntries = QDir(sProcFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &sEntry : aEntries)
    {
        bool bNumber = false;
        const long long iPid = sEntry.toLongLong(&bNumber);
        if (bNumber && iPid > 0)
            aIds.push_back(iPid);
    }
    std::sort(aIds.begin(), aIds.end());
    return aIds;
}

long long FirstOtherInstance(const QString &sProcFolder, long long iOwnPid)
{
    FileIdentity cOwn;
    if (!ExecutableOf(sProcFolder, iOwnPid, cOwn))
        return 0;
    for (const long long iPid : ProcessIds(sProcFolder))
    {
        FileIdentity cOther;
        if (iPid != iOwnPid && ExecutableOf(sProcFolder, iPid, cOther) && cOther == cOwn)
            return iPid;
    }
    return 0;
}

} // namespace kalvex::detail
