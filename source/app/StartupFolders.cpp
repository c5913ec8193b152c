/*
 * Finds, names and creates the folders start-up works with. The lookups go from the preferred
 * place to a fallback, and a folder that cannot be had does not stop start-up here. Only
 * SettleWorkingFolder() changes the process-wide current folder; the benchmark folder is resolved
 * against a folder passed in.
 */
#include "app/StartupFolders.h"

#include "EnvironmentFolder.h"
#include "Kernel.h"
#include "foundation/DocumentsFolder.h"
#include "app/StartupServices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace kalvex::detail {

void SettleWorkingFolder(const QString &sApplicationFolder)
{
    // The name is relative, so the same exists() test looks in another folder after each
    // setCurrent().
    const QString sCube = QStringLiteral("Meshes/Cube.kvx");
    if (QFile::exists(sCube))
        return;
    QDir::setCurrent(sApplicationFolder);
    if (!QFile::exists(sCube))
        QDir::setCurrent(sApplicationFolder + QStringLiteral("/../work dir"));
}

QString ProductDocumentsFolder()
{
    return QString(DocumentsFolder() + QStringLiteral("/Kalvex")).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString StartupTemporaryFolder(const QString &sDocumentsFolder, const QString &sVersionFolder)
{
    QString sFolder = QStringLiteral("%1/%2/data/Temp").arg(sDocumentsFolder, sVersionFolder);
    QString sDerived;
    // When both variables are set, KALVEX_WORKING_FILES_PATH decides. If the chosen variable
    // yields no folder, the default built above stays and the other variable is not tried.
    if (qEnvironmentVariableIsSet("KALVEX_DATA_PATH") && !qEnvironmentVariableIsSet("KALVEX_WORKING_FILES_PATH"))
    {
        if (EnvironmentFolder(sDerived, "KALVEX_DATA_PATH", QStringLiteral("data")))
            sFolder = sDerived + QStringLiteral("/Temp");
    }
    else if (EnvironmentFolder(sDerived, "KALVEX_WORKING_FILES_PATH", QStringLiteral("Temp")))
        sFolder = sDerived;
    return sFolder;
}

bool MakeTemporaryFolder(const QString &sFolder)
{
    QDir cFolder(sFolder);
    if (cFolder.exists())
        return true;
    if (QDir().mkpath(sFolder))
    {
        // The owner needs the execute bit as well, because on Unix a folder without it cannot be
        // entered.
        QFile::setPermissions(sFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return true;
    }
    Kernel()->MessageBox(Kernel::mtWarning, StartupText("Warning"),
                         QStringLiteral("Failed to create the ") + sFolder + QStringLiteral(" folder.\n") +
                             QStringLiteral("It may affect the interop between Kalvex and other suite applications."));
    return false;
}

QString MakeBenchmarkFolder(const QString &sName, const QString &sStartupFolder, const QDateTime &cNow)
{
    QString sFolder = sName;
    // Windows file names cannot hold a colon, so 14:05:09 becomes 14-05-09. Time and date come
    // from the same cNow and so belong to one moment.
    sFolder.replace(QStringLiteral("[TIME]"), cNow.time().toString(Qt::TextDate).replace(QLatin1Char(':'), QLatin1Char('-')));
    sFolder.replace(QStringLiteral("[DATE]"), cNow.date().toString(Qt::TextDate));
    const QDir cStart(sStartupFolder);
    cStart.mkpath(sFolder); // a failure shows when the benchmark writes there
    // An absolute name is kept. From /s, the name out/../b/ gives /s/b.
    return QDir::cleanPath(cStart.absoluteFilePath(sFolder));
}

} // namespace kalvex::detail
