/*
 * Works out where settings, data, logs and temporary files live and makes missing folders.
 * SetUpFolders has three stages: the Preferences constructor runs the settings stage before it
 * loads the template and the other two after it. The data stage builds on datapath, which the
 * settings stage sets first. FindSettings is a separate depth-first search for a folder that holds
 * settings.sav.
 */
#include "Preferences.h"

#include "EnvironmentFolder.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/DataDirectory.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "foundation/ReadRegistryValue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace kalvex {
namespace {

// A settings search deeper than this gives up: no user keeps settings that far down, and
// the limit ends a walk through a loop of mounted folders.
constexpr int s_iMaxSearchDepth = 32;

const char s_aWorkingFilesVariable[] = "KALVEX_WORKING_FILES_PATH";

QString EntryPath(const QString &sFolder, const char *pEntry)
{
    // The folder must come without a trailing slash, since "/d/" and "Logs" would give "/d//Logs".
    return sFolder + QLatin1Char('/') + QLatin1String(pEntry);
}

QString FindSettingsBelow(const QString &sFolder, int iDepth)
{
    const QDir cFolder(sFolder);
    // Checked before any subfolder, so the upper of two settings files on one branch wins.
    if (QFileInfo(cFolder.filePath(QStringLiteral("settings.sav"))).isFile())
        return cFolder.absolutePath();
    // A folder at depth 32 is still checked for the file, but its subfolders are not entered.
    if (iDepth >= s_iMaxSearchDepth)
        return QString();
    // Links are left out, so a link to a parent cannot send the search in circles. With unsorted
    // entries, the file system's order decides between two matches.
    const QStringList aFolders = cFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString &sName : aFolders)
    {
        // Settings of versions "1.0…" have another layout.
        const QString sFound = FindSettingsBelow(cFolder.filePath(sName), iDepth + 1);
        // Looks at the whole path found: "/x/Kalvex 1.0.2/settings" is passed over and the next
        // sibling tried.
        if (!sFound.isEmpty() && sFound.indexOf(QStringLiteral(" 1.0"), 1) < 0)
            return sFound;
    }
    return QString();
}

} // namespace

QString Preferences::DefaultDataPath() const
{
    // Meaningful only once the settings stage has set m_dVersionFolder.
    return EntryPath(m_dVersionFolder.path(), "data");
}

QString Preferences::FindSettings(const QString &sFolder)
{
    return FindSettingsBelow(sFolder, 0);
}

