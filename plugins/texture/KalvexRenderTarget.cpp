/*
 * Redirects drawing into attached textures and puts the earlier framebuffer and viewport back
 * afterwards. Attach fills slots and the matching framebuffer points, Activate pushes the present
 * state on a stack shared by all targets and binds this target's framebuffer, and Restore pops
 * that state again. While multisampling is on, drawing goes to a second framebuffer, and Restore
 * copies its colour into the main one. Code that creates framebuffers or changes attachments
 * disturbs the binding, so it notes the bound framebuffer first and ends with BindTopFramebuffer.
 */
#include "KalvexRenderTarget.h"

#include "FrameBufferObject.h"
#include "GLAccess.h"
#include "RenderBuffer.h"

#include "Error.h"
#include "Kernel.h"
#include "Texture.h"

#include <algorithm>

namespace kalvex {

using texture::FrameBufferObject;
using texture::GL;
using texture::RenderBuffer;

// The last entry belongs to the innermost activation. Entries hold plain pointers, so a target
// must leave the stack before it dies; the destructor sees to that.
QVector<KalvexRenderTarget::Activation> KalvexRenderTarget::s_aActivationStack;

namespace {

// A render target as the log names it: its node number, and its name when it has one.
QString Described(const KalvexRenderTarget &cTarget)
{
    const QString sName = cTarget.Name();
    return sName.isEmpty() ? QStringLiteral("render target %1").arg(cTarget.ID())
                           : QStringLiteral("render target %1 \"%2\"").arg(cTarget.ID()).arg(sName);
}

} // namespace

// Colour slots are numbered from 0 without gaps, so the slot value is the offset: slColor2 gives
// GL_COLOR_ATTACHMENT0 + 2. Callers also use the throw as a range check before they index
// m_aTextures.
unsigned GetOpenGLAttachmentFromTarget(RenderTarget::Slot eSlot)
{
    switch (eSlot)
    {
    case RenderTarget::slColor0:
    case RenderTarget::slColor1:
    case RenderTarget::slColor2:
    case RenderTarget::slColor3:
        return GL_COLOR_ATTACHMENT0 + unsigned(eSlot);
    case RenderTarget::slDepth:
        return GL_DEPTH_ATTACHMENT;
    }
    throw new Error(Error::tr("Unknown target"), Error::ecGeneral, "GetOpenGLAttachmentFromTarget", "KalvexRenderTarget",
                    0);
}

KalvexRenderTarget::KalvexRenderTarget()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    // Checked before BoundFramebuffer, which uses the functions without testing for null.
    if (!pGL)
        throw new Error(Error::tr("Frame Buffer Extension is not supported by your driver, please update"),
                        Error::ecGeneral, "KalvexRenderTarget::KalvexRenderTarget", "KalvexRenderTarget", 0);
    const unsigned iOutside = BoundFramebuffer();
    m_pMainFramebuffer = std::make_unique<FrameBufferObject>(0);
    m_bBlitAvailable = texture::HasOpenGLExtension(QStringLiteral("GL_EXT_framebuffer_blit"));
    // A new framebuffer object is left bound; drawing goes on where it went before.
    BindTopFramebuffer(iOutside);
}

KalvexRenderTarget::~KalvexRenderTarget()
{
    // Goes from the end, so that removing an entry does not shift those still to be visited. One
    // target may be on the stack several times. Entries left behind would make a later
    // BindTopFramebuffer or Restore follow a dangling pointer.
    for (int i = s_aActivationStack.size() - 1; i >= 0; --i)
        if (s_aActivationStack[i].m_pTarget == this)
            s_aActivationStack.remove(i);
    m_pColorBuffer.reset();
    m_pDepthBuffer.reset();
    m_pMultisampleFramebuffer.reset();
    m_pMainFramebuffer.reset();
}

