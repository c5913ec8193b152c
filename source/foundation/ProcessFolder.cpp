/*
 * Looks for another running instance of the same program by reading a process folder.
 * FirstOtherInstance first gathers the given process's executable identity, owner and start-up
 * environment, then walks the ids from ProcessIds in ascending order and returns the first one
 * that agrees on all three. Each helper reports a failed look-up separately from its result, so a
 * process that cannot be examined, or that ends during the scan, is passed over. Nothing is kept
 * between calls.
 */
#include "foundation/ProcessFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace kalvex::detail {
namespace {

// An inode number is unique only within its device, so both must agree.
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
    // stat follows the link, so this identifies the executable itself and not the "exe" entry.
    if (::stat(QFile::encodeName(sExe).constData(), &cInfo) != 0)
        return false;
    outFile = {cInfo.st_dev, cInfo.st_ino};
    return true;
}

// The user that owns the process's folder (the process's user); false when it cannot be seen.
bool OwnerOf(const QString &sProcFolder, long long iPid, uid_t &outUser)
{
    struct stat cInfo;
    if (::stat(QFile::encodeName(QStringLiteral("%1/%2").arg(sProcFolder).arg(iPid)).constData(), &cInfo) != 0)
        return false;
    outUser = cInfo.st_uid;
    return true;
}

// The values of the named variables in the environment the process started with, in the
// order of the names (absent ones as empty); nullopt when the environment cannot be read.
std::optional<QList<QByteArray>> EnvironmentOf(const QString &sProcFolder, long long iPid, const QStringList &aNames)
{
    QFile cFile(QStringLiteral("%1/%2/environ").arg(sProcFolder).arg(iPid));
    if (!cFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> aEntries = cFile.readAll().split('\0');
    QList<QByteArray> aValues(aNames.size());
    for (qsizetype i = 0; i < aNames.size(); ++i)
    {
        // The '=' makes the whole name match: "HOME=" finds "HOME=/a" and yields "/a", but passes
        // over "HOMES=/b". If a name occurs twice, the last entry wins.
        const QByteArray aPrefix = aNames[i].toUtf8() + '=';
        for (const QByteArray &aEntry : aEntries)
            if (aEntry.startsWith(aPrefix))
                aValues[i] = aEntry.mid(aPrefix.size());
    }
    return aValues;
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
        // Names that are not plain numbers fail the conversion and are dropped here.
        if (bNumber && iPid > 0)
            aIds.push_back(iPid);
    }
    std::sort(aIds.begin(), aIds.end());
    return aIds;
}

QStringList DataFolderVariables()
{
    return {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DOCUMENTS_DIR"),
            QStringLiteral("KALVEX_DATA_PATH"), QStringLiteral("KALVEX_WORKING_FILES_PATH")};
}

long long FirstOtherInstance(const QString &sProcFolder, long long iOwnPid)
{
    const QStringList aSameVariables = DataFolderVariables();
    FileIdentity cOwn;
    uid_t iOwnUser = 0;
    if (!ExecutableOf(sProcFolder, iOwnPid, cOwn) || !OwnerOf(sProcFolder, iOwnPid, iOwnUser))
        return 0;
    // Settled before the loop, because two empty optionals compare equal: without this return,
    // unreadable environments would count as a match.
    const auto aOwnValues = EnvironmentOf(sProcFolder, iOwnPid, aSameVariables);
    if (!aOwnValues)
        return 0;
    for (const long long iPid : ProcessIds(sProcFolder))
    {
        FileIdentity cOther;
        uid_t iUser = 0;
        // The order matters: cOther and iUser are compared only after their look-ups succeeded.
        if (iPid == iOwnPid || !ExecutableOf(sProcFolder, iPid, cOther) || cOther != cOwn || !OwnerOf(sProcFolder, iPid, iUser) ||
            iUser != iOwnUser)
            continue;
        if (EnvironmentOf(sProcFolder, iPid, aSameVariables) != aOwnValues)
            continue;
        return iPid;
    }
    return 0;
}

} // namespace kalvex::detail
