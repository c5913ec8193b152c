/*
 * Draws a quad over the whole viewport: on its own, through a vertex and fragment program pair, or
 * into a texture. The other two draw functions both go through DrawFullScreenQuad, which needs a
 * current OpenGL context and leaves the projection and modelview matrices at identity.
 * DrawFullScreenProgram therefore saves and restores the state around it.
 */
#include "Shadercoat/FullScreenPass.h"

#include "Shadercoat/CgProgram.h"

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
    // With identity matrices the positions are clip coordinates: corner (-1, -1) takes texture
    // coordinate (0, 0) and corner (1, 1) takes (1, 1).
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

void DrawFullScreenProgram(CgProgram &cVertex, CgProgram &cFragment)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    GLint iProgram = 0;
    pGL->glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
    // Covers the enable flags and the matrix mode changed below; the matrices and the current
    // program lie outside these attribute groups and are saved separately.
    pGL->glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    pGL->glUseProgram(0);
    cVertex.Bind();
    cFragment.Bind();
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPushMatrix();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPushMatrix();
    pGL->glDisable(GL_CULL_FACE);
    pGL->glDisable(GL_BLEND);
    pGL->glDisable(GL_DEPTH_TEST);
    DrawFullScreenQuad();
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPopMatrix();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPopMatrix();
    pGL->glPopAttrib();
    // Unbinding takes the stages out of use, which also clears the current program: the saved
    // program is made current after it.
    cVertex.Unbind();
    cFragment.Unbind();
    pGL->glUseProgram(GLuint(iProgram));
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
