#include "app/KvxLifeActivation.h"

#include "Kernel.h"
#include "app/MainWindowParts.h"
#include "app/WindowPluginRegistry.h"

namespace kalvex::detail {
namespace {

// Makes the plug-in's view tab current, adding it when there is none; the plug-in, or null
// when no available "KvxLife" is registered.
WindowPlugin *ActivateAvailable()
{
    if (!IsKvxLifeAvailable())
        return nullptr;
    WindowPlugin *pPlugin = KvxLifePlugin();
    if (QTabWidget *pTabs = CurrentMainWindowParts().m_pViewTabs)
        for (int i = 0; i < pTabs->count(); ++i)
            if (pTabs->tabText(i) == pPlugin->Title())
            {
                pTabs->setCurrentIndex(i);
                return pPlugin;
            }
    Kernel()->AddView(pPlugin->Name(), pPlugin->Title(), true);
    return pPlugin;
}

} // namespace

void ActivateKvxLife()
{
    ActivateAvailable();
}

void OnActivateKvxLife(WebBrowserPlugin::NavigationPoints ePage)
{
    if (auto *pBrowser = dynamic_cast<WebBrowserPlugin *>(ActivateAvailable()))
        pBrowser->Navigate(ePage);
}

void OnActivateKvxLifeAndUploadFiles(const QStringList &aFiles, WebBrowserPlugin::FileType eKind)
{
    if (auto *pBrowser = dynamic_cast<WebBrowserPlugin *>(ActivateAvailable()))
        pBrowser->UploadFiles(aFiles, eKind);
}

} // namespace kalvex::detail
