/*
 * Wraps an OpenGL framebuffer name and manages what is attached to it. Operations that query or
 * change attachments pass through GuardedBind first, because the OpenGL calls used here act on the
 * bound framebuffer and not on a name; they leave this object bound, and restoring the earlier
 * binding is up to the caller. Attachment state is read back from the driver and not cached.
 * CheckStatus and FramebufferStatusText stand apart: they report on whatever framebuffer is bound
 * and turn its status into log text.
 */
#include "FrameBufferObject.h"

#include "GLHooks.h"

#include "Kernel.h"

namespace kalvex::texture {

FrameBufferObject::FrameBufferObject(int iKind) : m_iKind(iKind)
{
    // glGenFramebuffers only reserves a name; the framebuffer object itself comes into being when
    // the name is first bound, which is why a bind follows at once.
    GL()->glGenFramebuffers(1, &m_iName);
    GuardedBind();
}

FrameBufferObject::~FrameBufferObject()
{
    // Unlike the other methods, the destructor tolerates a missing context: the name is then not
    // deleted. Deleting a framebuffer that is currently bound makes OpenGL fall back to binding 0.
    if (QOpenGLFunctions_4_5_Compatibility *pGL = GL())
        pGL->glDeleteFramebuffers(1, &m_iName);
}

void FrameBufferObject::Bind()
{
    GL()->glBindFramebuffer(GL_FRAMEBUFFER, m_iName);
}

void FrameBufferObject::Unbind()
{
    // Binding 0 would be wrong inside a QOpenGLWidget, whose default framebuffer is an object with
    // a name of its own.
    GL()->glBindFramebuffer(GL_FRAMEBUFFER, WindowFramebuffer());
}

void FrameBufferObject::GuardedBind()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    // The driver is asked each time, so binds made directly through OpenGL elsewhere are noticed.
    pGL->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_iSavedBinding);
    if (GLuint(m_iSavedBinding) != m_iName)
    {
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, m_iName);
        m_iSavedBinding = GLint(m_iName);
    }
}

void FrameBufferObject::AttachTexture(GLenum eTarget, GLuint iTexture, GLenum eAttachment, int iMipLevel, int iZSlice)
{
    GuardedBind();
    // Textures and render buffers have separate name spaces, so texture 5 and render buffer 5 can
    // both exist. The name alone does not prove that the same object is attached; the type must
    // match too.
    if (AttachedName(eAttachment) == iTexture && AttachedType(eAttachment) == GL_TEXTURE)
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    // The last branch passes the target through unchanged, so it serves cube map faces as well as
    // plain 2D textures. The z slice matters only for 3D textures.
    if (eTarget == GL_TEXTURE_1D)
        pGL->glFramebufferTexture1D(GL_FRAMEBUFFER, eAttachment, GL_TEXTURE_1D, iTexture, iMipLevel);
    else if (eTarget == GL_TEXTURE_3D)
        pGL->glFramebufferTexture3D(GL_FRAMEBUFFER, eAttachment, GL_TEXTURE_3D, iTexture, iMipLevel, iZSlice);
    else
        pGL->glFramebufferTexture2D(GL_FRAMEBUFFER, eAttachment, eTarget, iTexture, iMipLevel);
}

void FrameBufferObject::AttachTextures(int iCount, const GLenum *pTargets, const GLuint *pTextures,
                                       const GLenum *pAttachments, const int *pMipLevels, const int *pZSlices)
{
    // The target and texture arrays must hold iCount entries; the other three may be null. Without
    // attachments, the texture at index 2 goes to GL_COLOR_ATTACHMENT2.
    for (int i = 0; i < iCount; ++i)
        AttachTexture(pTargets[i], pTextures[i], pAttachments ? pAttachments[i] : GLenum(GL_COLOR_ATTACHMENT0 + i),
                      pMipLevels ? pMipLevels[i] : 0, pZSlices ? pZSlices[i] : 0);
}

void FrameBufferObject::AttachRenderBuffer(GLuint iBuffer, GLenum eAttachment)
{
    GuardedBind();
    if (AttachedName(eAttachment) == iBuffer && AttachedType(eAttachment) == GL_RENDERBUFFER)
        return;
    GL()->glFramebufferRenderbuffer(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, iBuffer);
}

