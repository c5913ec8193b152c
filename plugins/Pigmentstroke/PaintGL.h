#pragma once
// The OpenGL functions the paint brush draws with.

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

namespace kalvex::paintgl {

using GL = QOpenGLFunctions_4_5_Compatibility;

/// The compatibility functions of the current context; null without one.
inline GL *CurrentGL()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    return pContext ? QOpenGLVersionFunctionsFactory::get<GL>(pContext) : nullptr;
}

} // namespace kalvex::paintgl
