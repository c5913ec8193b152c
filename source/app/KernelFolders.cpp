// The kernel's folders, version name and zip archives.
#include "Kernel.h"

#include "foundation/ApplicationVersion.h"
#include "foundation/DataDirectory.h"
#include "foundation/DocumentsFolder.h"
#include "app/KernelFolders.h"
#include "foundation/StartupOptions.h"
#include "image/ArchiveFile.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace kalvex {

namespace detail {
namespace {

QString &ProjectFilesFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

// A failed archive operation the user asked for: a critical box, and the gesture that led
// here does not go on with the modifier it started with.
void ReportArchiveFailure(const QString &sText)
{
    Kernel()->MessageBox(Kernel::mtCritical, ApplicationTitle(), sText);
    InterfaceServices::Current().SetFirstModifierHeld(false);
}

} // namespace

QString ProjectFilesFolderOf(const QString &sSceneFile)
{
    if (sSceneFile.isEmpty())
        return QString();
    const QFileInfo cFile(sSceneFile);
    return cFile.path() + QLatin1Char('/') + cFile.completeBaseName() + QStringLiteral("-files/");
}

void SetProjectFilesDirectory(const QString &sSceneFile)
{
    ProjectFilesFolder() = ProjectFilesFolderOf(sSceneFile);
}

} // namespace detail

QString Kernel::DataDirectory() const
{
    return detail::DataDirectory();
}

QString Kernel::ApplicationDirectory() const
{
    if (!QCoreApplication::instance())
        return QString();
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
}

QString Kernel::ProjectFilesDirectory() const
{
    return detail::ProjectFilesFolder();
}

QString Kernel::SafeWritableDirectory() const
{
    // The folder start-up settled; before that (and in tests) the same rule gives it.
    const QString &sFolder = detail::CurrentStartupOptions().documentsFolder;
    return sFolder.isEmpty() ? detail::DocumentsFolder() + QStringLiteral("/Kalvex") : sFolder;
}

QString Kernel::KalvexVersionName() const
{
    return detail::ApplicationVersionFolder();
}

bool Kernel::CreateArchiveFile(const QString &sArchive, const QStringList &aFiles) const
{
    // The archive object builds the new archive beside the path and moves it into place
    // only when complete, so a failure leaves an existing archive as it was.
    ArchiveFile cArchive;
    if (!cArchive.Create(sArchive))
        return false;
    for (const QString &sFile : aFiles)
        if (!cArchive.AddFile(sFile, QFileInfo(sFile).fileName()))
        {
            detail::ReportArchiveFailure(tr("Error adding files to archive"));
            cArchive.Close();
            return false;
        }
    return cArchive.Close();
}

bool Kernel::ExtractArchiveFile(const QString &sArchive, const QString &sFolder) const
{
    ArchiveFile cArchive;
    if (!cArchive.Open(sArchive))
        return false;
    // Every entry is checked before anything is written: one that would land outside the
    // folder fails the whole extraction.
    if (!cArchive.EntriesStayInside() || !cArchive.ExtractAll(sFolder))
    {
        const QString sWhy = cArchive.Failure();
        detail::ReportArchiveFailure(tr("Error opening file") + (sWhy.isEmpty() ? QString() : QStringLiteral("\n") + sWhy));
        cArchive.Close();
        return false;
    }
    cArchive.Close();
    return true;
}

} // namespace kalvex
