#pragma once
// The question a running instance asks when another start of the program sent it a file.

#include <QtCore/QString>

namespace kalvex {
class Geometry;
}

namespace kalvex::detail {

/// The artist's choice for a received file.
enum class PortChoice
{
    OpenAsNewScene,
    ImportIntoScene,
    UpdateObject,
    Cancel
};

/// Asks "Send to Kalvex" / "Kalvex has received new data" with the file's path as
/// informative text and the buttons "Open as new scene", "Import into current scene",
/// "Update active object (<object name>)" (without an object "Update active object",
/// disabled) and Cancel. Without a user and without an installed presenter the question is
/// logged and answered Cancel.
PortChoice AskPortChoice(const QString &sFile, const Geometry *pObject);

/// The object that a received file can update: the scene's active geometry, else its only
/// geometry; null otherwise.
Geometry *PortUpdateObject();

} // namespace kalvex::detail
