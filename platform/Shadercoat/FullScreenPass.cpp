#include "Shadercoat/FullScreenPass.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Texture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

void DrawFullScreenQuad()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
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
