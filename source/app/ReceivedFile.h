#pragma once
// What a running instance does with a file another start of the program sent it.

#include "app/CommandPortDialog.h"

namespace kalvex::detail {

/// Opens the file as a new scene (the scene is then taken as no file, so saving asks for a
/// name), merges it into the scene, or merges it and transfers its detail onto the object
/// through a "TopologyImporter" node (its "Source" the object, "Target" the merged geometry,
/// "Source Level" the object's active level index), whose modal properties window performs
/// the transfer; the node is deleted afterwards. Without that class, or when it lacks one of
/// its four attributes, the merged data stays and no window shows. Failures of loading are
/// reported; nothing is thrown.
void UseReceivedFile(PortChoice eChoice, const QString &sFile, Geometry *pObject);

} // namespace kalvex::detail
