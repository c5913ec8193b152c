#pragma once
// The community browser, the window plug-in named "KvxLife": brought up as a view tab and
// asked for a page or handed files. The main window's slots, the Help menu, the welcome
// dialog, the trays and the interface services call these; while no available "KvxLife" is
// registered every one of them does nothing. GUI thread only.

#include "WebBrowserPlugin.h"

#include <QtCore/QStringList>

namespace kalvex::detail {

/// Makes the browser's view tab current, the first tab titled with the plug-in's title, and
/// adds that tab (a view of the plug-in's name) when there is none.
void ActivateKvxLife();
/// Activates the browser and shows the page.
void OnActivateKvxLife(WebBrowserPlugin::NavigationPoints ePage);
/// Activates the browser and hands the files over for upload.
void OnActivateKvxLifeAndUploadFiles(const QStringList &aFiles, WebBrowserPlugin::FileType eKind);

} // namespace kalvex::detail
