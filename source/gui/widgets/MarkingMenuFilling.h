#pragma once
// Builds a marking menu's items from the element of its template.

#include <QtCore/QString>

class QDomElement;

namespace GUI {

class MarkingMenuInstance;

/// Menus nested deeper than this are left out (with a log line): a template file is edited
/// by users, and the filling recurses once per level.
inline constexpr int s_iMarkingMenuDepthLimit = 32;

/// Fills the menu's root from the "markingMenuTemplate" element; labels and tool tips are
/// translated with the template name as context.
void FillMarkingMenu(MarkingMenuInstance &cMenu, const QDomElement &cTemplate, const QString &sTemplateName);

} // namespace GUI