void Preferences::SetUpFolders(FolderStage eStage)
{
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    switch (eStage)
    {
    case fsSettingsAndData:
    {
        // The per-version folder in the user's documents folder; a failure shows later,
        // when nothing can be read or written there.
        const QString sVersionFolder =
            detail::DocumentsFolder() + QStringLiteral("/Kalvex/") + detail::ApplicationVersionFolder();
        QDir().mkpath(sVersionFolder);
        m_dVersionFolder.setPath(sVersionFolder);

        // Sources in rising priority: these defaults, then the stored paths, then the environment
        // variables.
        settingspath = EntryPath(m_dVersionFolder.path(), "settings");
        datapath = DefaultDataPath();
        const bool bPathsMissing = LoadPaths();
        QString sFolder;
        if (EnvironmentFolder(sFolder, "KALVEX_SETTINGS_PATH", QStringLiteral("settings")))
            settingspath = sFolder;
        if (EnvironmentFolder(sFolder, "KALVEX_DATA_PATH", QStringLiteral("data")))
            datapath = sFolder;
        // Cleared after the assignments above, so that only a first start leads to SavePaths
        // below.
        pathschanged = false;

        // First start of this version for this user: let the user choose, then remember.
        if (bPathsMissing || !m_dVersionFolder.exists() ||
            !QFileInfo::exists(settingspath.Value() + QStringLiteral("/settings.sav")))
        {
            QDir().mkpath(settingspath.Value());
            // Benchmark and non-interactive runs keep the paths found so far, as nobody is there
            // to answer a dialog.
            if (!cServices.IsModeOn(detail::RunMode::Benchmark) && !detail::IsNonInteractive())
                detail::DialogServices::Current().ShowPathPreferences(*this);
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            // Set even when no dialog was shown, so the paths in use are stored.
            pathschanged = true;
        }
        if (pathschanged.Value())
            SavePaths();
        break;
    }

    case fsInstallPath:
    {
        if (!tavrininstallpath.Value().isEmpty())
            break;
        static const char *const s_aKeys[] = {"SOFTWARE\\Orvantis\\Tavrin\\2011.5\\Setup\\InstallPath",
                                               "SOFTWARE\\Orvantis\\Tavrin\\2011\\Setup\\InstallPath"};
        QStringList aFound;
        for (const char *pKey : s_aKeys)
        {
            QString sValue;
            if (detail::ReadRegistryValue(detail::RegistryRoot::LocalMachine, QLatin1String(pKey),
                                          QStringLiteral("TAVRIN_INSTALL_LOCATION"), sValue))
                aFound << sValue;
        }
        // The keys are listed with 2011.5 before 2011, so its folder is preferred if it exists;
        // otherwise the next one is tried.
        for (const QString &sValue : std::as_const(aFound))
        {
            QString sPath = QDir::fromNativeSeparators(sValue);
            if (sPath.endsWith(QLatin1Char('/')))
                sPath.chop(1);
            if (QFileInfo::exists(sPath))
            {
                tavrininstallpath.SetValue(sPath, 0);
                break;
            }
        }
        break;
    }

    case fsDataFolders:
    {
        LoadPaths();
        const QString sData = datapath.Value();
        const bool bWorkingFilesElsewhere = qEnvironmentVariableIsSet(s_aWorkingFilesVariable);
        static const char *const s_aSubFolders[] = {"Logs", "Plugins", "Temp", "Stamps", "Stencils", "Presets"};
        for (const char *pName : s_aSubFolders)
        {
            const QString sPath = QFileInfo(EntryPath(sData, pName)).absoluteFilePath();
            cServices.Log(QStringLiteral("PREFS - Creating \"%1\"\n").arg(sPath));
            if (QFileInfo::exists(sPath))
                continue;
            // Temporary files go elsewhere then, so no Temp folder is made below the data folder.
            if (bWorkingFilesElsewhere && qstrcmp(pName, "Temp") == 0)
                continue;
            if (!QDir().mkpath(sPath))
            {
                // Ends only the loop: the remaining subfolders are not tried, but the keys below
                // are still set.
                cServices.Log(QStringLiteral("PREFS - Can't create \"%1\". Stopping.").arg(sPath));
                break;
            }
        }

        logpath = EntryPath(sData, "Logs");
        temppath = EntryPath(sData, "Temp");
        QString sFolder;
        if (EnvironmentFolder(sFolder, s_aWorkingFilesVariable, QStringLiteral("Temp")))
            temppath = sFolder;
        defaultstampdir = EntryPath(sData, "Stamps");
        defaultstencildir = EntryPath(sData, "Stencils");

        defaultkvxdir = datapath.Value();
        defaulttexturelayerdir = defaultkvxdir.Value();
        texturepath = defaultkvxdir.Value();
        tavrininstallpath.SetVisible(false);
        defaultPSDdir = defaultkvxdir.Value();
        defaultsavescreendir = defaultkvxdir.Value();

        detail::SetDataDirectory(QDir(sData).absolutePath());
        if (!defaultkvxdir.Value().isEmpty())
            QDir().mkpath(defaultkvxdir.Value());
        // Comes after logpath and temppath are final, because CheckFolderKey puts the accepted
        // folder back when a new one is refused.
        AcceptFolderKeys();
        break;
    }
    }
}

} // namespace kalvex
