#pragma once
// The plug-in loader: finds the plug-in libraries (files "*.kvp") of the plug-in folders and
// loads them in passes until a pass loads nothing more, so that a plug-in that needs another
// plug-in's library loads once that one is in. Each library registers its classes and its
// `Plugin` records while it loads; the loader gives the records the library's folder.
//
// Loading a library runs its code with the program's rights: the plug-in folders are trusted
// configuration (the application's "plugins" folder and the folders of `KALVEX_PLUG_IN_PATH`).
// Only absolute folders are used, never one resolved against the working folder, and only
// entries of those folders are loaded. Libraries are never unloaded.
// GUI thread, once per process, during the main window's construction.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

namespace kalvex::detail {

/// The readable files with the suffix exactly "kvp" in the folders, in folder order and
/// within a folder in name order ignoring case, each path once. Logs "Loading plugins
/// from:<folder>\n" after each folder (also a missing or empty one) and skips a folder that
/// is not an absolute path with "Plugin folder is not absolute, skipped:<folder>\n".
QStringList PluginCandidates(const QStringList &aFolders);

/// Loads the candidates of the folders in passes. A library without a `Plugin` record gets
/// one named after its file ("No description", "Unknown" author, URL and build time). With
/// no candidate at all logs "Warning: no plugin loaded.\n". Raises an `Error` naming every
/// library that never loaded, with the reason of its last attempt, after loading all others.
void LoadPluginsFrom(const QStringList &aFolders);

/// The canonical path of the library whose static initialisation made record `iRecord` of
/// `Plugin::s_aPlugins`, or "" when it cannot be told.
QString PluginRecordLibrary(uint32_t iRecord);

/// `LoadPluginsFrom` the application's plug-in folders (`PluginFoldersOfEnvironment`).
void LoadPlugins();

} // namespace kalvex::detail
