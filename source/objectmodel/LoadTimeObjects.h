#pragma once
// Shared objects of the framework that are built while the library loads, between the class
// registrations (see objectmodel/Registration.cpp), for subsystems that are reached through
// them rather than through a class of their own.

#include "AttributePointer.h"
#include "EventGate.h"
#include "Node.h"

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace kalvex::detail {

/// Gate without owner and name: every camera connects its "shutdown" gate to it.
extern EventGate s_eCameraShutdown;
/// Node pointer without owner and name: the node that every unlocked properties dialog shows.
extern AttributePointer<Node> s_pPropertiesSelection;
/// Gate without owner and name: node tables repaint when it fires; collapsible sections and
/// the connection sign trigger it.
extern EventGate s_eAttributeEditorChanged;

/// The two characters handed to the translation loader, which builds the framework's own
/// translator from them for translation modes above 0.
extern const QChar s_aTranslatorCharacters[2];

/// User-interface constants.
extern const QString s_sTreeWidgetItemMimeType; ///< dragged tree-widget items
extern const QString s_sWhatsThisFolder;        ///< the what's-this help pages
extern const QColor s_cTreeWidgetColor;         ///< tree widgets, thumbnails, image browser
extern const QString s_sTrayItemMimeType;       ///< dragged tray items
extern const QString s_aTrayItemKinds[7];       ///< kinds of tray items
extern const QString s_sThumbnailFolder;        ///< the image browser's thumbnails
extern const QColor s_aDarkStyleColors[2];      ///< the dark widget style
/// The benchmark script file; the switches `benchmark` and `savebenchmark` or a file dialog replace it.
extern QString s_sBenchmarkScriptName;

} // namespace kalvex::detail
