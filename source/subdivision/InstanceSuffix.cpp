#include "subdivision/InstanceSuffix.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kalvex::detail {

namespace {

QString &Suffix()
{
    static QString s_sSuffix;
    return s_sSuffix;
}

// The file that <process folder>/exe names, by device and inode; false when it cannot be examined.
bool ExecutableOf(const QString &sProcessFolder, dev_t &outDevice, ino_t &outInode)
{
    struct stat cInfo;
    if (::stat(QFile::encodeName(sProcessFolder + QStringLiteral("/exe")).constData(), &cInfo) != 0)
        return false;
    outDevice = cInfo.st_dev;
    outInode = cInfo.st_ino;
    return true;
}

} // namespace

const QString &InstanceSuffix()
{
    return Suffix();
}

void SetInstanceSuffix(const QString &sSuffix)
{
    Suffix() = sSuffix;
}

long long FindOtherInstance(const QString &sProcFolder, long long iOwnPid)
{
    const QDir cProc(sProcFolder);
    const QString sOwn = QString::number(iOwnPid);
    dev_t iOwnDevice;
    ino_t iOwnInode;
    if (!ExecutableOf(cProc.filePath(sOwn), iOwnDevice, iOwnInode))
        return 0;
    const QStringList aEntries = cProc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &sEntry : aEntries)
    {
        bool bNumber = false;
        const long long iPid = sEntry.toLongLong(&bNumber);
        if (!bNumber || sEntry == sOwn || iPid <= 0)
            continue;
        dev_t iDevice;
        ino_t iInode;
        if (ExecutableOf(cProc.filePath(sEntry), iDevice, iInode) && iDevice == iOwnDevice && iInode == iOwnInode)
            return iPid;
    }
    return 0;
}

QString ScanInstanceSuffix(const QString &sProcFolder, long long iOwnPid)
{
    return FindOtherInstance(sProcFolder, iOwnPid) ? QStringLiteral(".%1").arg(iOwnPid) : QString();
}

const QString &InitInstanceSuffix()
{
    SetInstanceSuffix(ScanInstanceSuffix(QStringLiteral("/proc"), ::getpid()));
    return InstanceSuffix();
}

} // namespace kalvex::detail
