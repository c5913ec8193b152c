#include "Plugin.h"

#include "Kernel.h"

namespace kalvex {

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
