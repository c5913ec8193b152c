#include "Plugin.h"

#include "Kernel.h"
#include "app/PluginLoader.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

#include <vector>

namespace kalvex {
namespace {

/// The library each record was made in, by record index ("" where it cannot be told).
std::vector<QString> &RecordLibraries()
{
    static std::vector<QString> s_aLibraries;
    return s_aLibraries;
}

} // namespace

QString detail::PluginRecordLibrary(uint32_t iRecord)
{
    const std::vector<QString> &aLibraries = RecordLibraries();
    return iRecord < aLibraries.size() ? aLibraries[iRecord] : QString();
}

Plugin::Plugin(const QString &sName, const QString &sDescription, const QString &sAuthor, const QString &sURL,
               const QString &sBuildTime, InitializeFunction pInitialize)
    : m_sName(sName), m_sDescription(sDescription), m_sAuthor(sAuthor), m_sURL(sURL), m_sBuildTime(sBuildTime),
      m_pInitialize(pInitialize)
{
    // Runs in a plug-in's static initialisation, where nothing can be reported: a record that
    // does not fit is left out.
    try
    {
        s_aPlugins.Add(*this);
        // The record object lives in the library whose static initialisation makes it; a
        // library brought in as another plug-in's dependency is told by it later.
        std::vector<QString> &aLibraries = RecordLibraries();
        aLibraries.resize(s_aPlugins.ItemCount());
        Dl_info cInfo;
        if (dladdr(this, &cInfo) != 0 && cInfo.dli_fname)
            aLibraries.back() = QFileInfo(QFile::decodeName(cInfo.dli_fname)).canonicalFilePath();
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
}

void Plugin::SetVersion(const QString &sName, const QString &sVersion)
{
    for (uint32_t i = 0; i < s_aPlugins.ItemCount(); ++i)
        if (s_aPlugins[i].m_sName == sName)
            s_aPlugins[i].m_sVersion = sVersion;
}

QString Kernel::PluginDirectory(const QString &sName) const
{
    for (uint32_t i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
        if (Plugin::s_aPlugins[i].m_sName == sName)
            return Plugin::s_aPlugins[i].m_sFolder;
    return QString();
}

} // namespace kalvex
