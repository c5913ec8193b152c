#pragma once
// The file name the interchange import hands to the SDK.

#include <QtCore/QString>

namespace kalvex {

/// A network path written "//server/share/..." in the two-backslash form that platforms with
/// backslash paths open: only the first two characters change, compared case-sensitively.
/// Any other name comes back unchanged.
QString PqxBackslashNetworkName(const QString &sName);
/// Where paths use forward slashes a name starting with "//" is an absolute path already: the
/// name comes back unchanged.
QString PqxSlashNetworkName(const QString &sName);
/// The name for this platform: the backslash form where paths use backslashes, else unchanged.
QString PqxWorkingFileName(const QString &sName);

} // namespace kalvex
