#pragma once
// The file types the interchange exporter and importer offer.

#include "FileExtension.h"

#include <QtCore/QList>

namespace kalvex {

/// Which side of the SDK's format registry a list of file types comes from.
enum class PqxFileSide
{
    writers, ///< the formats the exporter can write
    readers  ///< the formats the importer can read
};

/// Fills the list: "pqx" first ("Orvantis PQX (*.pqx)", no image format); in test mode also
/// each other writer (or reader) format of the SDK's registry with its extension and
/// description, in registry order, leaving out the extensions "pqx" and "obj" in any letter case.
void PqxFileExtensions(QList<FileExtension> &outList, PqxFileSide eSide = PqxFileSide::writers);

} // namespace kalvex
