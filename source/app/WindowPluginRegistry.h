#pragma once
// The window plug-ins registered by plug-ins through Kernel::RegisterWindowPlugin, in call
// order, at most one per name. The main window starts and shuts down the available ones,
// lists them in its window menu and opens their windows as tabs; the framework finds them by
// name and never deletes them. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex {
class WindowPlugin;
}

namespace kalvex::detail {

/// The name of the community web window.
inline constexpr char s_pKvxLifeName[] = "KvxLife";

/// Appends the plug-in. Ignored: a null plug-in, one whose name is already registered (the
/// first one stays), and any call while no main window is recorded.
void RegisterWindowPlugin(WindowPlugin *pPlugin);
const QList<WindowPlugin *> &WindowPlugins();
/// The first registered plug-in with exactly this name, or null.
WindowPlugin *FindWindowPlugin(const QString &sName);
/// True when a plug-in of the name is registered and available.
bool IsWindowPluginAvailable(const QString &sName);
/// The community web window ("KvxLife") when registered, else null.
WindowPlugin *KvxLifePlugin();
bool IsKvxLifeAvailable();

} // namespace kalvex::detail
