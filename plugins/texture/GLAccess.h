#pragma once
// The OpenGL entry points of the texture plug-in: the functions of the current context,
// resolved through Qt, its default framebuffer, and the extension test.

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <QtCore/QString>

namespace kalvex::texture {

/// The functions of the current context; null when no context is current or it offers
/// less than OpenGL 4.5 compatibility.
QOpenGLFunctions_4_5_Compatibility *GL();
/// The functions of the current context; raises the error of the caller's function when there
/// are none, so that no OpenGL call is made without a context.
QOpenGLFunctions_4_5_Compatibility &RequireGL(const char *pFunction, const char *pFile);
/// The framebuffer that stands for the window: the current context's default framebuffer
/// (the widget's own while a `QOpenGLWidget` is current); 0 without a context.
GLuint WindowFramebuffer();
/// True when one blank-separated word of the current context's extension string equals the
/// name exactly; false for an empty name or when there is no extension string.
bool HasOpenGLExtension(const QString &sName);

} // namespace kalvex::texture
