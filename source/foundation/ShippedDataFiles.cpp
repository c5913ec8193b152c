/*
 * Brings the shipped trees into the data folder, file by file. Each file found is compared with
 * its copy by modification time and replaced through CopyFile when missing or older. A failure is
 * counted and the walk goes on.
 */
#include "foundation/ShippedDataFiles.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kalvex::detail {
namespace {

constexpr const char *s_aShippedTrees[] = {"Shaders", "Effects"};

bool IsUpToDate(const QFileInfo &cShipped, const QFileInfo &cCopy)
{
    // Equal times count as up to date.
    return cCopy.exists() && cCopy.lastModified() >= cShipped.lastModified();
}

// Replaces the copy through a temporary file, so a failed copy leaves the old one whole.
bool CopyFile(const QString &sFrom, const QString &sTo)
{
    if (!QDir().mkpath(QFileInfo(sTo).path()))
        return false;
    const QString sPartial = sTo + QStringLiteral(".partial");
    // QFile::copy never overwrites, so a leftover partial file would make this copy fail.
    QFile::remove(sPartial);
    if (!QFile::copy(sFrom, sPartial))
        return false;
    // QFile::rename does not replace an existing file either.
    QFile::remove(sTo);
    if (QFile::rename(sPartial, sTo))
        return true;
    QFile::remove(sPartial);
    return false;
}

} // namespace

int CopyShippedDataFiles(const QString &sProgramFolder, const QString &sDataFolder)
{
    const QDir dProgram(sProgramFolder);
    const QDir dData(sDataFolder);
    // Empty names are refused because QDir would take them as the current folder.
    if (sProgramFolder.isEmpty() || sDataFolder.isEmpty() || !dProgram.exists() ||
        dProgram.canonicalPath() == dData.canonicalPath())
        return 0;
    int iFailed = 0;
    for (const char *pTree : s_aShippedTrees)
    {
        QDirIterator cFiles(dProgram.filePath(QString::fromLatin1(pTree)), QDir::Files, QDirIterator::Subdirectories);
        while (cFiles.hasNext())
        {
            const QFileInfo cShipped(cFiles.next());
            // The path below the program folder is kept: "Shaders/a/b" lands at "Shaders/a/b" in
            // the data folder.
            const QString sCopy = dData.filePath(dProgram.relativeFilePath(cShipped.filePath()));
            if (!IsUpToDate(cShipped, QFileInfo(sCopy)) && !CopyFile(cShipped.filePath(), sCopy))
                ++iFailed;
        }
    }
    return iFailed;
}

} // namespace kalvex::detail
