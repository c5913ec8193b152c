#pragma once
// The render target of the texture plug-in, over framebuffer objects.

#include "RenderTarget.h"

#include <QtCore/QVector>

#include <array>
#include <memory>

namespace kalvex::texture {
class FrameBufferObject;
class RenderBuffer;
} // namespace kalvex::texture

namespace kalvex {

/// A render target over one framebuffer object (and, while multisampling, a second one with
/// four-sample colour and depth render buffers that `Restore` resolves into the attached
/// textures). Activations nest across targets through one process-wide stack that also keeps
/// the viewport and framebuffer to go back to. Below the stack lies whatever framebuffer was
/// bound when the outermost activation began (the widget's own inside a `QOpenGLWidget`
/// paint, and also after its `makeCurrent` outside one); attaching and detaching leave that
/// binding as they found it. The target does not own its textures.
/// Needs a current OpenGL context from construction to destruction.
/// Thread-safety: GUI thread only; the activation stack is unguarded.
class KalvexRenderTarget : public RenderTarget
{
    KALVEX_DECLARE_CLASS(KalvexRenderTarget)

public:
    /// Raises "Frame Buffer Extension is not supported by your driver, please update" when
    /// there are no framebuffer objects (or no current OpenGL context).
    KalvexRenderTarget();
    ~KalvexRenderTarget() override;

    /// Copies the texture to the window's framebuffer: one blit when sizes match and blitting
    /// exists, else a textured quad without filtering or blending.
    void DrawTexture(const kalvex::Texture *pTexture) override;
    /// Raises "Unknown target" for a slot outside 0 to 4 before anything changes.
    bool Attach(kalvex::Texture *pTexture, Slot eSlot) override;
    void Detach(Slot eSlot) override;
    kalvex::Texture *Texture(Slot eSlot) const override;
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return m_iHeight; }
    void SetSize(unsigned iWidth, unsigned iHeight) override;
    /// Raises "Called for an empty rendertarget" when nothing is attached.
    void Activate() override;
    /// Pops the top activation, whichever target pushed it (logging a line naming both when
    /// it was another's); logs "Function called without the proper Activate" when nothing is
    /// active.
    void Restore() override;
    /// On makes the four-sample framebuffer and render buffers, once: while multisampling is
    /// on, a second call keeps them. Off deletes them.
    void SetMultisampling(bool bOn) override;

    /// One level of nested activation: the target, and the viewport and framebuffer active
    /// before it.
    struct Activation
    {
        KalvexRenderTarget *m_pTarget;
        int m_aViewport[4];
        unsigned m_iPreviousFramebuffer;
    };
    static QVector<Activation> s_aActivationStack;

private:
    /// Binds the current framebuffer of the target on top of the stack, or, with an empty
    /// stack, the framebuffer given (the one bound before the caller began).
    static void BindTopFramebuffer(unsigned iOutside);
    /// The framebuffer bound now.
    static unsigned BoundFramebuffer();
    bool IsDepthOnly() const;
    int AttachedCount() const;
    texture::FrameBufferObject *CurrentFramebuffer() const;

    std::unique_ptr<texture::FrameBufferObject> m_pMainFramebuffer;
    std::unique_ptr<texture::FrameBufferObject> m_pMultisampleFramebuffer;
    std::unique_ptr<texture::RenderBuffer> m_pColorBuffer;
    std::unique_ptr<texture::RenderBuffer> m_pDepthBuffer;
    unsigned m_iWidth = 0;
    unsigned m_iHeight = 0;
    std::array<kalvex::Texture *, 5> m_aTextures{}; ///< one per slot, not owned
    int m_iMultisampling = 0;
    bool m_bBlitAvailable = false;
};

/// The OpenGL attachment of a slot; raises "Unknown target" for a value outside 0 to 4.
unsigned GetOpenGLAttachmentFromTarget(RenderTarget::Slot eSlot);

} // namespace kalvex
