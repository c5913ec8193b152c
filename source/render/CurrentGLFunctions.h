#pragma once
// The OpenGL functions of the current context, resolved through Qt.

class QOpenGLFunctions_4_5_Compatibility;

namespace kalvex::detail {

/// The OpenGL 4.5 compatibility functions of the current context, ready to call; null when
/// no context is current or the current one offers less.
QOpenGLFunctions_4_5_Compatibility *CurrentGLFunctions();

} // namespace kalvex::detail
