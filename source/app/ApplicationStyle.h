#pragma once
// The widget style of the application (the dark style), made before the application object
// exists.

class QStyle;

namespace kalvex::detail {

/// Makes the application's style and installs it with `QApplication::setStyle`; its
/// standard palette becomes the application's once the resources are read.
QStyle *InstallApplicationStyle();

} // namespace kalvex::detail
