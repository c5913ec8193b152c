#include "app/WindowPluginRegistry.h"

#include "Kernel.h"
#include "WindowPlugin.h"

namespace kalvex {
namespace detail {
namespace {

// Built on first use: plug-ins register while they load, long after the framework's statics.
QList<WindowPlugin *> &Registry()
{
    static QList<WindowPlugin *> s_aPlugins;
    return s_aPlugins;
}

} // namespace

void RegisterWindowPlugin(WindowPlugin *pPlugin)
{
    // The registry belongs to the main window: the main window is recorded before the
    // plug-ins' initialisation functions run, which is where plug-ins register.
    if (!pPlugin || !Kernel()->MainWindow() || FindWindowPlugin(pPlugin->Name()))
        return;
    Registry().append(pPlugin);
}

const QList<WindowPlugin *> &WindowPlugins()
{
    return Registry();
}

WindowPlugin *FindWindowPlugin(const QString &sName)
{
    for (WindowPlugin *pPlugin : std::as_const(Registry()))
        if (pPlugin->Name() == sName)
            return pPlugin;
    return nullptr;
}

bool IsWindowPluginAvailable(const QString &sName)
{
    WindowPlugin *pPlugin = FindWindowPlugin(sName);
    return pPlugin && pPlugin->IsAvailable();
}

WindowPlugin *KvxLifePlugin()
{
    return FindWindowPlugin(QString::fromLatin1(s_pKvxLifeName));
}

bool IsKvxLifeAvailable()
{
    return IsWindowPluginAvailable(QString::fromLatin1(s_pKvxLifeName));
}

} // namespace detail

void Kernel::RegisterWindowPlugin(WindowPlugin *pPlugin) const
{
    detail::RegisterWindowPlugin(pPlugin);
}

} // namespace kalvex
