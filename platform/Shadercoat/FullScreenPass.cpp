#include "Shadercoat/FullScreenPass.h"

#include "Kernel.h"
#include "Texture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

namespace kalvex {

void DrawFullScreenQuad()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    auto *pGL = pContext ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext) : nullptr;
    if (!pGL)
        return;
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadIdentity();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glLoadIdentity();
    pGL->glBegin(GL_QUADS);
    pGL->glTexCoord2f(0.0f, 0.0f);
    pGL->glVertex2f(-1.0f, -1.0f);
    pGL->glTexCoord2f(1.0f, 0.0f);
    pGL->glVertex2f(1.0f, -1.0f);
    pGL->glTexCoord2f(1.0f, 1.0f);
    pGL->glVertex2f(1.0f, 1.0f);
    pGL->glTexCoord2f(0.0f, 1.0f);
    pGL->glVertex2f(-1.0f, 1.0f);
    pGL->glEnd();
}

void RenderToTexture(Texture &cTarget)
{
    cTarget.SetAsRenderTarget();
    DrawFullScreenQuad();
    cTarget.RestoreRenderTarget();
}

Texture *CreateTexture()
{
    return dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
}

} // namespace kalvex
