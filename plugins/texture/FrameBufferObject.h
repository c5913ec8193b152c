#pragma once
// A framebuffer object with attachment bookkeeping and a completeness check.

#include "GLAccess.h"

namespace kalvex::texture {

/// One OpenGL framebuffer object on the framebuffer target (draw and read). Binding is
/// guarded: the object rebinds only when another framebuffer is bound, and attaches only
/// when a different object is attached at that point, so repeated activations cost no
/// redundant state changes. Needs a current OpenGL context for its whole life.
/// Thread-safety: GUI thread only.
class FrameBufferObject
{
public:
    /// Generates the name and leaves the new object bound. The kind (0 main, 1 multisampling)
    /// is kept and not read.
    explicit FrameBufferObject(int iKind);
    virtual ~FrameBufferObject();
    FrameBufferObject(const FrameBufferObject &) = delete;
    FrameBufferObject &operator=(const FrameBufferObject &) = delete;

    void Bind();
    /// Binds the window's framebuffer.
    void Unbind();
    /// Remembers the framebuffer bound now; binds this one when it differs.
    void GuardedBind();

    /// Attaches the texture's mip level (z slice for 3D textures) at the attachment.
    virtual void AttachTexture(GLenum eTarget, GLuint iTexture, GLenum eAttachment = GL_COLOR_ATTACHMENT0,
                               int iMipLevel = 0, int iZSlice = 0);
    /// The same for several textures; missing attachments are colour attachment i, missing
    /// levels and slices 0.
    virtual void AttachTextures(int iCount, const GLenum *pTargets, const GLuint *pTextures,
                                const GLenum *pAttachments = nullptr, const int *pMipLevels = nullptr,
                                const int *pZSlices = nullptr);
    virtual void AttachRenderBuffer(GLuint iBuffer, GLenum eAttachment = GL_COLOR_ATTACHMENT0);
    virtual void AttachRenderBuffers(int iCount, const GLuint *pBuffers, const GLenum *pAttachments = nullptr);
    /// Attaches texture 0 or render buffer 0, whichever kind is attached there now.
    void Detach(GLenum eAttachment);
    void DetachColorAttachments();
    static int MaxColorAttachments();

    GLenum AttachedType(GLenum eAttachment);
    GLuint AttachedName(GLenum eAttachment);
    int AttachedMipLevel(GLenum eAttachment);
    int AttachedCubeFace(GLenum eAttachment);
    int AttachedZSlice(GLenum eAttachment);

    /// The status of the framebuffer bound now (binds nothing); every status but complete
    /// and 0 is logged in words.
    static GLenum CheckStatus();
    GLuint Name() const { return m_iName; }

private:
    GLint AttachmentParameter(GLenum eAttachment, GLenum eParameter);

    GLuint m_iName = 0;
    GLint m_iSavedBinding = 0;
    [[maybe_unused]] int m_iKind;
};

/// The words for a framebuffer status that is neither complete nor 0 (empty for those two):
/// "Framebuffer incomplete: ..." and the like, "Unknown framebuffer object error (code:
/// 0x0012)" for a status without a name. With a line number (not negative) the text starts
/// with "Texture: " and carries " (at line N)" after the words, as the read-back logs it.
QString FramebufferStatusText(GLenum eStatus, int iLine = -1);

} // namespace kalvex::texture
