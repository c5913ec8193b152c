#include "Plugin.h"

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

} // namespace kalvex
