#pragma once
// The folders searched for plug-in libraries: "<application folder>/plugins/", then the
// entries of the search path set in `KALVEX_PLUG_IN_PATH`.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kalvex::detail {

/// The name of the environment variable that adds plug-in folders.
inline constexpr char s_pPluginPathVariable[] = "KALVEX_PLUG_IN_PATH";

/// The folder list, in search order. The search path (when set) has every "$KALVEX_LOCATION",
/// compared without case, replaced by the application folder and is split at ";". Each
/// entry is trimmed of blanks and ends with "/" unless it already ends with "\" or "/";
/// entries that are empty, also after trimming, are dropped. Entries are kept as written:
/// the loader decides which it may use.
QStringList PluginFolders(const QString &sApplicationFolder, const std::optional<QString> &sSearchPath);

/// `PluginFolders` of the application folder and the variable.
QStringList PluginFoldersOfEnvironment(const QString &sApplicationFolder);

} // namespace kalvex::detail
