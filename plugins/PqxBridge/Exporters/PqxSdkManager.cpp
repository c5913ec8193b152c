#include "PqxSdkManager.h"

#include "PqxExportPreferences.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIOSettings.h"

namespace kalvex {

namespace {

pqxsdk_2012_0::KPqxSdkManager *s_pPqxSdkManager = nullptr;

} // namespace

pqxsdk_2012_0::KPqxSdkManager *PqxSdkManager()
{
    if (s_pPqxSdkManager)
        return s_pPqxSdkManager;
    s_pPqxSdkManager = pqxsdk_2012_0::KPqxSdkManager::Create();
    if (!s_pPqxSdkManager)
        return nullptr;
    s_pPqxSdkManager->SetIOSettings(pqxsdk_2012_0::KPqxIOSettings::Create(s_pPqxSdkManager, "IOSRoot"));
    // A folder without modules, or with broken ones, leaves the manager as it is.
    const QByteArray aFolder = PqxExportPreferences::PluginSearchPath().toUtf8();
    s_pPqxSdkManager->LoadPluginsDirectory(aFolder.constData(), "dmp");
    return s_pPqxSdkManager;
}

} // namespace kalvex
