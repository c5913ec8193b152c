/*
 * Copies the files of one folder, or a whole tree by doing so folder by folder, parents before
 * children. The first failure ends the copy and is passed up as false; what was copied until then
 * stays in the target. Each step is logged.
 */
#include "FolderCopy.h"

#include "objectmodel/ApplicationServices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kalvex {
namespace {

// Deeper trees are not copied: a folder copied into itself would otherwise grow without end.
constexpr int s_iMaxDepth = 256;

void Log(const QString &sText)
{
    detail::ApplicationServices::Current().Log(sText);
}

bool CopyTree(const QString &sSource, const QString &sTarget, int iDepth)
{
    Log(QStringLiteral("QCopyDirDeep: Copying dir \"%1\" to \"%2\" \n")
            .arg(QFileInfo(sSource).absoluteFilePath(), QFileInfo(sTarget).absoluteFilePath()));
    // Creates the target before the subfolders are copied into it, since mkdir makes a single
    // level. An existing target is accepted and merged into.
    bool bResult = QCopyDirFiles(sSource, sTarget, false);
    if (!bResult)
        return false;
    // Listed after the target exists, so copying "a" to "a/b" finds "b" here and descends again
    // until the depth limit. Links to folders are left out, so they cannot lead into a cycle.
    const QFileInfoList aFolders =
        QDir(sSource).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    // The files of a folder at depth 256 are already copied here; it fails only if it has
    // subfolders.
    if (!aFolders.isEmpty() && iDepth >= s_iMaxDepth)
    {
        Log(QStringLiteral("QCopyDirDeep: \"%1\" is nested too deeply. Stopping.\n").arg(QFileInfo(sSource).absoluteFilePath()));
        return false;
    }
    for (const QFileInfo &cFolder : aFolders)
    {
        const QString sSubTarget = QDir(sTarget).filePath(cFolder.fileName());
        Log(QStringLiteral("- QCopyDirDeep: Iterating: copy \"%1\" to \"%2\"\n")
                .arg(cFolder.absoluteFilePath(), QFileInfo(sSubTarget).absoluteFilePath()));
        bResult = CopyTree(cFolder.absoluteFilePath(), sSubTarget, iDepth + 1);
        if (!bResult)
            break;
    }
    return bResult;
}

} // namespace

bool QCopyDirFiles(const QString &sSource, const QString &sTarget, bool bRequireEmpty)
{
    const QDir cSource(sSource);
    const QDir cTarget(sTarget);
    Log(QStringLiteral("Copying files from dir \"%1\" to dir \"%2\"\n").arg(cSource.absolutePath(), cTarget.absolutePath()));
    if (cTarget.exists())
    {
        // Hidden and system entries count too, so a folder holding just a hidden file is not
        // empty.
        if (bRequireEmpty &&
            !cTarget.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        {
            Log(QStringLiteral("    \"%1\" is not empty. Stopping.").arg(cTarget.dirName()));
            return false;
        }
    }
    else if (!QDir().mkdir(cTarget.absolutePath()))
    {
        Log(QStringLiteral("    Can't create \"%1\". Stopping.").arg(cTarget.absolutePath()));
        return false;
    }

    const QFileInfoList aFiles = cSource.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &cInfo : aFiles)
    {
        QFile cFile(cInfo.absoluteFilePath());
        // QFile::copy does not overwrite, so a file of the same name in the target stops the copy.
        if (!cFile.copy(cTarget.filePath(cInfo.fileName())))
        {
            Log(QStringLiteral("   Copying \"%1\" to \"%2\": %3. Stopping.\n").arg(cInfo.fileName(), cTarget.dirName(), cFile.errorString()));
            return false;
        }
        Log(QStringLiteral("   Copying \"%1\" to \"%2\".\n").arg(cInfo.fileName(), cTarget.dirName()));
    }
    return true;
}

bool QCopyDirDeep(const QString &sSource, const QString &sTarget)
{
    return CopyTree(sSource, sTarget, 0);
}

} // namespace kalvex
