#pragma once
// The file-type lists of readers and writers that handle a single file type: the default
// `SupportedExtensions` and `IsSupported` of the importer and exporter bases.

#include "FileExtension.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex::detail {

/// The image format that a single-type list gives its entry.
inline constexpr enum Image::Format s_eSingleFileTypeFormat = static_cast<enum Image::Format>(8);

/// Empty for an empty extension, else one entry of the extension, the description and
/// `s_eSingleFileTypeFormat`.
QList<FileExtension> SingleFileTypeList(const QString &sExtension, const QString &sDescription);
/// True when an entry has exactly this extension (case-sensitive).
bool ListsExtension(const QList<FileExtension> &aTypes, const QString &sExtension);

} // namespace kalvex::detail
