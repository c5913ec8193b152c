/*
 * Owns one OpenGL render buffer name from glGenRenderbuffers to glDeleteRenderbuffers. Set can run
 * again on the same object: the new storage replaces the old one under the same name, and the old
 * contents are lost.
 */
#include "RenderBuffer.h"

#include "GLHooks.h"

#include "Error.h"

#include <QtCore/QCoreApplication>

namespace kalvex::texture {

RenderBuffer::RenderBuffer(int iKind) : m_iKind(iKind)
{
    GL()->glGenRenderbuffers(1, &m_iName);
}

RenderBuffer::RenderBuffer(GLenum eInternalFormat, int iWidth, int iHeight, int iKind) : RenderBuffer(iKind)
{
    // If Set throws, the name is still released: the delegated constructor has completed by then,
    // so the destructor runs.
    Set(eInternalFormat, iWidth, iHeight);
}

RenderBuffer::~RenderBuffer()
{
    if (QOpenGLFunctions_4_5_Compatibility *pGL = GL())
        pGL->glDeleteRenderbuffers(1, &m_iName);
}

void RenderBuffer::Set(GLenum eInternalFormat, int iWidth, int iHeight)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    const GLint iLimit = LimitOf(GL_MAX_RENDERBUFFER_SIZE);
    // Tested before any binding or storage changes, so a refused size leaves both as they were. A
    // side equal to the limit passes.
    if (iWidth > iLimit || iHeight > iLimit)
        throw new Error(QCoreApplication::translate("RenderBuffer", "Renderbuffer::Renderbuffer() ERROR:\n\tSize too big (%1,%2)\n")
                            .arg(iWidth)
                            .arg(iHeight),
                        Error::ecGeneral, "RenderBuffer::Set", "RenderBufferObject", 0);
    // The storage calls act on whatever is bound, so this buffer is bound for them and the earlier
    // binding put back afterwards.
    GLint iBound = 0;
    pGL->glGetIntegerv(GL_RENDERBUFFER_BINDING, &iBound);
    if (GLuint(iBound) != m_iName)
        pGL->glBindRenderbuffer(GL_RENDERBUFFER, m_iName);
    if (m_iKind == 1)
        pGL->glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, eInternalFormat, iWidth, iHeight);
    else
        pGL->glRenderbufferStorage(GL_RENDERBUFFER, eInternalFormat, iWidth, iHeight);
    if (GLuint(iBound) != m_iName)
        pGL->glBindRenderbuffer(GL_RENDERBUFFER, GLuint(iBound));
}

void RenderBuffer::Bind()
{
    GL()->glBindRenderbuffer(GL_RENDERBUFFER, m_iName);
}

void RenderBuffer::Unbind()
{
    GL()->glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

} // namespace kalvex::texture