// The framebuffer that drawing goes to while this target is active.
FrameBufferObject *KalvexRenderTarget::CurrentFramebuffer() const
{
    return m_iMultisampling ? m_pMultisampleFramebuffer.get() : m_pMainFramebuffer.get();
}

unsigned KalvexRenderTarget::BoundFramebuffer()
{
    GLint iBound = 0;
    GL()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iBound);
    return unsigned(iBound);
}

// The argument counts only when the stack is empty. Otherwise the innermost active target wins,
// whatever was bound before.
void KalvexRenderTarget::BindTopFramebuffer(unsigned iOutside)
{
    if (s_aActivationStack.isEmpty())
        GL()->glBindFramebuffer(GL_FRAMEBUFFER, iOutside);
    else
        s_aActivationStack.last().m_pTarget->CurrentFramebuffer()->Bind();
}

int KalvexRenderTarget::AttachedCount() const
{
    return int(std::count_if(m_aTextures.begin(), m_aTextures.end(), [](const kalvex::Texture *p) { return p; }));
}

bool KalvexRenderTarget::IsDepthOnly() const
{
    return m_aTextures[slDepth] && AttachedCount() == 1;
}

// The texture must not be null and must already have its OpenGL name. The result tells whether the
// framebuffers passed their status checks; a failed check does not undo the attachment.
bool KalvexRenderTarget::Attach(kalvex::Texture *pTexture, Slot eSlot)
{
    // Counted before the slot is filled, so the first texture sets the target's size. After a 256
    // x 256 texture in slot 0, a 512 x 512 one in slot 1 leaves the size at 256 x 256.
    const int iAttachedBefore = AttachedCount();
    const GLenum eAttachment = GetOpenGLAttachmentFromTarget(eSlot);
    const unsigned iOutside = BoundFramebuffer();
    m_aTextures[size_t(eSlot)] = pTexture;
    if (m_iWidth == 0 || iAttachedBefore == 0)
        SetSize(pTexture->Width(), pTexture->Height());

    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    bool bMultisampleReady = true;
    if (eSlot == slDepth)
    {
        if (m_iMultisampling)
        {
            m_pDepthBuffer->Set(GL_DEPTH_COMPONENT, int(m_iWidth), int(m_iHeight));
            m_pMultisampleFramebuffer->AttachRenderBuffer(m_pDepthBuffer->Name(), eAttachment);
            // CheckStatus examines the bound framebuffer, and AttachRenderBuffer has just bound
            // the multisample one. The check must therefore come before AttachTexture below binds
            // the main one.
            bMultisampleReady = FrameBufferObject::CheckStatus() != 0;
        }
        m_pMainFramebuffer->AttachTexture(GL_TEXTURE_2D, pTexture->OpenGLName(), eAttachment, 0);
        // Without a colour attachment there is nothing to draw to or read from, so both buffers
        // are set to none. OpenGL keeps this setting per framebuffer, and here it goes to the main
        // one, which is still bound. The result on this path reflects the multisample check alone.
        if (IsDepthOnly())
        {
            pGL->glDrawBuffer(GL_NONE);
            pGL->glReadBuffer(GL_NONE);
            BindTopFramebuffer(iOutside);
            return bMultisampleReady;
        }
    }
    else
    {
        if (m_iMultisampling)
        {
            m_pColorBuffer->Set(GL_RGBA, int(m_iWidth), int(m_iHeight));
            m_pMultisampleFramebuffer->AttachRenderBuffer(m_pColorBuffer->Name(), eAttachment);
            bMultisampleReady = FrameBufferObject::CheckStatus() == GL_FRAMEBUFFER_COMPLETE;
        }
        m_pMainFramebuffer->AttachTexture(GL_TEXTURE_2D, pTexture->OpenGLName(), eAttachment, 0);
    }
    // CheckStatus stands on the left so that the main framebuffer is checked, and a problem
    // logged, even when the multisample one has already failed.
    const bool bReady = FrameBufferObject::CheckStatus() == GL_FRAMEBUFFER_COMPLETE && bMultisampleReady;
    BindTopFramebuffer(iOutside);
    return bReady;
}

