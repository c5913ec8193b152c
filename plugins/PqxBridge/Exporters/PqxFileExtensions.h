#pragma once
// The file types the interchange exporter offers.

#include "FileExtension.h"

#include <QtCore/QList>

namespace kalvex {

/// Fills the list: "pqx" first ("Orvantis PQX (*.pqx)", no image format); in test mode also
/// each other writer format of the SDK's registry with its extension and description, in
/// registry order, leaving out the extensions "pqx" and "obj" in any letter case.
void PqxFileExtensions(QList<FileExtension> &outList);

} // namespace kalvex
