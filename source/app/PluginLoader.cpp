#include "app/PluginLoader.h"

#include "Error.h"
#include "Kernel.h"
#include "Plugin.h"
#include "app/PluginFolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>

#include <dlfcn.h>

#include <vector>

namespace kalvex::detail {
namespace {

struct PluginCandidate
{
    QString m_sPath;
    bool m_bLoaded = false;
    QString m_sReason; ///< why the last attempt failed
};

// True when the library is in the process already, brought in as another plug-in's
// dependency: the same file opened by path then is the same object, whose records were
// added during that earlier load.
bool IsAlreadyLoaded(const QString &sPath)
{
    void *pHandle = dlopen(QFile::encodeName(sPath).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!pHandle)
        return false;
    dlclose(pHandle);
    return true;
}

void AttributeRecords(uint32_t iFirst, const QFileInfo &cLibrary)
{
    const QString sFolder = cLibrary.absolutePath();
    if (Plugin::s_aPlugins.ItemCount() == iFirst)
    {
        const Plugin cRecord(cLibrary.fileName(), QStringLiteral("No description"), QStringLiteral("Unknown"),
                             QStringLiteral("Unknown"), QStringLiteral("Unknown"), nullptr);
        if (Plugin::s_aPlugins.ItemCount() == iFirst)
            return;
    }
    for (uint32_t i = iFirst; i < Plugin::s_aPlugins.ItemCount(); ++i)
        Plugin::s_aPlugins[i].m_sFolder = sFolder;
}

// True when a record names the library's file or was made in the library.
bool HasRecord(const QFileInfo &cLibrary)
{
    const QString sLibrary = cLibrary.canonicalFilePath();
    for (uint32_t i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
        if (Plugin::s_aPlugins[i].m_sName == cLibrary.fileName() || PluginRecordLibrary(i) == sLibrary)
            return true;
    return false;
}

bool LoadCandidate(PluginCandidate &cCandidate)
{
    Kernel()->Log(QStringLiteral("Loading plugin %1\n").arg(cCandidate.m_sPath));
    if (IsAlreadyLoaded(cCandidate.m_sPath))
    {
        // Brought in by an earlier plug-in that links it: a library without records of its own
        // is still listed, under its file name.
        const QFileInfo cLibrary(cCandidate.m_sPath);
        if (!HasRecord(cLibrary))
            AttributeRecords(Plugin::s_aPlugins.ItemCount(), cLibrary);
        return true;
    }
    const uint32_t iFirst = Plugin::s_aPlugins.ItemCount();
    // Every symbol is bound at load, so a missing dependency fails here and not later.
    QLibrary cLibrary(cCandidate.m_sPath);
    cLibrary.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!cLibrary.load())
    {
        // The dynamic loader gives a text but no number.
        cCandidate.m_sReason = cLibrary.errorString();
        Kernel()->Log(QStringLiteral("Could not load, error code: %1, (0x%2), error message: \n\t%3")
                          .arg(0)
                          .arg(0, 8, 16, QLatin1Char('0'))
                          .arg(cCandidate.m_sReason));
        return false;
    }
    AttributeRecords(iFirst, QFileInfo(cCandidate.m_sPath));
    return true;
}

} // namespace

QStringList PluginCandidates(const QStringList &aFolders)
{
    QStringList aCandidates;
    for (const QString &sFolder : aFolders)
    {
        if (!QDir::isAbsolutePath(sFolder))
        {
            Kernel()->Log(QStringLiteral("Plugin folder is not absolute, skipped:%1\n").arg(sFolder));
            continue;
        }
        const QDir cFolder(sFolder);
        const QStringList aEntries =
            cFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString &sEntry : aEntries)
        {
            const QString sPath = sFolder + sEntry;
            const QFileInfo cEntry(sPath);
            if (cEntry.isFile() && cEntry.isReadable() && cEntry.suffix() == QStringLiteral("kvp") &&
                !aCandidates.contains(sPath))
                aCandidates << sPath;
        }
        Kernel()->Log(QStringLiteral("Loading plugins from:%1\n").arg(sFolder));
    }
    return aCandidates;
}

void LoadPluginsFrom(const QStringList &aFolders)
{
    std::vector<PluginCandidate> aCandidates;
    for (const QString &sPath : PluginCandidates(aFolders))
        aCandidates.push_back({sPath, false, QString()});
    if (aCandidates.empty())
    {
        Kernel()->Log(QStringLiteral("Warning: no plugin loaded.\n"));
        return;
    }

    // A library that needs another plug-in's library fails until that one is in: each pass
    // tries every candidate left, until a pass loads nothing.
    for (bool bProgress = true; bProgress;)
    {
        bProgress = false;
        for (PluginCandidate &cCandidate : aCandidates)
            if (!cCandidate.m_bLoaded && LoadCandidate(cCandidate))
                cCandidate.m_bLoaded = bProgress = true;
    }

    QString sFailed;
    for (const PluginCandidate &cCandidate : aCandidates)
        if (!cCandidate.m_bLoaded)
            sFailed += QStringLiteral("%1: %2\n").arg(cCandidate.m_sPath, cCandidate.m_sReason);
    if (sFailed.isEmpty())
        return;
    const QString sText = QCoreApplication::translate("Kalvex", "Failed to load the following plugin(s):\n%1").arg(sFailed);
    throw new Error(QStringLiteral("%1: %2").arg(QStringLiteral("Kalvex::LoadPlugins"), sText), Error::ecGeneral, nullptr,
                    nullptr, 0);
}

void LoadPlugins()
{
    LoadPluginsFrom(PluginFoldersOfEnvironment(Kernel()->ApplicationDirectory()));
}

} // namespace kalvex::detail