void FrameBufferObject::AttachRenderBuffers(int iCount, const GLuint *pBuffers, const GLenum *pAttachments)
{
    for (int i = 0; i < iCount; ++i)
        AttachRenderBuffer(pBuffers[i], pAttachments ? pAttachments[i] : GLenum(GL_COLOR_ATTACHMENT0 + i));
}

void FrameBufferObject::Detach(GLenum eAttachment)
{
    GuardedBind();
    // The kind decides which call clears the point. With GL_NONE neither branch runs, so detaching
    // an empty attachment does nothing.
    const GLenum eType = AttachedType(eAttachment);
    if (eType == GL_TEXTURE)
        GL()->glFramebufferTexture2D(GL_FRAMEBUFFER, eAttachment, GL_TEXTURE_2D, 0, 0);
    else if (eType == GL_RENDERBUFFER)
        GL()->glFramebufferRenderbuffer(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, 0);
}

void FrameBufferObject::DetachColorAttachments()
{
    // Walks all colour points the driver offers, used or not; depth and stencil attachments stay.
    const int iCount = MaxColorAttachments();
    for (int i = 0; i < iCount; ++i)
        Detach(GLenum(GL_COLOR_ATTACHMENT0 + i));
}

int FrameBufferObject::MaxColorAttachments()
{
    GLint iCount = 0;
    GL()->glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &iCount);
    return iCount;
}

GLint FrameBufferObject::AttachmentParameter(GLenum eAttachment, GLenum eParameter)
{
    GuardedBind();
    // OpenGL writes nothing when it rejects a query, so the result is then 0. For a type query 0
    // equals GL_NONE, which callers read as nothing attached.
    GLint iValue = 0;
    GL()->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, eAttachment, eParameter, &iValue);
    return iValue;
}

GLenum FrameBufferObject::AttachedType(GLenum eAttachment)
{
    return GLenum(AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE));
}

GLuint FrameBufferObject::AttachedName(GLenum eAttachment)
{
    // The name is only defined while something is attached.
    if (AttachedType(eAttachment) == GL_NONE)
        return 0;
    return GLuint(AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME));
}

int FrameBufferObject::AttachedMipLevel(GLenum eAttachment)
{
    return AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL);
}

int FrameBufferObject::AttachedCubeFace(GLenum eAttachment)
{
    // Yields the face's OpenGL constant, such as GL_TEXTURE_CUBE_MAP_POSITIVE_X, and not an index
    // from 0 to 5; 0 when the texture is no cube map.
    return AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE);
}

int FrameBufferObject::AttachedZSlice(GLenum eAttachment)
{
    return AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER);
}

QString FramebufferStatusText(GLenum eStatus, int iLine)
{
    struct Named
    {
        GLenum m_eStatus;
        const char *m_pText;
    };
    static constexpr Named s_aNamed[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "Framebuffer incomplete: No attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "Framebuffer incomplete: Missing attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "Framebuffer incomplete: Missing dimensions"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "Framebuffer incomplete: Missing format"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "Framebuffer incomplete: Missing drawbuffer"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "Framebuffer incomplete: Missing readbuffer"},
        {GL_FRAMEBUFFER_UNSUPPORTED, "Framebuffer unsupported"},
        {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "Framebuffer incomplete (Multisample)"},
    };
    // OpenGL returns 0 when the status check itself failed, which is no framebuffer state to
    // describe.
    if (eStatus == 0 || eStatus == GL_FRAMEBUFFER_COMPLETE)
        return {};
    const QString sPrefix = iLine >= 0 ? QStringLiteral("Texture: ") : QString();
    const QString sLine = iLine >= 0 ? QStringLiteral(" (at line %1)").arg(iLine) : QString();
    for (const Named &cNamed : s_aNamed)
        if (cNamed.m_eStatus == eStatus)
            return sPrefix + QLatin1String(cNamed.m_pText) + sLine;
    return sPrefix + QStringLiteral("Unknown framebuffer object error") + sLine +
           QStringLiteral(" (code: 0x%1)").arg(eStatus, 4, 16, QLatin1Char('0'));
}

GLenum FrameBufferObject::CheckStatus()
{
    // Goes through FramebufferStatus, so an injected status is logged and returned like a real
    // one.
    const GLenum eStatus = FramebufferStatus();
    const QString sMessage = FramebufferStatusText(eStatus, -1);
    if (!sMessage.isEmpty())
        Kernel()->Log(sMessage);
    return eStatus;
}

} // namespace kalvex::texture