void KalvexRenderTarget::Detach(Slot eSlot)
{
    // Comes first because it raises for an unknown slot before any state changes. The size is kept
    // after detaching, but the next Attach to an emptied target sets it anew.
    const GLenum eAttachment = GetOpenGLAttachmentFromTarget(eSlot);
    const unsigned iOutside = BoundFramebuffer();
    m_pMainFramebuffer->Detach(eAttachment);
    if (m_iMultisampling)
        m_pMultisampleFramebuffer->Detach(eAttachment);
    m_aTextures[size_t(eSlot)] = nullptr;
    BindTopFramebuffer(iOutside);
}

kalvex::Texture *KalvexRenderTarget::Texture(Slot eSlot) const
{
    // Called only for its throw, which keeps a bad slot from indexing past the array.
    GetOpenGLAttachmentFromTarget(eSlot);
    return m_aTextures[size_t(eSlot)];
}

// Only records the numbers for later viewports, blits and render buffer storage; textures already
// attached are not resized.
void KalvexRenderTarget::SetSize(unsigned iWidth, unsigned iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

void KalvexRenderTarget::Activate()
{
    if (AttachedCount() == 0)
        throw new Error(Error::tr("Called for an empty rendertarget"), Error::ecGeneral, "KalvexRenderTarget::Activate",
                        "KalvexRenderTarget", 0);
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    // The old framebuffer and viewport must be read before the lines below replace them.
    Activation cEntry{this, {0, 0, 0, 0}, BoundFramebuffer()};
    pGL->glGetIntegerv(GL_VIEWPORT, cEntry.m_aViewport);
    s_aActivationStack.append(cEntry);
    pGL->glViewport(0, 0, GLsizei(m_iWidth), GLsizei(m_iHeight));
    CurrentFramebuffer()->Bind();
    // Attach made this setting on the main framebuffer only. While multisampling, the one bound
    // here is the other, which needs it too.
    if (IsDepthOnly())
    {
        pGL->glReadBuffer(GL_NONE);
        pGL->glDrawBuffer(GL_NONE);
    }
}

void KalvexRenderTarget::Restore()
{
    if (s_aActivationStack.isEmpty())
    {
        Kernel()->Log(QStringLiteral("Function called without the proper Activate"));
        return;
    }
    // The top entry is popped whoever pushed it, so that pairs of Activate and Restore stay
    // balanced; a mismatch is a caller's fault worth a line in the log.
    const Activation cEntry = s_aActivationStack.takeLast();
    if (cEntry.m_pTarget != this)
        Kernel()->Log(QStringLiteral("KalvexRenderTarget::Restore -- %1 restored the activation of %2\n")
                          .arg(Described(*this), Described(*cEntry.m_pTarget)));
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    if (m_iMultisampling)
    {
        // The attached textures receive the resolved picture.
        pGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_pMultisampleFramebuffer->Name());
        pGL->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_pMainFramebuffer->Name());
        // A blit from a multisampled to a single-sampled framebuffer averages the samples. OpenGL
        // demands source and destination rectangles of equal size for it, so both use the target's
        // size.
        pGL->glBlitFramebuffer(0, 0, GLint(m_iWidth), GLint(m_iHeight), 0, 0, GLint(m_iWidth), GLint(m_iHeight),
                               GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // Binds GL_FRAMEBUFFER, which also ends the separate read and draw bindings made for the blit.
    BindTopFramebuffer(cEntry.m_iPreviousFramebuffer);
    pGL->glViewport(cEntry.m_aViewport[0], cEntry.m_aViewport[1], cEntry.m_aViewport[2], cEntry.m_aViewport[3]);
}

void KalvexRenderTarget::SetMultisampling(bool bOn)
{
    if (bOn)
    {
        // Already on: the framebuffer and render buffers stay, so that names an activation
        // holds stay valid and the storage given at the last attach is kept.
        if (m_iMultisampling)
            return;
        // Noted before the new FrameBufferObject binds itself. The render buffers get storage and
        // are attached only in Attach, so multisampling has to be switched on before textures are
        // attached.
        const unsigned iOutside = BoundFramebuffer();
        m_iMultisampling = 1;
        m_pColorBuffer = std::make_unique<RenderBuffer>(1);
        m_pDepthBuffer = std::make_unique<RenderBuffer>(1);
        m_pMultisampleFramebuffer = std::make_unique<FrameBufferObject>(1);
        BindTopFramebuffer(iOutside);
    }
    else
    {
        m_iMultisampling = 0;
        m_pColorBuffer.reset();
        m_pDepthBuffer.reset();
        m_pMultisampleFramebuffer.reset();
    }
}

void KalvexRenderTarget::DrawTexture(const kalvex::Texture *pTexture)
{
    if (!pTexture)
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = GL();
    const unsigned iWidth = pTexture->Width();
    const unsigned iHeight = pTexture->Height();
    if (m_bBlitAvailable && iWidth == m_iWidth && iHeight == m_iHeight)
    {
        // The blit goes to the current drawing destination, as the quad below does.
        const unsigned iDestination = BoundFramebuffer();
        // The blit needs a framebuffer to read from, so the texture borrows slot 0 for a moment.
        // Since the sizes are equal, Attach cannot change the target's size, even when the target
        // was empty.
        kalvex::Texture *pKept = m_aTextures[slColor0];
        Attach(const_cast<kalvex::Texture *>(pTexture), slColor0);
        pGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, CurrentFramebuffer()->Name());
        pGL->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, iDestination);
        pGL->glBlitFramebuffer(0, 0, GLint(iWidth), GLint(iHeight), 0, 0, GLint(m_iWidth), GLint(m_iHeight),
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Slot 0 gets back what it held; a slot that held nothing is emptied again.
        if (pKept)
            Attach(pKept, slColor0);
        else
            Detach(slColor0);
        return;
    }
    // The quad path changes state and does not put it back: the texture keeps nearest filtering
    // and clamping, blending, depth test and lighting stay off, and three matrices stay at
    // identity.
    pTexture->Activate();
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    pGL->glEnable(GL_TEXTURE_2D);
    pGL->glDisable(GL_BLEND);
    pGL->glBlendFunc(GL_ONE, GL_ZERO);
    pGL->glDisable(GL_DEPTH_TEST);
    pGL->glDisable(GL_LIGHTING);
    // With identity matrices the vertices are clip coordinates, so the quad from -1 to 1 fills the
    // current viewport and stretches the texture to it.
    for (GLenum eMatrix : {GLenum(GL_PROJECTION), GLenum(GL_MODELVIEW), GLenum(GL_TEXTURE)})
    {
        pGL->glMatrixMode(eMatrix);
        pGL->glLoadIdentity();
    }
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glBegin(GL_QUADS);
    pGL->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Texture corner (0, 0) meets the lower left of the viewport, so the picture is not flipped.
    pGL->glTexCoord2f(0.0f, 0.0f);
    pGL->glVertex3f(-1.0f, -1.0f, 0.5f);
    pGL->glTexCoord2f(1.0f, 0.0f);
    pGL->glVertex3f(1.0f, -1.0f, 0.5f);
    pGL->glTexCoord2f(1.0f, 1.0f);
    pGL->glVertex3f(1.0f, 1.0f, 0.5f);
    pGL->glTexCoord2f(0.0f, 1.0f);
    pGL->glVertex3f(-1.0f, 1.0f, 0.5f);
    pGL->glEnd();
    pTexture->Deactivate();
    pGL->glDisable(GL_TEXTURE_2D);
}

} // namespace kalvex
