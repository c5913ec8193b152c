#pragma once
// The OpenGL functions the paint brush draws with.

#include "CurrentGLFunctions.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex::paintgl {

using GL = QOpenGLFunctions_4_5_Compatibility;

/// The compatibility functions of the current context; null without one.
inline GL *CurrentGL()
{
    return detail::CurrentGLFunctions();
}

} // namespace kalvex::paintgl
