#pragma once
// Opens the window that an entry of the Windows menu (or a torn-off tab) stands for.

class QAction;
class QString;
class QWidget;

namespace kalvex {
class Node;
}

namespace kalvex::detail {

/// The node a properties window of the kind shows: the scene's active camera or light, the
/// first selected geometry (else the active one) or its material, the active camera's
/// stencil or image plane; null for any other kind, and when there is no such node.
Node *PropertiesTargetOf(const QString &sKind);

/// The entry's data "<class>/<name>[/...]" names a registered window type and the name
/// handed to it; data without "/" is the class (or window plug-in) name, with the entry's
/// text as name. Data "WindowOperation" belongs to whoever added the entry: null. The data
/// is reported to the usage module. A registered type's window gets the entry's text as
/// title; a properties window is bound to the current node of its kind ("Brush",
/// "Camera", "Geometry", "Light", "Material", "Stencil", "ImagePlane"), locked (type 2),
/// and shown only when it found a node, else it stays hidden and the heads-up display says
/// "Nothing selected"; any other window is shown. Without a registered type an available
/// window plug-in of that name makes the window. Returns the window, or null when nothing
/// was opened.
QWidget *OpenWindow(QAction *pEntry, QWidget *pMainWindow);

} // namespace kalvex::detail
