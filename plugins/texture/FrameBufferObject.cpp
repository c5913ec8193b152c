#include "FrameBufferObject.h"

#include "Kernel.h"

namespace kalvex::texture {

FrameBufferObject::FrameBufferObject(int iKind) : m_iKind(iKind)
{
    GL()->glGenFramebuffers(1, &m_iName);
    GuardedBind();
}

FrameBufferObject::~FrameBufferObject()
{
    if (QOpenGLFunctions_4_5_Compatibility *pGL = GL())
        pGL->glDeleteFramebuffers(1, &m_iName);
}

void FrameBufferObject::Bind()
{
    GL()->glBindFramebuffer(GL_FRAMEBUFFER, m_iName);
}

void FrameBufferObject::Unbind()
{
    GL()->glBindFramebuffer(GL_FRAMEBUFFER, WindowFramebuffer());
}

void FrameBufferObject::GuardedBind()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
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
    if (AttachedName(eAttachment) == iTexture && AttachedType(eAttachment) == GL_TEXTURE)
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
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
    const GLenum eType = AttachedType(eAttachment);
    if (eType == GL_TEXTURE)
        GL()->glFramebufferTexture2D(GL_FRAMEBUFFER, eAttachment, GL_TEXTURE_2D, 0, 0);
    else if (eType == GL_RENDERBUFFER)
        GL()->glFramebufferRenderbuffer(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, 0);
}

void FrameBufferObject::DetachColorAttachments()
{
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
    return AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE);
}

int FrameBufferObject::AttachedZSlice(GLenum eAttachment)
{
    return AttachmentParameter(eAttachment, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER);
}

GLenum FrameBufferObject::CheckStatus()
{
    const GLenum eStatus = GL()->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    QString sMessage;
    switch (eStatus)
    {
    case 0:
    case GL_FRAMEBUFFER_COMPLETE:
        return eStatus;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        sMessage = QStringLiteral("Framebuffer incomplete: No attachment");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        sMessage = QStringLiteral("Framebuffer incomplete: Missing attachment");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        sMessage = QStringLiteral("Framebuffer incomplete: Missing dimensions");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        sMessage = QStringLiteral("Framebuffer incomplete: Missing format");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        sMessage = QStringLiteral("Framebuffer incomplete: Missing drawbuffer");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        sMessage = QStringLiteral("Framebuffer incomplete: Missing readbuffer");
        break;
    case GL_FRAMEBUFFER_UNSUPPORTED:
        sMessage = QStringLiteral("Framebuffer unsupported");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        sMessage = QStringLiteral("Framebuffer incomplete (Multisample)");
        break;
    default:
        sMessage = QStringLiteral("Unknown framebuffer object error (code: 0x%1)").arg(eStatus, 4, 16, QLatin1Char('0'));
        break;
    }
    Kernel()->Log(sMessage);
    return eStatus;
}

} // namespace kalvex::texture
