#pragma once
/// \file RenderTarget.h
/// An off-screen drawing destination.

#include "Node.h"

namespace kalvex {

class Texture;

/// The interface of an off-screen render target: up to four colour textures and one depth
/// texture attached, an explicit size, optional multisampling, and a way to draw a texture
/// over the whole destination. The texture plug-in implements it over framebuffer objects;
/// users create it through the class registry. Every operation of the base raises "Pure
/// virtual function %1 is not overriden in derived class %2" (code 4).
/// Thread-safety: GUI thread only, with the OpenGL context current.
class RenderTarget : public Node
{
public:
    /// Attachment points: 0 to 3 the colour attachments, 4 the depth attachment.
    enum Slot : int32_t
    {
        slColor0 = 0,
        slColor1 = 1,
        slColor2 = 2,
        slColor3 = 3,
        slDepth = 4
    };

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: bare render targets, one for a count below 2, else an array;
    /// each initialised.
    static Node *CreateInstances(unsigned iCount);

    RenderTarget();
    /// Copies nothing of its own; the copy is a node of its own.
    RenderTarget(const RenderTarget &cOther);
    RenderTarget &operator=(const RenderTarget &cOther);
    ~RenderTarget() override;

    /// Draws the texture over the whole current drawing destination, without filtering or
    /// blending; nothing for a null texture.
    virtual void DrawTexture(const kalvex::Texture *pTexture);                  // 1
    /// Attaches the texture at the slot; a target without size or attachments takes the
    /// texture's size. True when the target is ready to draw into.
    virtual bool Attach(kalvex::Texture *pTexture, Slot eSlot);                 // 2
    virtual void Detach(Slot eSlot);                                            // 3
    /// The texture attached at the slot, null when none.
    virtual kalvex::Texture *Texture(Slot eSlot) const;                         // 4
    virtual unsigned Width() const;                                             // 5
    virtual unsigned Height() const;                                            // 6
    virtual void SetSize(unsigned iWidth, unsigned iHeight);                    // 7
    /// Makes the target the drawing destination with the viewport set to its size;
    /// activations nest.
    virtual void Activate();                                                    // 8
    /// Ends the latest `Activate`: resolves multisampled drawing into the attached textures
    /// and makes the previous destination and viewport current again.
    virtual void Restore();                                                     // 9
    virtual void SetMultisampling(bool bOn);                                    // 10
};

} // namespace kalvex
