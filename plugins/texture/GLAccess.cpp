/*
 * Looks up the OpenGL functions, default framebuffer and extensions of whichever context is
 * current at the call. Nothing is cached, so answers follow a change of context.
 */
#include "GLAccess.h"

#include "GLHooks.h"

#include "CurrentGLFunctions.h"
#include "Error.h"

#include <QtGui/QOpenGLContext>

#include <cstring>

namespace kalvex::texture {

QOpenGLFunctions_4_5_Compatibility *GL()
{
    return detail::CurrentGLFunctions();
}

QOpenGLFunctions_4_5_Compatibility &RequireGL(const char *pFunction, const char *pFile)
{
    if (QOpenGLFunctions_4_5_Compatibility *pGL = GL())
        return *pGL;
    throw new Error(Error::tr("No current OpenGL context"), Error::ecGeneral, pFunction, pFile, 0);
}

GLuint WindowFramebuffer()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    return pContext ? pContext->defaultFramebufferObject() : 0;
}

bool HasOpenGLExtension(const QString &sName)
{
    if (sName.isEmpty())
        return false;
    // Hidden names are refused before the context is consulted, so hiding works without one.
    if (const GLHooks *pHooks = ActiveGLHooks(); pHooks && pHooks->hiddenExtensions.contains(sName))
        return false;
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    if (!pGL)
        return false;
    const auto *pExtensions = reinterpret_cast<const char *>(pGL->glGetString(GL_EXTENSIONS));
    if (!pExtensions)
        return false;
    const QByteArray aName = sName.toLatin1();
    // Whole words are compared because one extension name can be the beginning of another; a
    // substring search would report the shorter one wrongly.
    for (const QByteArray &aWord : QByteArray(pExtensions).split(' '))
        if (aWord == aName)
            return true;
    return false;
}

} // namespace kalvex::texture
