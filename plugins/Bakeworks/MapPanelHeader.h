#pragma once
// The header frame every map panel starts with: title, summary, picture and the column
// labels under it.

#include <QtCore/QString>

class ComponentUI;
class QFrame;

namespace kalvex::bakeworks {

/// The bold title, the summary line, the picture of the file (spanning five columns) and
/// under it "Target Model", "Source Model" and the map's own label in columns 0, 2 and 4.
QFrame *MapPanelHeader(ComponentUI &cPanel, const QString &sTitle, const QString &sPicture, const QString &sMapLabel);

} // namespace kalvex::bakeworks
